// The save file with its digest put right before it is loaded, so changed
// members reach the record and a save of it instead of stopping at the
// hand-edit check. The digest covers the text up to the last "HashOfContents";
// the text of the value after that word is replaced by the digest.

#include "FuzzSupport.h"
#include "SaveFileCheck.h"

#include "save/SaveFile.h"

#include <string>

namespace {

std::string Signed(std::string text) {
    const std::string_view key = "HashOfContents";
    const auto at = text.rfind(key);
    if (at == std::string::npos || at == 0) {
        return text;
    }
    const auto colon = text.find(':', at + key.size());
    const auto open = colon == std::string::npos ? colon : text.find('"', colon);
    const auto close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close == std::string::npos) {
        return text;
    }
    const std::string digest = game::SaveFile::Digest(text);
    text.replace(open + 1, close - open - 1, digest);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckSaveFile(Signed(std::string(fuzz::AsText(data, size))));
    return 0;
}
