#pragma once
// Checks of the ad server settings (settings/ads.json), callable on their own:
// a feed that is switched on needs an https address with the data's place and
// a cipher key and IV of the sizes the server reads; a ping that is switched
// on needs an https address. The secrets themselves never go into a message.

#include "AdSettings.h"

#include "common/DataProblem.h"

#include <string>

namespace game {

inline constexpr const char* kAdSettingsFile = "settings/ads.json";

DataProblems CheckAdSettings(const AdSettings& settings, const std::string& file);

} // namespace game
