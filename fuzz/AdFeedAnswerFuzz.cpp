// Answers of the ad server's banner feed, whatever the server or a meddler on
// the way sends. Reading never throws or crashes; what is read back keeps its
// action within the length the save data stores, as whole characters, and
// the action decides one thing for the banner slot.

#include "FuzzSupport.h"

#include "ads/CustomBannerFeed.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace game::CustomBannerFeed;
    const std::optional<CustomAdData> answer = ParseAnswer(std::string(fuzz::AsText(data, size)));
    if (!answer) {
        return 0;
    }
    if (answer->Action.size() > kMaxActionLength) {
        fuzz::Fail("an action longer than the save data keeps");
    }
    if (!fuzz::WholeUtf8(answer->Action) || !fuzz::WholeUtf8(answer->Body)) {
        fuzz::Fail("an action or body that is not whole UTF-8");
    }
    const FeedAction action = ActionFor(*answer);
    if (action == FeedAction::ShowBanner && answer->Body.empty()) {
        fuzz::Fail("a banner to show without a body");
    }
    return 0;
}
