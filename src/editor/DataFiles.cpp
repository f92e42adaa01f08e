/*
 * Keeps JSON files of the data folder in memory for editing and finds the object in them that sets
 * a component's field. Get reads a file on first use and hands out the cached text, so lookups and
 * edits work on the same copy. After an edit the caller must call MarkChanged, or WriteChanged
 * passes the file over. Locate follows an object path through "objects" and "children" and crosses
 * into template files.
 */
#include "DataFiles.h"

#include "engine/Assets.h"
#include "engine/DataError.h"
#include "engine/Files.h"

namespace editor {

namespace {

using Path = std::vector<engine::DataPathStep>;

// The path is taken by value, so the caller's own stays as it is and several paths can branch from
// it.
Path Then(Path path, engine::DataPathStep step) {
    path.push_back(std::move(step));
    return path;
}

// The decoded text of a JSON string value, or nothing for anything else.
std::optional<std::string> StringAt(const JsonText& json, const Path& path) {
    const std::optional<std::string_view> text = json.ValueText(path);
    // The first character tells a string from other values before the parse, which is needed to
    // decode the escapes.
    if (!text || text->empty() || text->front() != '"') {
        return std::nullopt;
    }
    const auto parsed = engine::DataDocument::TryParse(*text);
    const auto* document = std::get_if<engine::DataDocument>(&parsed);
    if (document == nullptr || !document->Root().IsString()) {
        return std::nullopt;
    }
    return document->Root().String();
}

// A missing or unreadable value counts as 0, so loops over it simply do not run.
std::size_t CountAt(const JsonText& json, const Path& path) {
    const std::optional<std::string_view> text = json.ValueText(path);
    if (!text) {
        return 0;
    }
    const auto parsed = engine::DataDocument::TryParse(*text);
    const auto* document = std::get_if<engine::DataDocument>(&parsed);
    return document != nullptr ? document->Root().Size() : 0;
}

// The result has at least one name: "A/B" gives "A" and "B", and an empty path gives one empty
// name. LocateIn relies on this when it reads the first name.
std::vector<std::string> SplitPath(const std::string& objectPath) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = objectPath.find('/', start);
        names.push_back(objectPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) {
            return names;
        }
        start = slash + 1;
    }
}

} // namespace

JsonText* DataFiles::Get(const std::string& file, std::string& error) {
    // Pointers handed out stay good while more files are loaded, because std::map does not move
    // its elements; LocateIn keeps one across further calls. A file that failed is not stored, so
    // the next call tries it again.
    if (auto found = _files.find(file); found != _files.end()) {
        return &found->second;
    }
    std::string text;
    try {
        text = engine::Assets::ReadText(file);
    } catch (const engine::DataError& e) {
        error = e.what();
        return nullptr;
    }
    auto parsed = JsonText::Parse(std::move(text));
    if (const auto* why = std::get_if<std::string>(&parsed)) {
        error = file + ": " + *why;
        return nullptr;
    }
    return &_files.emplace(file, std::move(std::get<JsonText>(parsed))).first->second;
}

std::string DataFiles::WriteChanged() {
    for (const std::string& file : ChangedFiles()) {
        // A marked file must have come through Get, as `at` throws for a name not in the cache.
        // The first failure ends the loop: files written before it stay written, and all marks
        // remain, so another call writes them again.
        const engine::Result<void> written =
            engine::Files::WriteAtomically(engine::Assets::PathOf(file), _files.at(file).Text());
        if (!written) {
            return file + ": " + written.Error().Message();
        }
    }
    _changed.clear();
    return {};
}

std::vector<std::string> DataFiles::ChangedFiles() const {
    std::vector<std::string> files;
    for (const auto& [file, changed] : _changed) {
        if (changed) {
            files.push_back(file);
        }
    }
    return files;
}

std::string DataFiles::EntryName(const JsonText& json, const Path& entry, std::string& error) {
    // The entry's own name wins over the one its template's first object carries. With neither,
    // the result is empty.
    if (std::optional<std::string> name = StringAt(json, Then(entry, "name"))) {
        return *name;
    }
    if (std::optional<std::string> templateFile = StringAt(json, Then(entry, "template"))) {
        if (const JsonText* other = Get(*templateFile, error)) {
            return StringAt(*other, {std::string("objects"), std::size_t{0}, std::string("name")}).value_or("");
        }
    }
    return {};
}

std::optional<DataFiles::Place> DataFiles::Locate(const std::string& file, const std::string& objectPath,
                                                  const std::string& component, const std::string& field,
                                                  std::string& error) {
    return LocateIn(file, {std::string("objects")}, SplitPath(objectPath), 0, component, field, error, 0);
}

// Looks in the array at `list` for names[at]. Moving to a child raises `at` within the same file;
// entering a template starts again at 0 in the other file and raises `depth`, which therefore
// counts templates, not children.
std::optional<DataFiles::Place> DataFiles::LocateIn(const std::string& file, Path list,
                                                    const std::vector<std::string>& names, std::size_t at,
                                                    const std::string& component, const std::string& field,
                                                    std::string& error, int depth) {
    JsonText* json = Get(file, error);
    if (json == nullptr) {
        return std::nullopt;
    }
    // Ends the search when templates refer to each other in a circle, which would otherwise
    // recurse without end.
    if (depth > 16) {
        error = file + ": templates nest too deeply";
        return std::nullopt;
    }
    const std::size_t count = CountAt(*json, list);
    for (std::size_t i = 0; i < count; ++i) {
        const Path entry = Then(list, i);
        // The first entry with the name decides the outcome, since each path below returns; a
        // later sibling of the same name is not looked at.
        if (EntryName(*json, entry, error) != names[at]) {
            continue;
        }
        if (std::optional<std::string> templateFile = StringAt(*json, Then(entry, "template"))) {
            // The rest of the path lies inside the template; the scene may set
            // the field over it.
            std::string rest;
            for (std::size_t k = at + 1; k < names.size(); ++k) {
                rest += (rest.empty() ? "" : "/") + names[k];
            }
            // Overrides are keyed by the path below the template's root: component Text on
            // Panel/Label gives "Panel/Label:Text", and on the root itself just "Text".
            const std::string key = rest.empty() ? component : rest + ":" + component;
            const Path overrides = Then(Then(entry, "fields"), key);
            // The field itself is checked, because an override that sets other fields of the
            // component leaves this one to the template.
            if (json->ValueText(Then(overrides, field))) {
                return Place{file, overrides};
            }
            JsonText* inner = Get(*templateFile, error);
            if (inner == nullptr) {
                return std::nullopt;
            }
            // The entry may rename the template's root, so the first name is replaced with the one
            // the template file uses; with the scene's name the search there could find nothing.
            std::vector<std::string> innerNames{EntryName(*inner, {std::string("objects"), std::size_t{0}}, error)};
            innerNames.insert(innerNames.end(), names.begin() + static_cast<std::ptrdiff_t>(at) + 1, names.end());
            return LocateIn(*templateFile, {std::string("objects")}, innerNames, 0, component, field, error,
                            depth + 1);
        }
        if (at + 1 < names.size()) {
            return LocateIn(file, Then(entry, "children"), names, at + 1, component, field, error, depth);
        }
        const Path components = Then(entry, "components");
        const std::size_t componentCount = CountAt(*json, components);
        for (std::size_t c = 0; c < componentCount; ++c) {
            // A component without a type compares unequal and is passed over. The field need not
            // be present in the entry returned.
            if (StringAt(*json, Then(Then(components, c), "type")) == component) {
                return Place{file, Then(components, c)};
            }
        }
        error = file + ": object '" + names[at] + "' has no " + component;
        return std::nullopt;
    }
    // An error from reading a template during the name checks is kept, as it may be why the object
    // was not found.
    if (error.empty()) {
        error = file + ": no object '" + names[at] + "'";
    }
    return std::nullopt;
}

} // namespace editor
