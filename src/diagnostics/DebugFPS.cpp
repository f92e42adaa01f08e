/*
 * Measures the frame rate and shows it, with memory and device details, as a text line in a corner
 * of the debug panel. Each frame is counted; when the update interval has passed, the count
 * becomes a rate and a running average, and the text is marked as out of date. The text is rebuilt
 * only while it is visible. A tap on it moves it to the opposite side through DebugController.
 */
#include "DebugFPS.h"

#include "common/Culture.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>

namespace game {

void DebugFPS::Describe(engine::TypeBuilder<DebugFPS>& type) {
    // The interval's lower limit of 0.01 is above zero, so the time that Refresh divides by stays
    // positive for values within the range.
    type.Field("_anchor", &DebugFPS::_anchor)
        .Field("_fontAsset", &DebugFPS::_fontAsset)
        .Field("_updateInterval", &DebugFPS::_updateInterval, engine::FieldRange(0.01, 3600))
        .Field("_goodColor", &DebugFPS::_goodColor)
        .Field("_warningColor", &DebugFPS::_warningColor)
        .Field("_errorColor", &DebugFPS::_errorColor)
        .Field("_deviceColor", &DebugFPS::_deviceColor)
        .Field("_primaryFontSize", &DebugFPS::_primaryFontSize)
        .Field("_secondaryFontSize", &DebugFPS::_secondaryFontSize)
        .Field("_fpsData", &DebugFPS::_fpsData)
        .Field("_memory", &DebugFPS::_memory)
        .Field("_platform", &DebugFPS::_platform)
        .Field("_cpuModel", &DebugFPS::_cpuModel)
        .Field("_gpuModel", &DebugFPS::_gpuModel)
        .Field("_gpuApi", &DebugFPS::_gpuApi)
        .Field("_gpuSpec", &DebugFPS::_gpuSpec)
        .Field("_ramSize", &DebugFPS::_ramSize)
        .Field("_screenData", &DebugFPS::_screenData)
        .Field("_deviceModel", &DebugFPS::_deviceModel)
        .Operation("ChangeAnchorPosition", &DebugFPS::ChangeAnchorPosition);
}
ENGINE_DEFINE_TYPE(DebugFPS)

void DebugFPS::SetDeviceInfoSource(DeviceInfoSource source) {
    // Null brings back the built-in reader, so BuildText can call the pointer without testing it.
    _deviceInfoSource = source != nullptr ? source : &ReadDeviceInfo;
}

void DebugFPS::OnCreated() {
    if (!Enabled()) {
        return;
    }
    // Looked up on the same object. If there is none, the text stays under this component's
    // transform and taps change only the stored corner.
    _debugController = GetComponent<DebugController>();
    const engine::Ref<DebugFPS> self(this);
    const DebugController::PanelText element = DebugController::CreatePanelText(
        "Debug FPS", GetTransform(), _fontAsset.Get(), _primaryFontSize, [self] {
            // The button may outlive this component, so the tap goes through a handle.
            if (DebugFPS* overlay = self.Get()) {
                overlay->ChangeAnchorPosition();
            }
        });
    _rectTransform = element.rectTransform;
    _button = element.button;
    _text = element.text;
    engine::ui::Text* text = element.text;
    if (DebugController* controller = _debugController.Get()) {
        controller->SetAnchorPosition(_anchor, *_rectTransform, *text);
    }
    _previousAnchor = _anchor;
    // The first interval counts from here; otherwise the time since startup would be part of it
    // and lower the first rate.
    _lastInterval = engine::Time::RealTimeSinceStartup();
}

void DebugFPS::OnFrame() {
    engine::ui::Text* text = _text.Get();
    // Null when the component was disabled at creation, or once the text is destroyed.
    if (text == nullptr) {
        return;
    }
    // Follows a font size changed at run time and sets it only when it differs.
    if (text->FontSize() != _primaryFontSize) {
        text->SetFontSize(_primaryFontSize);
    }
    // Counting goes on while the panel is hidden, so the rate and average are current when it
    // opens.
    _frames++;
    const double now = engine::Time::RealTimeSinceStartup();
    if (now > _lastInterval + _updateInterval) {
        Refresh(now);
    }
    // The text of a hidden panel is written when it shows: a normal run
    // never opens it and should not pay for its lines (and the machine's).
    if (_textBehind && text->Object().ActiveInHierarchy()) {
        WriteText();
    }
}

void DebugFPS::Refresh(double now) {
    // Divides by the time that really passed, not by the nominal interval: 30 frames in 0.5 s give
    // 60.
    _fps = _frames / (now - _lastInterval);
    _framesAvg += _fps;
    _framesAvgTick += 1;
    // The mean of the interval rates since creation, cut to a whole number. Rates of 59.5, 60.2
    // and 58.9 add up to 178.6, which is floored to 178 and divided by 3 to show 59.
    _average = static_cast<std::int64_t>(std::floor(_framesAvg)) / _framesAvgTick;
    _frames = 0;
    _lastInterval = now;
    _textBehind = true;
}

void DebugFPS::WriteText() {
    const auto colorFor = [this](double rate) -> const std::string& {
        // The limits belong to the better class: exactly 10 is a warning and exactly 30 is good.
        return rate < 10.0 ? _errorColor : rate < 30.0 ? _warningColor : _goodColor;
    };
    // Both colours must be set before BuildText, which reads them from the fields.
    _fpsColor = colorFor(_fps);
    _fpsAvgColor = colorFor(static_cast<double>(_average));
    _text->SetText(BuildText(_fps, _average));
    _textBehind = false;
}

std::string DebugFPS::BuildText(double fps, std::int64_t average) {
    // Bold stands in for a missing font asset. The closing tag at the end depends on the same
    // flag, so the pair always matches.
    const bool bold = !_fontAsset;
    std::string out;
    if (bold) {
        out += "<b>";
    }
    if (_fpsData) {
        // The lower bound prevents a division by zero when the rate or the truncated average is 0.
        // A rate of 60 gives 16.67 ms.
        const double ms = 1000.0 / std::max(fps, 0.00001);
        const double averageMs = 1000.0 / std::max(static_cast<double>(average), 0.00001);
        out += _fpsColor + "FPS: " + FormatWhole(fps) + " [" + FormatTwoDecimals(ms) + " MS]\n";
        out += _fpsAvgColor + "AVG: " + std::to_string(average) + " [" + FormatTwoDecimals(averageMs) + " MS]\n";
    }
    // Read once per text, so the lines below describe the same moment.
    const DeviceInfo device = _deviceInfoSource();
    if (_memory) {
        const double total = static_cast<double>(device.reservedBytes) / (1024.0 * 1024.0);
        const double allocated = static_cast<double>(device.allocatedBytes) / (1024.0 * 1024.0);
        // The reserved total picks the colour for both memory lines, and here larger is worse:
        // 52428800 bytes are exactly 50 MB and already use the error colour.
        _memColor = total < 25.0 ? _goodColor : total < 50.0 ? _warningColor : _errorColor;
        out += _memColor + "MEM TOTAL: " + FormatTwoDecimals(total) + " MB\n";
        out += _memColor + "MEM ALLOC: " + FormatTwoDecimals(allocated) + " MB\n";
    }
    char size[32];
    // %g drops needless zeros, so 12 is written as "12" and 12.5 as "12.5".
    std::snprintf(size, sizeof size, "%g", static_cast<double>(_secondaryFontSize));
    out += _deviceColor + "<size=" + size + ">";
    if (_platform) {
        out += "OS: " + device.operatingSystem + " [" + device.platform + "]\n";
    }
    if (_cpuModel) {
        out += "CPU: " + device.processorType + " [" + std::to_string(device.processorCount) + " cores]\n";
    }
    if (_gpuModel) {
        out += "GPU: " + device.graphicsDeviceName + "\n";
    }
    if (_gpuApi) {
        out += "GPU: " + device.graphicsDeviceVersion + " [" + device.graphicsApi + "]\n";
    }
    if (_gpuSpec) {
        const int level = device.graphicsShaderLevel;
        // Two digits are read as major and minor: 45 becomes "4.5" and 50 becomes "5.0". Other
        // values give "N/A".
        const std::string shaderModel =
            level >= 10 && level <= 99 ? std::to_string(level / 10) + "." + std::to_string(level % 10) : "N/A";
        out += "GPU: SM: " + shaderModel + ", VRAM: " +
               (device.graphicsMemoryMB >= 1 ? std::to_string(device.graphicsMemoryMB) + " MB\n" : "N/A\n");
    }
    // An unknown size, reported below 1, drops the line instead of showing "N/A" as the video
    // memory does.
    if (_ramSize && device.systemMemoryMB >= 1) {
        out += "RAM: " + std::to_string(device.systemMemoryMB) + " MB\n";
    }
    if (_screenData) {
        out += "SCR: " + std::to_string(device.resolutionWidth) + "x" + std::to_string(device.resolutionHeight) +
               "@" + std::to_string(device.refreshRate) + "Hz [window size: " + std::to_string(device.windowWidth) +
               "x" + std::to_string(device.windowHeight);
        // A density of zero or less counts as unknown and is left out.
        if (device.dpi > 0.0f) {
            out += ", DPI: " + FormatWhole(device.dpi);
        }
        out += "]\n";
    }
    if (_deviceModel) {
        out += "Model: " + device.deviceModel + "\n";
    }
    if (bold) {
        out += "</b>";
    }
    return out;
}

// Swaps left and right within the same row, so two taps bring the text back. A centred text stays
// where it is.
void DebugFPS::ChangeAnchorPosition() {
    if (!Enabled()) {
        return;
    }
    using Anchor = DebugController::AnchorType;
    switch (_anchor) {
    case Anchor::TopLeft: _anchor = Anchor::TopRight; break;
    case Anchor::TopRight: _anchor = Anchor::TopLeft; break;
    case Anchor::BottomLeft: _anchor = Anchor::BottomRight; break;
    case Anchor::BottomRight: _anchor = Anchor::BottomLeft; break;
    case Anchor::TopCenter:
    case Anchor::BottomCenter: return;
    }
    DebugController* controller = _debugController.Get();
    // The corner has already changed at this point; only the move on screen needs the controller
    // and the live elements.
    if (controller != nullptr && _rectTransform && _text) {
        controller->SetAnchorPosition(_anchor, *_rectTransform, *_text);
    }
}

std::string DebugFPS::FormatWhole(double value) {
    // std::round takes halves away from zero, so 2.5 gives "3", where %.0f alone would usually
    // give "2". The test below turns negative zero into plain zero, so -0.3 isn't shown as "-0".
    const double rounded = std::round(value);
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", rounded == 0.0 ? 0.0 : rounded);
    return text;
}

std::string DebugFPS::FormatTwoDecimals(double value) {
    const double hundredths = std::round(value * 100.0);
    // Handled early because a small negative value such as -0.004 would otherwise end up as "-0".
    if (hundredths == 0.0) {
        return "0";
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
    std::string out = text;
    // The decimal point stops the loop, so zeros of the whole part survive: "100.00" becomes
    // "100." and then "100".
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
    // "0.5" → ".5", "-0.5" → "-.5".
    if (out.starts_with("0.")) {
        out.erase(0, 1);
    } else if (out.starts_with("-0.")) {
        out.erase(1, 1);
    }
    // The separator is replaced last, because the trimming above looks for a point. With a comma
    // culture, 0.5 ends as ",5".
    const char separator = std::use_facet<std::numpunct<char>>(Culture::Current()).decimal_point();
    if (separator != '.') {
        std::replace(out.begin(), out.end(), '.', separator);
    }
    return out;
}

} // namespace game
