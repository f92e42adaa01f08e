#pragma once
// A stand-in for the tutorial screen (type TestTutorialScreen), so its guards
// can be tested before that screen exists.

namespace screentest {

void RegisterFakeScreens();

} // namespace screentest
