#pragma once
// A TrueType font file under the data path (Assets::Load<Font>("fonts/X.ttf")).
// The file is read once; faces of each pixel size are opened from memory as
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

private:
    std::vector<unsigned char> _regularData;
    std::vector<unsigned char> _boldData;
    mutable std::map<std::pair<int, bool>, TTF_Font*> _faces;
};

// Registers the loader for .ttf and .otf files and font descriptions.
void RegisterFontLoader();

} // namespace engine::ui
