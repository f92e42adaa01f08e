#pragma once
// `bolt-brawl-editor compare-pictures A.png B.png [--tolerance N] [--shift N]
// [--allow FRACTION] [--mask OUT.png]`: tells whether two screenshots show the
// same picture (see PictureCompare.h); exit code 0 when they do, 1 when not.

#include "EditorCommands.h"

namespace editor {

CommandRun SetUpComparePicturesCommand(CLI::App& command);

} // namespace editor
