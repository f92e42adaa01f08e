#pragma once
// One page of the tutorial. A page that plays the game (dynamic) shows a goal
// and tells the tutorial when it is met; a page to read (static) only shows.
// A page takes the tutorial's kind unless it names its own, so one tutorial
// can mix pages to read, which hold the game, with pages to play.

#include "DynamicTutorialTrigger.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/ui/UI.h"

#include <memory>
#include <string>

namespace game {

class UITutorial;

class UITutorialPage : public engine::Component {
    ENGINE_TYPE(UITutorialPage, engine::Component)
public:
    enum class TutorialType { Static = 0, Dynamic = 1 };
    enum class DynamicTutorialPageState { Starting = 0, Running = 1, Complete = 2 };
    // FromTutorial: the page is of the tutorial's kind.
    enum class TutorialPageKind { FromTutorial = 0, Static = 1, Dynamic = 2 };

    void Setup();
    // The tutorial's kind, unless the page names its own.
    void SetupTutorialPageType(TutorialType tutorialType);
    void IsCheckpointComplete();
    void UpdateObjectiveText();
    void AddToCheckpointCondition(std::string label);
    void ResetTriggerCondition();
    void RemoveDynamicTutorialTrigger();
    void DisplayUIAndHideOthers();
    void DisplayTutorialPage();
    void HideTutorialPage();

    bool IsDynamic() const { return _tutorialType == TutorialType::Dynamic; }
    TutorialType PageType() const { return _tutorialType; }
    TutorialPageKind PageKind() const { return _pageKind; }
    DynamicTutorialPageState State() const { return _tutorialState; }
    DynamicTutorialTrigger* DynamicTrigger() const { return _dynamicTrigger.get(); }
    void SetDynamicTrigger(std::unique_ptr<DynamicTutorialTrigger> trigger) { _dynamicTrigger = std::move(trigger); }
    engine::ui::Text* ObjectiveText() const { return _objectiveText.Get(); }
    engine::SceneObject* ObjectivePanel() const { return _objectivePanel.Get(); }

protected:
    void OnCreated() override;

private:
    UITutorial* Tutorial() const;

    TutorialType _tutorialType = TutorialType::Static;
    TutorialPageKind _pageKind = TutorialPageKind::FromTutorial;
    DynamicTutorialPageState _tutorialState = DynamicTutorialPageState::Starting;
    engine::Ref<engine::SceneObject> _objectivePanel;
    engine::Ref<engine::ui::Text> _objectiveText;
    engine::Ref<engine::Animator> _pageAnimator;
    engine::Event _pageSetupEvents;
    std::unique_ptr<DynamicTutorialTrigger> _dynamicTrigger;
    bool _hideObjectiveTextWhenComplete = true;
    std::string _objectiveCompleteText;
    std::string _objectiveShown; // the goal's text as last written, in kept room
    engine::Event _checkpointReachedEvents;
};

} // namespace game
