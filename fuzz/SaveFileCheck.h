#pragma once
// One run of the save controller over a save file as it lies on the disk.
// Whatever the text, loading must end in a usable record; a file edited by
// hand stays untouched by saves; and whatever the game writes must load back
// in the next run as the same record, not edited by hand, not unreadable.

#include <string_view>

namespace fuzz {

void CheckSaveFile(std::string_view fileText);

} // namespace fuzz
