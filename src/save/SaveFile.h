#pragma once
// The save file's text and its storage. The text is the record as JSON with
// the members in the record's order, indented by four spaces, one member per
// line, UTF-8 (bytes that are not valid UTF-8 in a text member are written as
// U+FFFD). Whole numbers print as integers; a float prints as its shortest
// decimal that reads back as the same float ("1.0", "0.0", "0.3"), which is
// the same on every run and machine, so the digest over the text is stable.
//
// Values that no game writes are mended as they are read and before they are
// written: a number beyond its member's range is pulled into it (volumes to 0
// … 1, whole numbers to their type), an answer or an index that means nothing
// takes the member's default, and the score list keeps its ten newest. So a
// save the game wrote always loads back as the record it came from.

#include "SaveGameData.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

class SaveFile {
public:
    SaveFile() = delete;

    // A real save is a few kilobytes; a file beyond this is not one of ours.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;

    // Text that is not a save record: not JSON, not an object, or a member of
    // the wrong kind. The message names the member.
    class FormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The record's text into `out`, which keeps its capacity: once `out` has
    // held a save, writing the next one allocates nothing.
    static void WriteText(const SaveGameData& data, std::string& out);
    [[nodiscard]] static std::string ToText(const SaveGameData& data);
    // Members are matched by name; missing ones keep the record's defaults and
    // unknown ones are kept for writing back. Throws FormatError.
    [[nodiscard]] static SaveGameData FromText(std::string_view text);
    // Pulls values no game writes back into their members' ranges (see above).
    static void Mend(SaveGameData& data);

    // SHA-256 over the text up to and including the last "HashOfContents" (the
    // whole text when the word is missing or only at its start), as 64
    // lower-case hexadecimal digits.
    using DigestText = std::array<char, 64>;
    [[nodiscard]] static DigestText DigestOf(std::string_view text);
    [[nodiscard]] static std::string Digest(std::string_view text);
    // Where the value of the last "HashOfContents" member lies in a text
    // written by WriteText: its offset and length, between the quotes.
    [[nodiscard]] static std::optional<std::pair<std::size_t, std::size_t>> DigestValueAt(std::string_view text);

    // Replaces the file's content in one step: the text goes to a temporary file
    // in the same folder ("GameData.dat.XXXXXX"), is flushed to the disk and then
    // renamed over the file, and the folder is flushed, so a crash leaves either
    // the old or the new save, never half of one. Returns an error text on
    // failure (the old file is then untouched).
    [[nodiscard]] static std::optional<std::string> WriteAtomically(const std::filesystem::path& path,
                                                      std::string_view text);
    // Removes the temporary files of `path` that a killed write left behind.
    // Called while this game's writer is idle; another game writing to the same
    // folder at that moment would lose that one save, and its next one goes
    // through. Returns how many went.
    static int RemoveStaleTemporaries(const std::filesystem::path& path);
    // The whole file, or nothing when it cannot be read or is larger than kMaxBytes.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);
};

} // namespace game
