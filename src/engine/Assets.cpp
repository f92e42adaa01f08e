/*
 * Finds the data folder and loads from it, keeping assets and templates in one process-wide Store
 * under their normalised paths. Load answers from that cache; otherwise it sends .json files to
 * LoadConfiguration and others to a loader registered for the type. LoadAll scans the resources
 * folder for type names and loads the matches through Load. LoadTemplate has SceneBuilder build an
 * object tree and builds it again if the world has freed it. Failures to read or match data are
 * thrown as DataError. The Store owns the assets, so pointers handed out die with Clear.
 */
#include "Assets.h"

#include "Data.h"
#include "DataError.h"
#include "Files.h"
#include "Handle.h"
#include "Log.h"
#include "Reflect.h"
#include "engine/internal/SceneBuilder.h"
#include "engine/internal/World.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

namespace engine {

const TypeInfo& Asset::StaticType() {
    static const TypeInfo& info = TypeBuilder<Asset>::Build("Asset");
    return info;
}
void Asset::Describe(TypeBuilder<Asset>&) {}

namespace Assets {

namespace {
struct Store {
    std::filesystem::path root;
    std::map<std::string, std::unique_ptr<Asset>> assets; // by path
    std::map<std::string, Ref<SceneObject>> templates; // handles: the world may have freed them
    std::set<std::string> loadingTemplates;
    std::vector<std::pair<const TypeInfo*, Loader>> loaders;
    std::map<std::string, std::string> resourceTypes; // resources/ path -> its "type"
    bool resourcesScanned = false;
};

Store& GetStore() {
    static Store store;
    return store;
}

// Gives different spellings of a path one cache key: ".\config\a.json" and "config/a.json" both
// become "config/a.json".
std::string Normalise(std::string_view relative) {
    std::string path(relative);
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.rfind("./", 0) == 0) {
        path.erase(0, 2);
    }
    return path;
}

// Keeps data paths inside the data folder.
void CheckInside(const std::string& path) {
    const std::filesystem::path p(path);
    // Two dots are refused anywhere in the path, even inside a name such as "a..b.json".
    if (p.is_absolute() || path.find("..") != std::string::npos) {
        throw DataError(path, "", "", "asset paths are relative to the data folder and stay inside it");
    }
}
} // namespace

// Forgets the scan of the resources folder, so LoadAll reads the new one. Assets and templates
// already cached stay until Clear.
void SetRoot(std::filesystem::path root) {
    Store& store = GetStore();
    store.root = std::move(root);
    store.resourcesScanned = false;
    store.resourceTypes.clear();
}

const std::filesystem::path& Root() {
    Store& store = GetStore();
    // The default is looked up on first use and then kept, so SetRoot must come before the first
    // load to have effect on it.
    if (store.root.empty()) {
        store.root = FindDefaultRoot();
    }
    return store.root;
}

std::filesystem::path FindDefaultRoot() {
    // Next to the installed executable first, then the source tree it was built from.
    std::error_code error;
    // On Linux this link names the running executable, so the search does not depend on the
    // working directory.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const auto& candidate : {exe.parent_path() / "assets", exe.parent_path() / "../bolt-brawl/assets",
                                      exe.parent_path() / "../share/bolt-brawl/assets"}) {
            if (std::filesystem::is_directory(candidate, error)) {
                // The first folder that exists wins, with its ".." steps resolved: for /usr/bin/x
                // the third candidate becomes /usr/share/bolt-brawl/assets.
                return std::filesystem::weakly_canonical(candidate, error);
            }
        }
    }
#ifdef ENGINE_SOURCE_ASSETS
    return ENGINE_SOURCE_ASSETS;
#else
    return "bolt-brawl/assets";
#endif
}

std::filesystem::path PathOf(std::string_view relative) { return Root() / Normalise(relative); }

bool Exists(std::string_view relative) {
    std::error_code error;
    return std::filesystem::is_regular_file(PathOf(relative), error);
}

std::string ReadText(std::string_view relative) {
    const std::string path = Normalise(relative);
    CheckInside(path);
    Result<std::string> text = Files::Read(Root() / path);
    if (!text) {
        throw DataError(path, "", "", "cannot read the file (looked in " + Root().string() + "; " +
                                          text.Error().reason + ")");
    }
    return std::move(text).Value();
}

DataDocument ReadDocument(std::string_view relative) {
    const std::string path = Normalise(relative);
    return DataDocument::Parse(ReadText(path), path);
}

void RegisterLoader(const TypeInfo& type, Loader loader) {
    auto& loaders = GetStore().loaders;
    // Each type has one loader at most: registering again replaces the earlier one. Types are
    // compared by address.
    std::erase_if(loaders, [&](const auto& entry) { return entry.first == &type; });
    loaders.emplace_back(&type, std::move(loader));
}

// Builds the asset from the type named in the file, which may be derived from the requested one.
// The code relies on Fail not returning, since the type pointer is used right after the check for
// null.
static Asset* LoadConfiguration(const TypeInfo& requested, const std::string& path) {
    const DataDocument file = ReadDocument(path);
    const DataNode document = file.Root();
    ReadContext context;
    context.file = path;
    if (!document.IsObject() || !document.Member("type").IsString()) {
        context.Fail("a configuration asset needs a \"type\"");
    }
    const std::string typeName = document.Member("type").String();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (type == nullptr || !type->IsAsset()) {
        context.fieldPath = {"type"};
        context.Fail("unknown asset type '" + typeName + "'");
    }
    if (!type->IsA(requested)) {
        context.fieldPath = {"type"};
        context.Fail("expected a " + requested.Name() + ", the file holds a " + typeName);
    }
    std::unique_ptr<Asset> asset = type->CreateAsset();
    asset->SetPath(path);
    // A configuration asset belongs to no scene, so a reference to a scene object resolves to null
    // here.
    context.resolveObject = [](const std::string&) -> SceneObject* { return nullptr; };
    context.fieldPath = {};
    detail::ReadFields(*type, asset.get(), document, context, {"type"});
    // Fixups wait until the fields have been read, and OnLoaded comes after both.
    context.RunFixups();
    asset->OnLoaded();
    Store& store = GetStore();
    Asset* raw = asset.get();
    // Stored only once every step has succeeded. If one throws, the unique_ptr frees the asset,
    // and the next Load reads the file afresh.
    store.assets[path] = std::move(asset);
    return raw;
}

Asset* Load(const TypeInfo& type, std::string_view relative) {
    const std::string path = Normalise(relative);
    CheckInside(path);
    Store& store = GetStore();
    if (const auto it = store.assets.find(path); it != store.assets.end()) {
        // A cached asset is checked by its real type, so one first loaded as a base type can later
        // be asked for as the derived type it is.
        if (!it->second->Type().IsA(type)) {
            throw DataError(path, "", "", "is a " + it->second->Type().Name() + ", not a " + type.Name());
        }
        return it->second.get();
    }
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) {
        return LoadConfiguration(type, path);
    }
    // Goes from the requested type up through its bases, so the nearest loader wins: one for the
    // type itself comes before one for its base.
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base()) {
        for (const auto& [loaderType, loader] : store.loaders) {
            if (loaderType != t) {
                continue;
            }
            if (!Exists(path)) {
                throw DataError(path, "", "", "no such file (looked in " + Root().string() + ")");
            }
            std::unique_ptr<Asset> asset = loader(path);
            if (!asset) {
                throw DataError(path, "", "", "cannot load this file as a " + type.Name());
            }
            asset->SetPath(path);
            Asset* raw = asset.get();
            store.assets[path] = std::move(asset);
            return raw;
        }
    }
    throw DataError(path, "", "", "no loader for assets of type " + type.Name());
}

std::vector<Asset*> LoadAll(const TypeInfo& type) {
    Store& store = GetStore();
    if (!store.resourcesScanned) {
        // Set before the scan, so a folder that is missing or fails is not tried again until
        // SetRoot or Clear.
        store.resourcesScanned = true;
        std::error_code error;
        const std::filesystem::path folder = Root() / "resources";
        if (std::filesystem::is_directory(folder, error)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
                if (!entry.is_regular_file() || entry.path().extension() != ".json") {
                    continue;
                }
                const std::string relative = std::filesystem::relative(entry.path(), Root()).generic_string();
                try {
                    const DataDocument document = ReadDocument(relative);
                    if (const DataNode type = document.Root().Member("type"); type.IsString()) {
                        // Only the type name is kept; the asset itself is loaded when a matching
                        // type is asked for.
                        store.resourceTypes[relative] = type.String();
                    }
                } catch (const DataError& e) {
                    // An unreadable file is logged and left out, so it does not stop the scan of
                    // the others.
                    Log::Error(e.what());
                }
            }
        }
    }
    std::vector<Asset*> out;
    // The map is sorted by path, so the results come in the same order whatever order the file
    // system lists them in.
    for (const auto& [path, typeName] : store.resourceTypes) {
        const TypeInfo* t = TypeRegistry::Find(typeName);
        if (t != nullptr && t->IsA(type)) {
            // Unlike in the scan, an error here is not caught: one matching file with bad fields
            // ends the whole call with a DataError.
            out.push_back(Load(type, path));
        }
    }
    return out;
}

SceneObject* LoadTemplate(std::string_view relative) {
    const std::string path = Normalise(relative);
    CheckInside(path);
    Store& store = GetStore();
    if (const auto it = store.templates.find(path); it != store.templates.end()) {
        if (SceneObject* root = it->second.Get()) {
            return root;
        }
        store.templates.erase(it); // the world was reset under it: build again
    }
    // Holds the paths being built right now. If A contains B and B contains A, the second request
    // for A fails to insert and is reported instead of recursing without end.
    if (!store.loadingTemplates.insert(path).second) {
        throw DataError(path, "", "", "the template contains itself");
    }
    SceneObject* root = nullptr;
    try {
        root = SceneBuilder::BuildTemplate(path);
    } catch (...) {
        // Without this, a later attempt after a failed build would be reported as a template that
        // contains itself.
        store.loadingTemplates.erase(path);
        throw;
    }
    store.loadingTemplates.erase(path);
    store.templates[path] = root;
    return root;
}

// Empties the caches but keeps the root and the registered loaders, so loading can go on
// afterwards.
void Clear() {
    Store& store = GetStore();
    for (auto& [path, root] : store.templates) {
        if (SceneObject* object = root.Get()) {
            // The handles do not own their objects, so dropping them would leave the templates in
            // the world. They are destroyed before the assets they may use.
            World::Get().DestroyNow(*object);
        }
    }
    store.templates.clear();
    store.assets.clear();
    store.resourceTypes.clear();
    store.resourcesScanned = false;
}

} // namespace Assets

} // namespace engine
