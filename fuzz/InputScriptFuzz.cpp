// Input scripts as a tester may mistype them. Parsing either reads the script
// or names the line it cannot read; it never crashes, and every step it reads
// has finite times and points.

#include "FuzzSupport.h"

#include "app/InputScript.h"

#include <cmath>
#include <string>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = app::InputScript::Parse(fuzz::AsText(data, size));
    if (const auto* error = std::get_if<app::InputScript::Error>(&parsed)) {
        if (error->line < 0 || error->message.empty()) {
            fuzz::Fail("an error without a line or a reason");
        }
        return 0;
    }
    for (const app::InputScript::Step& step : std::get<app::InputScript>(parsed).Steps()) {
        for (const double value :
             {step.time, static_cast<double>(step.x), static_cast<double>(step.y),
              static_cast<double>(step.toX), static_cast<double>(step.toY), step.seconds}) {
            if (!std::isfinite(value)) {
                fuzz::Fail("line " + std::to_string(step.line) + " was read with a value that is not finite");
            }
        }
        if (step.time < 0.0 || step.seconds < 0.0) {
            fuzz::Fail("line " + std::to_string(step.line) + " was read with a negative time");
        }
    }
    return 0;
}
