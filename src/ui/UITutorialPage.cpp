/*
 * Runs the life of one tutorial page. Setup puts a dynamic page at Starting and prepares its
 * trigger. IsCheckpointComplete is then polled: it moves the page to Running, asks the trigger
 * whether the goal is met, and on success fires the page's events, tells the owning UITutorial and
 * settles on Complete. UpdateObjectiveText reads that same state to choose what the goal panel
 * shows. A static page goes no further than restarting its animator.
 */
#include "UITutorialPage.h"

#include "UITutorial.h"

#include "engine/Reflect.h"

namespace game {

void UITutorialPage::Describe(engine::TypeBuilder<UITutorialPage>& type) {
    using C = UITutorialPage;
    // The run-time members _tutorialState and _objectiveShown are not listed, so neither is
    // offered as a field. The strings do not follow a rename of the C++ member.
    type.Field("_tutorialType", &C::_tutorialType)
        .Field("_pageKind", &C::_pageKind)
        .Field("_objectivePanel", &C::_objectivePanel)
        .Field("_objectiveText", &C::_objectiveText)
        .Field("_pageAnimator", &C::_pageAnimator)
        .Field("_pageSetupEvents", &C::_pageSetupEvents)
        .Field("_dynamicTrigger", &C::_dynamicTrigger)
        .Field("_hideObjectiveTextWhenComplete", &C::_hideObjectiveTextWhenComplete)
        .Field("_objectiveCompleteText", &C::_objectiveCompleteText)
        .Field("_checkpointReachedEvents", &C::_checkpointReachedEvents)
        .Operation("Setup", &C::Setup)
        .Operation("IsCheckpointComplete", &C::IsCheckpointComplete)
        .Operation("UpdateObjectiveText", &C::UpdateObjectiveText)
        .Operation("AddToCheckpointCondition", &C::AddToCheckpointCondition)
        .Operation("ResetTriggerCondition", &C::ResetTriggerCondition)
        .Operation("RemoveDynamicTutorialTrigger", &C::RemoveDynamicTutorialTrigger)
        .Operation("DisplayUIAndHideOthers", &C::DisplayUIAndHideOthers)
        .Operation("DisplayTutorialPage", &C::DisplayTutorialPage)
        .Operation("HideTutorialPage", &C::HideTutorialPage);
}
ENGINE_DEFINE_TYPE(UITutorialPage)

void UITutorialPage::OnCreated() {
    // An animator already set on the field wins over one found on this object. With neither, Setup
    // skips the animation.
    if (_pageAnimator.Get() == nullptr) {
        _pageAnimator = GetComponent<engine::Animator>();
    }
}

// Inactive parents count too, so a page can find its tutorial while that screen is switched off.
UITutorial* UITutorialPage::Tutorial() const {
    return Object().GetComponentInParent<UITutorial>(engine::IncludeInactive::Yes);
}

// Must run before Setup, which branches on the result. Example: a Static page in a Dynamic
// tutorial ends up Static, so IsDynamic is false and no goal is prepared.
void UITutorialPage::SetupTutorialPageType(TutorialType tutorialType) {
    switch (_pageKind) {
    case TutorialPageKind::FromTutorial:
        _tutorialType = tutorialType;
        break;
    case TutorialPageKind::Static:
        _tutorialType = TutorialType::Static;
        break;
    case TutorialPageKind::Dynamic:
        _tutorialType = TutorialType::Dynamic;
        break;
    }
}

void UITutorialPage::Setup() {
    // The zero step evaluates the rebound animator without moving time on.
    if (engine::Animator* animator = _pageAnimator.Get()) {
        animator->Rebind();
        animator->Update(0.0f);
    }
    if (!IsDynamic()) {
        return;
    }
    // A previous completion may have switched the panel off, so a page shown again needs it back.
    if (engine::SceneObject* panel = _objectivePanel.Get()) {
        panel->SetActive(true);
    }
    // Leaving Complete has to come before UpdateObjectiveText below, or the page would show its
    // finished state again, and IsCheckpointComplete would return at once.
    _tutorialState = DynamicTutorialPageState::Starting;
    _pageSetupEvents.Invoke();
    if (_dynamicTrigger != nullptr) {
        _dynamicTrigger->Setup();
    }
    UpdateObjectiveText();
}

// Returns no answer despite the name; it advances the page by one poll. Complete is final until
// the next Setup, so later polls do not repeat the events.
void UITutorialPage::IsCheckpointComplete() {
    if (_tutorialState == DynamicTutorialPageState::Complete) {
        return;
    }
    _tutorialState = DynamicTutorialPageState::Running;
    UpdateObjectiveText();
    // Without a trigger the page stays Running and never completes here.
    if (_dynamicTrigger == nullptr || !_dynamicTrigger->ConditionMet()) {
        return;
    }
    // The events and the tutorial are told while the state is still Running; Complete follows
    // afterwards.
    _checkpointReachedEvents.Invoke();
    if (UITutorial* tutorial = Tutorial()) {
        tutorial->TutorialCheckpointComplete();
    }
    _tutorialState = DynamicTutorialPageState::Complete;
    UpdateObjectiveText();
}

// Once Complete, the panel is either hidden or left up with the completion text, never both.
// Before that, the text comes from the trigger, and with no trigger it is left as it was.
void UITutorialPage::UpdateObjectiveText() {
    if (_tutorialState == DynamicTutorialPageState::Complete) {
        if (_hideObjectiveTextWhenComplete) {
            if (engine::SceneObject* panel = _objectivePanel.Get()) {
                panel->SetActive(false);
            }
        } else if (engine::ui::Text* text = _objectiveText.Get()) {
            text->SetText(_objectiveCompleteText);
        }
        return;
    }
    if (engine::ui::Text* text = _objectiveText.Get(); text != nullptr && _dynamicTrigger != nullptr) {
        // Asked every frame of a running page: the text is set only when it changed.
        _dynamicTrigger->WriteObjectiveText(_objectiveShown);
        if (text->GetText() != _objectiveShown) {
            text->SetText(_objectiveShown);
        }
    }
}

void UITutorialPage::AddToCheckpointCondition(std::string label) {
    if (_dynamicTrigger != nullptr) {
        _dynamicTrigger->AddToCondition(label);
    }
}

void UITutorialPage::ResetTriggerCondition() {
    if (_dynamicTrigger != nullptr) {
        _dynamicTrigger->ResetCondition();
    }
}

// Destroys the trigger, so pointers obtained from DynamicTrigger() dangle afterwards and later
// polls cannot complete the page.
void UITutorialPage::RemoveDynamicTutorialTrigger() {
    _dynamicTrigger.reset();
}

// Only siblings that carry a UITutorialPage are switched off; other children of the container are
// left alone.
void UITutorialPage::DisplayUIAndHideOthers() {
    if (engine::Transform* parent = GetTransform().Parent()) {
        for (engine::Transform* sibling : parent->Children()) {
            if (sibling->Object().GetComponent<UITutorialPage>() != nullptr) {
                sibling->Object().SetActive(false);
            }
        }
    }
    // The loop also switches off this page, being one of its parent's children, so this has to
    // come last.
    Object().SetActive(true);
}

void UITutorialPage::DisplayTutorialPage() {
    Object().SetActive(true);
}

void UITutorialPage::HideTutorialPage() {
    Object().SetActive(false);
}

} // namespace game
