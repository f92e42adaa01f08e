/*
 * Builds the debug panel and moves UI elements between its corner groups. On creation the
 * component claims the single instance, stretches the root object over its parent, creates one
 * group per corner and then switches the canvas off unless the panel was asked for. Other
 * components create their text line with the shared helper and hand it over with a corner. Placing
 * an element shows the target group and hides those left empty. Groups are filled even while the
 * canvas is off, so toggling the canvas is enough to show them.
 */
#include "DebugController.h"

#include "DebugFPS.h"
#include "DebugScreen.h"

#include "common/SingleInstance.h"

#include "engine/Engine.h"
#include "engine/Reflect.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"

namespace game {

void DebugController::Describe(engine::TypeBuilder<DebugController>& type) {
    type.Field("_displayBackgrounds", &DebugController::_displayBackgrounds)
        .Field("_backgroundAlpha", &DebugController::_backgroundAlpha)
        .Field("_debugGO", &DebugController::_debugGO);
}
ENGINE_DEFINE_TYPE(DebugController)

namespace {

using engine::Vector2;
using engine::ui::Alignment;

struct GroupSettings {
    const char* name;
    Vector2 anchor;
    Vector2 pivot;
    // What the text form of SetAnchorPosition aligns a text to in this corner.
    Alignment textAlignment;
};

// Indexed by the AnchorType value, so the rows must keep the enum's order. Each row uses the same
// point for anchor and pivot: a group at anchored position zero has its own corner on the root's
// corner and grows inwards.
constexpr std::array<GroupSettings, DebugController::kAnchorCount> kGroups{{
    {"Top Left", {0.0f, 1.0f}, {0.0f, 1.0f}, Alignment::UpperLeft},
    {"Top Center", {0.5f, 1.0f}, {0.5f, 1.0f}, Alignment::UpperRight},
    {"Top Right", {1.0f, 1.0f}, {1.0f, 1.0f}, Alignment::UpperRight},
    {"Bottom Left", {0.0f, 0.0f}, {0.0f, 0.0f}, Alignment::UpperLeft},
    {"Bottom Center", {0.5f, 0.0f}, {0.5f, 0.0f}, Alignment::UpperLeft},
    {"Bottom Right", {1.0f, 0.0f}, {1.0f, 0.0f}, Alignment::UpperRight},
}};

bool g_panelShown = false;
// Keeps repeated calls of SetPanelShown from adding the listener again.
bool g_resetListenerAdded = false;

void HidePanelAgain() {
    g_panelShown = false;
}

// An enum class variable can hold a number outside its named values, for example after a cast, so
// the range is checked before the value is used as an array index.
bool Valid(DebugController::AnchorType anchor) {
    const int index = static_cast<int>(anchor);
    return index >= 0 && index < DebugController::kAnchorCount;
}

} // namespace

void DebugController::RegisterTypes() {
    // DebugFPS has a described field of this enum type, so the names belong with the types
    // registered below.
    engine::DescribeEnum<AnchorType>({{AnchorType::TopLeft, "TopLeft"},
                                      {AnchorType::TopCenter, "TopCenter"},
                                      {AnchorType::TopRight, "TopRight"},
                                      {AnchorType::BottomLeft, "BottomLeft"},
                                      {AnchorType::BottomCenter, "BottomCenter"},
                                      {AnchorType::BottomRight, "BottomRight"}});
    engine::TypeRegistry::Register<DebugController>();
    engine::TypeRegistry::Register<DebugScreen>();
    engine::TypeRegistry::Register<DebugFPS>();
}

// Has no effect on a panel that already exists, because the value is read only at the end of
// OnCreated. Use TogglePanel for that one.
void DebugController::SetPanelShown(bool shown) {
    g_panelShown = shown;
    if (!g_resetListenerAdded) {
        g_resetListenerAdded = true;
        engine::Engine::AddResetListener(&HidePanelAgain);
    }
}

bool DebugController::PanelShown() {
    return g_panelShown;
}

void DebugController::OnCreated() {
    // Has to come first: a newcomer that loses the claim must not build groups, since its object
    // is being destroyed.
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    // Inactive children are included so that a canvas saved in the switched-off state is found as
    // well.
    _debugCanvas = Object().GetComponentInChildren<engine::ui::Canvas>(engine::IncludeInactive::Yes);
    if (engine::ui::Canvas* canvas = _debugCanvas.Get()) {
        canvas->SetWorldCamera(engine::Camera::Main());
    }
    // Must be set before the groups are built, as their images take this colour.
    _backgroundColor = {0.0f, 0.0f, 0.0f, _backgroundAlpha};

    engine::SceneObject* root = _debugGO.Get();
    // Without a root that has a rect transform there is nothing to hang the groups on. Their
    // handles stay null, and Group and Place cope with that.
    if (root == nullptr || root->GetRectTransform() == nullptr) {
        return;
    }
    engine::RectTransform* rect = root->GetRectTransform();
    _debugRectTransform = rect;
    // Anchors from 0 to 1 with zero size delta make the root exactly as large as its parent, so
    // the corner groups sit on the parent's corners.
    rect->SetAnchoredPosition(Vector2::Zero());
    rect->SetSizeDelta(Vector2::Zero());
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetLocalScale(engine::Vector3::One());

    for (int i = 0; i < kAnchorCount; ++i) {
        const GroupSettings& settings = kGroups[static_cast<std::size_t>(i)];
        engine::SceneObject* group =
            engine::SceneObject::Create(settings.name, rect, engine::TransformKind::Rect);
        engine::RectTransform* groupRect = group->GetRectTransform();
        groupRect->SetAnchors(settings.anchor, settings.anchor);
        groupRect->SetPivot(settings.pivot);
        groupRect->SetAnchoredPosition(Vector2::Zero());

        // The layout stacks the group's elements vertically, and the fitter shrinks the group to
        // their preferred size, so the background covers just the text and its padding of 2.
        auto* layout = group->AddComponent<engine::ui::VerticalLayoutGroup>();
        layout->SetPadding({2, 2, 2, 2});
        layout->SetSpacing(1.0f);
        layout->SetChildAlignment(Alignment::UpperLeft);
        layout->SetChildControlWidth(true);
        layout->SetChildControlHeight(true);
        layout->SetChildForceExpandWidth(true);
        layout->SetChildForceExpandHeight(true);
        auto* fitter = group->AddComponent<engine::ui::ContentSizeFitter>();
        fitter->SetHorizontalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
        fitter->SetVerticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
        auto* image = group->AddComponent<engine::ui::Image>();
        image->SetColor(_backgroundColor);
        // The background must not catch taps meant for what lies behind it.
        image->SetRaycastTarget(false);
        if (!_displayBackgrounds) {
            // Disabled rather than left out, so GroupImage still returns an image for the corner.
            image->SetEnabled(false);
        }

        _groupGOs[static_cast<std::size_t>(i)] = group;
        _groupRectTransforms[static_cast<std::size_t>(i)] = groupRect;
        _groupImages[static_cast<std::size_t>(i)] = image;
    }
    // No null test is needed, as the loop above has just filled each entry. The groups start empty
    // and therefore hidden; Place shows one when it gets an element.
    for (const auto& group : _groupGOs) {
        group->SetActive(false);
    }
    _debugScreen = GetComponent<DebugScreen>();
    _debugFPS = GetComponent<DebugFPS>();

    // Never drawn in a normal run: the panel is a developer's tool.
    if (!PanelShown()) {
        if (engine::ui::Canvas* canvas = _debugCanvas.Get()) {
            canvas->Object().SetActive(false);
        }
    }
}

// The returned pointers are plain, so a caller that keeps them beyond the call should store them
// in handles, as DebugFPS does.
DebugController::PanelText DebugController::CreatePanelText(const char* name, engine::Transform& owner,
                                                            engine::ui::Font* font, float fontSize,
                                                            std::function<void()> onClick) {
    engine::SceneObject* element = engine::SceneObject::Create(name, &owner, engine::TransformKind::Rect);
    auto* button = element->AddComponent<engine::ui::Button>();
    button->OnClick().AddListener(std::move(onClick));
    auto* text = element->AddComponent<engine::ui::Text>();
    // With no font given, the text keeps the one it was created with.
    if (font != nullptr) {
        text->SetFont(font);
    }
    text->SetWrapping(false);
    text->SetFontSize(fontSize);
    text->SetOverlay(true);
    return {element->GetRectTransform(), button, text};
}

void DebugController::OnFrame() {
    if (engine::Input::GetKeyDown(kToggleKey)) {
        TogglePanel();
    }
}

void DebugController::TogglePanel() {
    if (engine::ui::Canvas* canvas = _debugCanvas.Get()) {
        // Flips the canvas object's own switch and leaves the setting behind PanelShown unchanged,
        // so later panels are not affected.
        canvas->Object().SetActive(!canvas->Object().ActiveSelf());
    }
}

// Also null when the group was never built or its object is gone, so callers must test the result
// even for a valid corner.
engine::SceneObject* DebugController::Group(AnchorType anchor) const {
    return Valid(anchor) ? _groupGOs[static_cast<std::size_t>(anchor)].Get() : nullptr;
}

engine::ui::Image* DebugController::GroupImage(AnchorType anchor) const {
    return Valid(anchor) ? _groupImages[static_cast<std::size_t>(anchor)].Get() : nullptr;
}

void DebugController::SetAnchorPosition(AnchorType aPosition, engine::RectTransform& rectTransform) {
    Place(aPosition, rectTransform, nullptr);
}

void DebugController::SetAnchorPosition(AnchorType aPosition, engine::RectTransform& rectTransform,
                                        engine::ui::Text& text) {
    Place(aPosition, rectTransform, &text);
}

// Moving an element from TopLeft to TopRight activates the TopRight group, aligns the text,
// changes the parent and then hides TopLeft if nothing else is in it. With no group for the
// corner, the element keeps its parent and alignment.
void DebugController::Place(AnchorType aPosition, engine::RectTransform& rectTransform,
                            engine::ui::Text* text) {
    if (engine::SceneObject* group = Group(aPosition)) {
        if (!group->ActiveSelf()) {
            group->SetActive(true);
        }
        if (text != nullptr) {
            // The index is in range here, because Group returns null for a corner outside the
            // table.
            text->SetAlignment(kGroups[static_cast<std::size_t>(aPosition)].textAlignment);
        }
        rectTransform.SetParent(&group->GetTransform(), false);
    }
    // Must follow the change of parent. Before it, the target group may still have no child and
    // would be hidden again, while the old group would still count the element.
    HideEmptyGroups();
}

void DebugController::HideEmptyGroups() {
    for (const auto& group : _groupGOs) {
        // Handles are tested one by one, since a group can be unbuilt or already destroyed.
        if (engine::SceneObject* object = group.Get();
            object != nullptr && object->GetTransform().ChildCount() == 0) {
            object->SetActive(false);
        }
    }
}

} // namespace game
