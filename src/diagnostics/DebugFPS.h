#pragma once
// The frame-rate overlay of the debug panel: the frame rate of the last
// interval, its average over the run, the allocator's memory and, as a
// designer switches them on, lines about the machine. Refreshed once per
// interval of real time, so it keeps counting while the game is paused; its
// text is written only while the panel shows.
// Tapping it moves it to the other side of its edge.

#include "DebugController.h"
#include "DeviceInfo.h"

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/ui/UI.h"

#include <cstdint>
#include <string>

namespace game {

class DebugFPS : public engine::Component {
    ENGINE_TYPE(DebugFPS, engine::Component)
public:
    // Swaps the corner between left and right of the same edge (the centre
    // corners stay) and places the overlay there.
    void ChangeAnchorPosition();

    // Where the machine's lines come from (ReadDeviceInfo unless a test says).
    static void SetDeviceInfoSource(DeviceInfoSource source);

    // "#": a whole number ("0" for zero). "#.##": at most two decimals
    // without trailing zeros and without a zero before the separator (".5"),
    // "0" for zero. The separator is the player's.
    static std::string FormatWhole(double value);
    static std::string FormatTwoDecimals(double value);

    DebugController::AnchorType Anchor() const { return _anchor; }
    engine::ui::Text* OverlayText() const { return _text.Get(); }
    engine::RectTransform* OverlayRectTransform() const { return _rectTransform.Get(); }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    // Takes the interval's reading; WriteText shows the latest one.
    void Refresh(double now);
    void WriteText();
    std::string BuildText(double fps, std::int64_t average);

    static inline DeviceInfoSource _deviceInfoSource = &ReadDeviceInfo;

    DebugController::AnchorType _anchor = DebugController::AnchorType::TopLeft;
    DebugController::AnchorType _previousAnchor = DebugController::AnchorType::TopLeft;
    engine::AssetRef<engine::ui::Font> _fontAsset;
    float _updateInterval = 1.0f;
    // Real time of the last refresh: the moment the overlay was made to begin
    // with, so the first reading does not take in the start-up.
    double _lastInterval = 0.0;
    std::int32_t _frames = 0;
    std::string _goodColor = "<#5BF96FFF>";
    std::string _warningColor = "<#ECE058FF>";
    std::string _errorColor = "<#F95B5BFF>";
    std::string _deviceColor = "<#C3C3C3FF>";
    std::string _fpsColor;
    std::string _fpsAvgColor;
    std::string _memColor;
    // Sums over a long run stay exact in a double and a 64-bit count.
    double _framesAvg = 0.0;
    std::int64_t _framesAvgTick = 0;
    double _fps = 0.0;
    std::int64_t _average = 0;
    bool _textBehind = false;
    float _primaryFontSize = 4.5f;
    float _secondaryFontSize = 4.5f;
    bool _fpsData = true;
    bool _memory = true;
    bool _platform = false;
    bool _cpuModel = false;
    bool _gpuModel = false;
    bool _gpuApi = false;
    bool _gpuSpec = false;
    bool _ramSize = false;
    bool _screenData = false;
    bool _deviceModel = false;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Text> _text;
    engine::Ref<DebugController> _debugController;
};

} // namespace game
