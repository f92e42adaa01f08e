/*
 * Registers the ad and privacy components with the engine's type registry, along with the text
 * names of the age answers, and then connects the ad links. The names are those data may use for
 * the enum, so renaming one breaks data that holds it.
 */
#include "AdsTypes.h"

#include "AdController.h"
#include "CustomTrackingController.h"
#include "ObjectDisabledOnUnderAge.h"
#include "UIPrivacyController.h"

#include "engine/Reflect.h"

namespace game {

void RegisterAdsTypes() {
    using Privacy = UIPrivacyController;
    engine::DescribeEnum<Privacy::AgeRangeType>(
        {{Privacy::AgeRangeType::None, "None"},
         {Privacy::AgeRangeType::YoungerThanThirteen, "YoungerThanThirteen"},
         {Privacy::AgeRangeType::OlderThanThirteen, "OlderThanThirteen"}});
    engine::TypeRegistry::Register<UIPrivacyController>();
    engine::TypeRegistry::Register<ObjectDisabledOnUnderAge>();
    engine::TypeRegistry::Register<AdController>();
    engine::TypeRegistry::Register<CustomTrackingController>();
    AdController::ConnectLinks();
}

} // namespace game
