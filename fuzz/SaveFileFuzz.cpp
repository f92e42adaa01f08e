// The save file exactly as it lies on the disk. Most changed files fail the
// digest and count as edited by hand; the signed target gets past that.

#include "FuzzSupport.h"
#include "SaveFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckSaveFile(fuzz::AsText(data, size));
    return 0;
}
