#pragma once
// Assets under the data path (bolt-brawl/assets): configuration assets (JSON
// files with a "type" and the type's fields), object templates, and media
// (sprites, sounds, fonts) read by loaders that engine modules register.
// Loaded assets live until Assets::Clear() (the end of the run or a test).

#include "TypeInfo.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataDocument;
class SceneObject;
template <class T>
class TypeBuilder;

class Asset {
public:
    using Super = void;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }
    virtual ~Asset() = default;

    // Path relative to the data path, with '/' separators.
    const std::string& Path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }

    // Called once its fields have been read and its references resolved.
    virtual void OnLoaded() {}

private:
    template <class T>
    friend class TypeBuilder;
    static void Describe(TypeBuilder<Asset>& type);

    std::string _path;
};

// A handle to a loaded asset; assets outlive every scene, so a pointer is safe.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(T* asset) : _asset(asset) {}
    T* Get() const { return _asset; }
    T* operator->() const { return _asset; }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    const std::string& Path() const {
        static const std::string empty;
        return _asset ? _asset->Path() : empty;
    }
    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a._asset == b._asset; }

private:
    T* _asset = nullptr;
};

namespace Assets {

void SetRoot(std::filesystem::path root);
const std::filesystem::path& Root();
// The data path found next to the executable or in the source tree.
std::filesystem::path FindDefaultRoot();
std::filesystem::path PathOf(std::string_view relative);
bool Exists(std::string_view relative);
// Whole file as text; throws DataError naming the file when it cannot be read.
[[nodiscard]] std::string ReadText(std::string_view relative);
// A data file parsed; throws DataError naming the file and where in it the
// fault lies.
[[nodiscard]] DataDocument ReadDocument(std::string_view relative);

using Loader = std::function<std::unique_ptr<Asset>(const std::string& relativePath)>;
// A loader for media assets of `type` (and types derived from it).
void RegisterLoader(const TypeInfo& type, Loader loader);

// Loads (once) the asset at `relative`. JSON files are configuration assets of
// the type named inside; other files go to the loader registered for the
// requested type. Throws DataError when it cannot.
Asset* Load(const TypeInfo& type, std::string_view relative);
template <class T>
T* Load(std::string_view relative) {
    return static_cast<T*>(Load(T::StaticType(), relative));
}

// Every configuration asset of `type` (or derived) in resources/, in path order.
std::vector<Asset*> LoadAll(const TypeInfo& type);
template <class T>
std::vector<T*> LoadAll() {
    std::vector<T*> out;
    for (Asset* a : LoadAll(T::StaticType())) {
        out.push_back(static_cast<T*>(a));
    }
    return out;
}

// The root object of a template file (dormant: it never runs, it is copied).
SceneObject* LoadTemplate(std::string_view relative);

// Forgets every loaded asset and template.
void Clear();

} // namespace Assets

} // namespace engine
