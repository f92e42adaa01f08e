#pragma once

namespace game {

// Makes the privacy screen's types known to the data loader.
void RegisterAdsTypes();

} // namespace game
