#pragma once
// Stand-ins for the shop and the tutorial screens (types TestShopScreen and
// TestTutorialScreen), so their guards can be tested before those screens exist.

namespace screentest {

void RegisterFakeScreens();

} // namespace screentest
