#pragma once
// The debug panel: six corner groups on a canvas of their own, in which the
// on-screen console and the frame-rate overlay are placed. A group is shown
// only while it holds an element, over a translucent black background.
//
// The panel is drawn only when the command line asks for it
// (`--debug-overlay`) or F3 is pressed; otherwise its canvas stays switched
// off and the diagnostics object keeps only its log file and exception hook
// at work.
//
// Single instance, kept across scene loads; a later one destroys its object.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ui/UI.h"

#include <array>
#include <functional>

namespace game {

class DebugFPS;
class DebugScreen;

class DebugController : public engine::Component {
    ENGINE_TYPE(DebugController, engine::Component)
public:
    enum class AnchorType {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        BottomLeft = 3,
        BottomCenter = 4,
        BottomRight = 5
    };
    static constexpr int kAnchorCount = 6;

    static DebugController* Instance() { return _instance.Get(); }

    // Makes the panel's and the console's types known to the data loader.
    static void RegisterTypes();

    // Whether panels created from now on are drawn; off unless asked for.
    // An engine reset switches it off again.
    static void SetPanelShown(bool shown);
    static bool PanelShown();
    // Shows a hidden panel or hides a shown one (F3 does it while playing).
    void TogglePanel();
    static constexpr const char* kToggleKey = "F3";

    // Moves a UI element into the corner group of `aPosition`; the second form
    // also aligns the element's text for that corner. An out-of-range corner
    // places nothing. Empty groups are hidden afterwards.
    void SetAnchorPosition(AnchorType aPosition, engine::RectTransform& rectTransform);
    void SetAnchorPosition(AnchorType aPosition, engine::RectTransform& rectTransform,
                           engine::ui::Text& text);

    // A tappable line of text for the corners (the console, the frame-rate
    // overlay): an object named `name` under `owner` with a button that calls
    // `onClick` and an unwrapped text drawn over everything.
    struct PanelText {
        engine::RectTransform* rectTransform;
        engine::ui::Button* button;
        engine::ui::Text* text;
    };
    static PanelText CreatePanelText(const char* name, engine::Transform& owner, engine::ui::Font* font,
                                     float fontSize, std::function<void()> onClick);

    engine::SceneObject* DebugGO() const { return _debugGO.Get(); }
    engine::ui::Canvas* DebugCanvas() const { return _debugCanvas.Get(); }
    // The corner group of `anchor`, null for an out-of-range value.
    engine::SceneObject* Group(AnchorType anchor) const;
    engine::ui::Image* GroupImage(AnchorType anchor) const;
    const engine::Color& BackgroundColor() const { return _backgroundColor; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void Place(AnchorType aPosition, engine::RectTransform& rectTransform, engine::ui::Text* text);
    void HideEmptyGroups();

    static inline engine::Ref<DebugController> _instance;

    bool _displayBackgrounds = true;
    // 0 to 1.
    float _backgroundAlpha = 0.35f;
    engine::Ref<engine::SceneObject> _debugGO;
    // The six corner groups by AnchorType: objects, rect transforms and
    // background images.
    std::array<engine::Ref<engine::SceneObject>, kAnchorCount> _groupGOs;
    engine::Ref<engine::RectTransform> _debugRectTransform;
    std::array<engine::Ref<engine::RectTransform>, kAnchorCount> _groupRectTransforms;
    std::array<engine::Ref<engine::ui::Image>, kAnchorCount> _groupImages;
    engine::Ref<engine::ui::Canvas> _debugCanvas;
    engine::Ref<DebugScreen> _debugScreen;
    engine::Ref<DebugFPS> _debugFPS;
    engine::Color _backgroundColor;
};

} // namespace game
