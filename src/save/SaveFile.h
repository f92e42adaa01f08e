#pragma once
// The save file's text and its storage. The text is the record as JSON with
// the members in the record's order, indented by four spaces, one member per
// line, UTF-8 (bytes that are not valid UTF-8 in a text member are written as
// U+FFFD). Whole numbers print as integers; a float prints as the shortest
// decimal that reads back as the same float ("1.0", "0.0", "0.3"), which is
// the same on every run and machine, so the digest over the text is stable.

#include "SaveGameData.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

class SaveFile {
public:
    SaveFile() = delete;

    // Text that is not a save record: not JSON, not an object, or a member of
    // the wrong kind. The message names the member.
    class FormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    [[nodiscard]] static std::string ToText(const SaveGameData& data);
    // Members are matched by name; missing ones keep the record's defaults and
    // unknown ones are ignored. Throws FormatError.
    [[nodiscard]] static SaveGameData FromText(std::string_view text);

    // SHA-256 over the text up to and including the last "HashOfContents" (the
    // whole text when the word is missing or only at its start), as 64
    // lower-case hexadecimal digits.
    [[nodiscard]] static std::string Digest(std::string_view text);

    // Replaces the file's content in one step: the text goes to a temporary file
    // in the same folder, is flushed to the disk and then renamed over the file,
    // so a crash leaves either the old or the new save, never half of one.
    // Returns an error text on failure (the old file is then untouched).
    [[nodiscard]] static std::optional<std::string> WriteAtomically(const std::filesystem::path& path,
                                                      std::string_view text);
    // The whole file, or nothing when it cannot be read.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);
};

} // namespace game
