// Answers of the ad server's banner feed, whatever the server or a meddler on
// the way sends. Reading never throws or crashes; what is read back keeps its
// action within the length the save data stores, as whole characters, and
// the action decides one thing for the banner slot.

#include "FuzzSupport.h"

#include "ads/CustomBannerFeed.h"

#include <string>

namespace {

// Whole UTF-8 sequences only (what the JSON reader hands back for any text).
bool WholeUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace game::CustomBannerFeed;
    const std::optional<CustomAdData> answer = ParseAnswer(std::string(fuzz::AsText(data, size)));
    if (!answer) {
        return 0;
    }
    if (answer->Action.size() > kMaxActionLength) {
        fuzz::Fail("an action longer than the save data keeps");
    }
    if (!WholeUtf8(answer->Action) || !WholeUtf8(answer->Body)) {
        fuzz::Fail("an action or body that is not whole UTF-8");
    }
    const FeedAction action = ActionFor(*answer);
    if (action == FeedAction::ShowBanner && answer->Body.empty()) {
        fuzz::Fail("a banner to show without a body");
    }
    return 0;
}
