/*
 * Keeps a short list of coloured log entries and shows them as one text block in the debug panel.
 * The four Log methods differ only in the colour tag they pass to Add, which stores the entry and
 * marks the shown text as out of date. WriteText joins the entries and clears that mark, called by
 * Add while the text is visible, or by OnFrame once it becomes visible. OnCreated has to build the
 * text element first, since Add drops messages without one.
 */
#include "DebugScreen.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <utility>

namespace game {

void DebugScreen::Describe(engine::TypeBuilder<DebugScreen>& type) {
    type.Field("_anchor", &DebugScreen::_anchor)
        .Field("_fontAsset", &DebugScreen::_fontAsset)
        .Field("_maxMessages", &DebugScreen::_maxMessages)
        .Field("_fontSize", &DebugScreen::_fontSize)
        .Field("_normalColor", &DebugScreen::_normalColor)
        .Field("_warningColor", &DebugScreen::_warningColor)
        .Field("_errorColor", &DebugScreen::_errorColor)
        .Field("_exceptionColor", &DebugScreen::_exceptionColor)
        .Operation("ClearScreen", &DebugScreen::ClearScreen);
}
ENGINE_DEFINE_TYPE(DebugScreen)

void DebugScreen::OnCreated() {
    // Leaving here keeps _text empty, so Add goes on dropping messages even if the component is
    // enabled afterwards.
    if (!Enabled()) {
        return;
    }
    _textArray.clear();
    _debugController = GetComponent<DebugController>();

    // The tap handler captures this handle instead of a bare pointer and tests it on each tap, so
    // a tap that finds no component does nothing.
    const engine::Ref<DebugScreen> self(this);
    const DebugController::PanelText element =
        DebugController::CreatePanelText("Debug Screen", GetTransform(), _fontAsset.Get(), _fontSize, [self] {
            if (DebugScreen* screen = self.Get()) {
                screen->ClearScreen();
            }
        });
    _rectTransform = element.rectTransform;
    _button = element.button;
    _text = element.text;
    engine::ui::Text* text = element.text;

    if (DebugController* controller = _debugController.Get()) {
        controller->SetAnchorPosition(_anchor, *_rectTransform, *text);
    }
    // Beside the frame-rate overlay in a shared corner, the console sits on the
    // inner side, away from the screen's edge.
    switch (_anchor) {
    case DebugController::AnchorType::BottomLeft:
    case DebugController::AnchorType::BottomCenter:
    case DebugController::AnchorType::BottomRight:
        _rectTransform->SetAsFirstSibling();
        break;
    case DebugController::AnchorType::TopLeft:
    case DebugController::AnchorType::TopCenter:
    case DebugController::AnchorType::TopRight:
        _rectTransform->SetAsLastSibling();
        break;
    }
    _previousAnchor = _anchor;
}

void DebugScreen::Log(std::string_view message) {
    Add(_normalColor, message);
}

void DebugScreen::LogWarning(std::string_view message) {
    Add(_warningColor, message);
}

void DebugScreen::LogError(std::string_view message) {
    Add(_errorColor, message);
}

void DebugScreen::LogException(std::string_view message) {
    Add(_exceptionColor, message);
}

void DebugScreen::Add(const std::string& colorTag, std::string_view message) {
    engine::ui::Text* text = _text.Get();
    if (!Enabled() || text == nullptr) {
        return;
    }
    // The oldest entry's room takes the new one.
    if (!_textArray.empty() && std::cmp_greater_equal(_textArray.size(), _maxMessages)) {
        // With a limit of 4 and entries A B C D, the rotation gives B C D A; A's string, now last,
        // is then overwritten, which keeps the order oldest first.
        std::rotate(_textArray.begin(), _textArray.begin() + 1, _textArray.end());
    } else {
        // Each entry's room is made once, for an ordinary line.
        _textArray.emplace_back().reserve(256);
    }
    std::string& entry = _textArray.back();
    entry.assign(colorTag);
    entry.append(message);
    // Each entry carries its own line break, so WriteText can simply join them: Log("Ready") with
    // the default colour stores "<#FFFFFFFF>Ready</color>" and a newline.
    entry += "</color>\n";
    // Set before the visibility test, so that OnFrame picks up an entry added while the panel is
    // hidden.
    _textBehind = true;
    if (text->Object().ActiveInHierarchy()) {
        WriteText(*text);
    }
}

// A hidden panel's console is written when it shows: a normal run never
// opens it and should not pay for every log line.
void DebugScreen::OnFrame() {
    engine::ui::Text* text = _text.Get();
    if (_textBehind && text != nullptr && text->Object().ActiveInHierarchy()) {
        WriteText(*text);
    }
}

void DebugScreen::WriteText(engine::ui::Text& text) {
    _shown.clear();
    for (const std::string& line : _textArray) {
        _shown += line;
    }
    text.SetText(_shown);
    _textBehind = false;
}

void DebugScreen::ClearScreen() {
    if (engine::ui::Text* text = _text.Get()) {
        text->SetText("");
    }
    _textArray.clear();
    // Nothing is left to write, so a pending update is dropped too.
    _textBehind = false;
}

} // namespace game
