#pragma once
// The shared base of the screens. Each screen is an object with a screen
// component and a UIAnimator; its first child is the panel the animator moves
// in and out. Display and Hide follow one protocol, and a screen adds its own
// work after it:
//   Display(displayUIBackground): the shared background is brought behind this
//     screen when asked, the display animation plays, and the screen's UIType
//     is pushed on the controller's stack.
//   Hide(hideUIBackground): the background goes away when asked, otherwise it
//     moves back behind the screen underneath; the hide animation plays and
//     the stack is popped.

#include "UIController.h"

#include "engine/Component.h"
#include "engine/Handle.h"

namespace game {

class UIAnimator;

class UIScreen : public engine::Component {
    ENGINE_TYPE(UIScreen, engine::Component)
public:
    virtual void Display(bool displayUIBackground);
    virtual void Hide(bool hideUIBackground);

    // The entry this screen pushes on the controller's stack.
    virtual UIController::UIType ScreenType() const = 0;
    UIAnimator* GetUIAnimator() const;

protected:
    void OnCreated() override;

    // The screen's own work after the protocol; nothing by default.
    virtual void AfterDisplay() {}
    virtual void AfterHide() {}

    void DisplayProtocol(bool displayUIBackground);
    void HideProtocol(bool hideUIBackground);

private:
    engine::Ref<UIAnimator> _uiAnimator;
};

} // namespace game
