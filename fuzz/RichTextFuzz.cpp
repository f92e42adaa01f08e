// Texts with rich-text tags as the game's screens and a translator may write
// them. Parsing never crashes, and the runs it makes never hold more
// characters than the text had: tags are taken out or shown as written.

#include "FuzzSupport.h"

#include "engine/ui/RichText.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto runs = engine::ui::RichText::Parse(fuzz::AsText(data, size));
    std::size_t shown = 0;
    for (const engine::ui::RichText::Run& run : runs) {
        if (run.text.empty()) {
            fuzz::Fail("an empty run");
        }
        if (!std::isfinite(run.size) || run.size < 0.0f) {
            fuzz::Fail("a run with a size that is not a finite size");
        }
        shown += run.text.size();
    }
    if (shown > size) {
        fuzz::Fail("the runs hold more characters than the text");
    }
    return 0;
}
