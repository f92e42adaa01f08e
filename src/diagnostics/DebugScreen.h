#pragma once
// The on-screen console: the last few log entries, coloured by level, in a
// corner of the debug panel. Tapping it empties it. A console that is switched
// off when it is created builds no element and ignores messages; while the
// panel is hidden it keeps its entries and writes its text when it shows.

#include "DebugController.h"

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/ui/UI.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class DebugScreen : public engine::Component {
    ENGINE_TYPE(DebugScreen, engine::Component)
public:
    void Log(std::string_view message);
    void LogWarning(std::string_view message);
    void LogError(std::string_view message);
    void LogException(std::string_view message);
    void ClearScreen();

    const std::vector<std::string>& TextArray() const { return _textArray; }
    engine::ui::Text* ScreenText() const { return _text.Get(); }
    engine::RectTransform* ScreenRectTransform() const { return _rectTransform.Get(); }
    DebugController::AnchorType Anchor() const { return _anchor; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void Add(const std::string& colorTag, std::string_view message);
    void WriteText(engine::ui::Text& text);

    DebugController::AnchorType _anchor = DebugController::AnchorType::TopLeft;
    DebugController::AnchorType _previousAnchor = DebugController::AnchorType::TopLeft;
    engine::AssetRef<engine::ui::Font> _fontAsset;
    std::int32_t _maxMessages = 4;
    float _fontSize = 6.0f;
    // Opening colour tags; every entry is closed by "</color>\n".
    std::string _normalColor = "<#FFFFFFFF>";
    std::string _warningColor = "<#ECE058FF>";
    std::string _errorColor = "<#F95B5BFF>";
    std::string _exceptionColor = "<#E35BF9FF>";
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Text> _text;
    // Oldest first.
    std::vector<std::string> _textArray;
    std::string _shown;
    bool _textBehind = false;
    engine::Ref<DebugController> _debugController;
};

} // namespace game
