#pragma once
// A TrueType font file under the data path (Assets::Load<Font>("fonts/X.ttf")).
// The file is mapped once; faces of each pixel size are opened from it as
// texts ask for them. Bold text uses the bold face file: the one named in an
// optional "<file>.json" beside the font ({"bold": "fonts/X-Bold.ttf"}), else
// "X-Bold.ttf" in the same folder. Only when neither exists is the regular
// face emboldened by the font library, which draws heavier strokes without
// widening the letters.
//
// A font may also be a description, "fonts/X.font" (JSON): {"files": [...], "bold":
// [...]}, lists of files tried in order (absolute paths or data paths), so a
// face that comes with the system can be used where it is installed and a
// shipped face otherwise.

#include "engine/Assets.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <cstddef>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

class Font : public Asset {
    ENGINE_TYPE(Font, Asset)
public:
    ~Font() override;

    // A face at `pixelSize` (at least 1); null when the file is no font.
    TTF_Font* Face(int pixelSize, bool bold) const;
    bool HasBoldFace() const { return !_boldData.empty(); }

    // Reads a font from a file on disk (the loader and the default font);
    // null when the file cannot be read.
    static std::unique_ptr<Font> FromFile(const std::string& path, const std::string& boldPath);
    // DejaVu Sans from the data path's fonts/ folder, else the game's own
    // assets, else the system's copy. Null when none can be read (logged once).
    static Font* Default();

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    // A font file mapped read-only: only the parts the font library reads
    // (the tables and the glyphs drawn) are loaded, and they are pages of the
    // file that the system can drop and read again, not a copy of ours.
    struct FileBytes {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        bool empty() const { return size == 0; }
    };
    static bool Map(const std::string& path, FileBytes& out);
    static void Unmap(FileBytes& bytes);
    FileBytes _regularData;
    FileBytes _boldData;
    mutable std::map<std::pair<int, bool>, TTF_Font*> _faces;
};

// Registers the loader for .ttf and .otf files and font descriptions.
void RegisterFontLoader();

} // namespace engine::ui
