/*
 * Loads font files and opens faces of the sizes that texts ask for. The loader set up by
 * RegisterFontLoader takes either a .font description or a plain font file with the bold file
 * found by BoldPathFor; both ways end in Font::FromFile, which maps the files into memory. Face
 * opens a face from the mapping on demand and keeps it until the Font is destroyed. The loader
 * reports bad data by throwing DataError, while FromFile, Face and Default return null.
 */
#include "Font.h"

#include "engine/Log.h"
#include "engine/Reflect.h"

#include <SDL_ttf.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

namespace engine::ui {

void Font::Describe(TypeBuilder<Font>&) {}
ENGINE_DEFINE_TYPE(Font)

namespace {

// Starts the library at the first need and only when it is not running, so repeated calls do not
// add to its start count.
bool EnsureFontLibrary() {
    if (TTF_WasInit() > 0) {
        return true;
    }
    if (TTF_Init() != 0) {
        Log::Error(std::string("text: cannot start the font library: ") + TTF_GetError());
        return false;
    }
    return true;
}

// "fonts/X.ttf" -> "fonts/X-Bold.ttf"
std::filesystem::path BoldNeighbour(const std::filesystem::path& regular) {
    return regular.parent_path() / (regular.stem().string() + "-Bold" + regular.extension().string());
}

// The bold file for a plain font file: the one named in the sidecar, else the neighbour with -Bold
// in its name, else an empty string. A sidecar without a "bold" entry falls through to the
// neighbour.
std::string BoldPathFor(const std::string& relative) {
    const std::string sidecar = relative + ".json";
    if (Assets::Exists(sidecar)) {
        const DataDocument file = Assets::ReadDocument(sidecar);
        const DataNode settings = file.Root();
        if (!settings.IsObject()) {
            throw DataError(sidecar, "", "",
                            "font settings are an object like {\"bold\": \"fonts/X-Bold.ttf\"}");
        }
        // Checks every entry before any is used, so a misspelt key stops the load with an error
        // and is not silently ignored.
        for (const auto& [key, value] : settings.Members()) {
            if (key != "bold") {
                throw DataError(sidecar, "", std::string(key), "unknown font setting");
            }
            if (!value.IsString() || !Assets::Exists(value.String())) {
                throw DataError(sidecar, "", std::string(key), "expected the path of a font file in the data folder");
            }
        }
        if (const DataNode bold = settings.Member("bold"); bold.IsString()) {
            return Assets::PathOf(bold.String()).string();
        }
    }
    const std::filesystem::path neighbour = BoldNeighbour(Assets::PathOf(relative));
    // With an error code, a path that cannot be looked at counts as no file and does not throw.
    std::error_code error;
    return std::filesystem::is_regular_file(neighbour, error) ? neighbour.string() : std::string();
}

// The first of `paths` that is a file: absolute paths as they stand, others
// inside the data folder. Empty when none is.
std::string FirstExisting(const DataNode& paths, const std::string& description, const char* key) {
    if (!paths.IsArray() || paths.Empty()) {
        throw DataError(description, "", key, "expected a list of font files to try in order");
    }
    // Stops at the first file found, so entries after it are not checked.
    for (const DataNode entry : paths) {
        if (!entry.IsString()) {
            throw DataError(description, "", key, "expected the path of a font file");
        }
        const std::filesystem::path path(entry.String());
        const std::filesystem::path file = path.is_absolute() ? path : Assets::PathOf(path.string());
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            return file.string();
        }
    }
    return {};
}

// A font description ("fonts/X.font", JSON): {"files": [...], "bold": [...]}, each a
// list tried in order, so a face installed with the system can come first and
// one shipped with the game stand in when it is missing. Bold texts use the
// first "bold" file, or the regular one when the list is absent.
std::unique_ptr<Font> FromDescription(const std::string& relative) {
    const DataDocument file = Assets::ReadDocument(relative);
    const DataNode settings = file.Root();
    if (!settings.IsObject()) {
        throw DataError(relative, "", "", "a font description is an object like {\"files\": [\"fonts/X.ttf\"]}");
    }
    for (const auto& [key, value] : settings.Members()) {
        if (key != "files" && key != "bold") {
            throw DataError(relative, "", std::string(key), "unknown font setting");
        }
    }
    const std::string regular = FirstExisting(settings.Member("files"), relative, "files");
    if (regular.empty()) {
        throw DataError(relative, "", "files", "none of the font files is there");
    }
    // Without a usable bold file the regular path is passed for both. The file is then mapped
    // twice, and Face draws bold texts from it as it is, without the library's bold style.
    std::string bold = regular;
    if (settings.Has("bold")) {
        bold = FirstExisting(settings.Member("bold"), relative, "bold");
        if (bold.empty()) {
            bold = regular;
        }
    }
    std::unique_ptr<Font> font = Font::FromFile(regular, bold);
    if (!font) {
        throw DataError(relative, "", "files", "cannot read the font file " + regular);
    }
    return font;
}

} // namespace

// The faces are closed before the files are unmapped, because they read from that memory. Null
// entries are faces that could not be opened.
Font::~Font() {
    for (auto& [key, face] : _faces) {
        if (face != nullptr) {
            TTF_CloseFont(face);
        }
    }
    Unmap(_regularData);
    Unmap(_boldData);
}

// Maps a whole regular file read-only; on failure returns false and leaves out as it was. Empty
// files are refused, since a mapping of length 0 is an error. The mapping stays valid after the
// descriptor is closed.
bool Font::Map(const std::string& path, FileBytes& out) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    struct stat info {};
    void* bytes = MAP_FAILED;
    // The font library takes sizes as int.
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size <= std::numeric_limits<int>::max()) {
        bytes = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, file, 0);
    }
    ::close(file);
    if (bytes == MAP_FAILED) {
        return false;
    }
    out.data = static_cast<const unsigned char*>(bytes);
    out.size = static_cast<std::size_t>(info.st_size);
    return true;
}

// Clears the record as well, so a second call does nothing.
void Font::Unmap(FileBytes& bytes) {
    if (bytes.data != nullptr) {
        ::munmap(const_cast<unsigned char*>(bytes.data), bytes.size);
    }
    bytes = {};
}

std::unique_ptr<Font> Font::FromFile(const std::string& path, const std::string& boldPath) {
    auto font = std::make_unique<Font>();
    if (!Map(path, font->_regularData)) {
        return nullptr;
    }
    // A bold file that cannot be mapped is no failure: _boldData stays empty and Face emboldens
    // the regular file.
    if (!boldPath.empty()) {
        Map(boldPath, font->_boldData);
    }
    return font;
}

// The face returned belongs to the font and must not be closed by the caller. Sizes below 1 are
// raised first, so 0 and -3 share the entry for size 1.
TTF_Font* Font::Face(int pixelSize, bool bold) const {
    pixelSize = std::max(1, pixelSize);
    const auto key = std::make_pair(pixelSize, bold);
    if (const auto it = _faces.find(key); it != _faces.end()) {
        return it->second;
    }
    TTF_Font* face = nullptr;
    if (EnsureFontLibrary()) {
        const bool boldFile = bold && !_boldData.empty();
        const auto& data = boldFile ? _boldData : _regularData;
        // The library reads straight from the mapped bytes without a copy, so they must outlive
        // the face. The 1 in the open call hands the stream over to the library, which frees it.
        SDL_RWops* memory = SDL_RWFromConstMem(data.data, static_cast<int>(data.size));
        face = memory != nullptr ? TTF_OpenFontRW(memory, 1, pixelSize) : nullptr;
        if (face == nullptr) {
            Log::Error("text: cannot open the font " + Path() + ": " + TTF_GetError());
        } else if (bold && !boldFile) {
            // The style is set on the face itself; as bold is part of the key, the regular face of
            // the same size is not affected.
            TTF_SetFontStyle(face, TTF_STYLE_BOLD);
        }
    }
    // Failures are stored as null too, so a broken font is tried and logged once for each size and
    // weight, not at every draw.
    _faces.emplace(key, face);
    return face;
}

Font* Font::Default() {
    static std::unique_ptr<Font> font;
    static bool searched = false;
    if (searched) {
        return font.get();
    }
    // Set before the search, so a failed one is not repeated: later calls return null without
    // logging again.
    searched = true;
    std::vector<std::filesystem::path> folders{Assets::PathOf("fonts")};
#ifdef ENGINE_SOURCE_ASSETS
    folders.emplace_back(std::filesystem::path(ENGINE_SOURCE_ASSETS) / "fonts");
#endif
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    for (const auto& folder : folders) {
        const std::filesystem::path regular = folder / "DejaVuSans.ttf";
        font = FromFile(regular.string(), BoldNeighbour(regular).string());
        if (font) {
            // This font does not come through the asset loader, so its path is set here. It is the
            // same whichever folder the file was found in.
            font->SetPath("fonts/DejaVuSans.ttf");
            return font.get();
        }
    }
    Log::Error("text: no default font (fonts/DejaVuSans.ttf); texts without a font are not drawn");
    return nullptr;
}

void RegisterFontLoader() {
    Assets::RegisterLoader(Font::StaticType(), [](const std::string& relative) -> std::unique_ptr<Asset> {
        const std::filesystem::path path(relative);
        const std::string extension = path.extension().string();
        if (extension == ".font") {
            return FromDescription(relative);
        }
        // Only all-lower and all-upper case pass: .ttf and .TTF are taken, .Ttf is refused.
        if (extension != ".ttf" && extension != ".otf" && extension != ".TTF" && extension != ".OTF") {
            throw DataError(relative, "", "", "fonts are .ttf or .otf files, or a .font description");
        }
        std::unique_ptr<Font> font = Font::FromFile(Assets::PathOf(relative).string(), BoldPathFor(relative));
        if (!font) {
            throw DataError(relative, "", "",
                            "cannot read the font file (looked in " + Assets::Root().string() + ")");
        }
        return font;
    });
}

} // namespace engine::ui
