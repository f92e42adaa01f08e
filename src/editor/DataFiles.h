#pragma once
// The data folder as the rewriting tools see it: files read once as JSON
// text, edited in place and written back atomically, and the place in them
// where a loaded object's component field is written.

#include "JsonText.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace editor {

class DataFiles {
public:
    // The file (relative to the data folder) as text; null with `error` set
    // when it cannot be read or scanned.
    JsonText* Get(const std::string& file, std::string& error);
    void MarkChanged(const std::string& file) { _changed[file] = true; }
    // Writes every changed file (temporary file and rename). Empty on
    // success, otherwise what failed.
    std::string WriteChanged();
    std::vector<std::string> ChangedFiles() const;

    // Where a component field of the object at `objectPath` in a scene file
    // is set: in the scene itself, or for an object made from a template in
    // the template, unless the scene sets that field over the template.
    struct Place {
        std::string file;
        // The JSON object (a component entry or a "fields" override) that holds the field.
        std::vector<engine::DataPathStep> object;
    };
    std::optional<Place> Locate(const std::string& file, const std::string& objectPath, const std::string& component,
                                const std::string& field, std::string& error);

private:
    std::optional<Place> LocateIn(const std::string& file, std::vector<engine::DataPathStep> list,
                                  const std::vector<std::string>& names, std::size_t at, const std::string& component,
                                  const std::string& field, std::string& error, int depth);
    // The name an object entry goes by: its own, or its template's root's.
    std::string EntryName(const JsonText& json, const std::vector<engine::DataPathStep>& entry, std::string& error);

    std::map<std::string, JsonText> _files;
    std::map<std::string, bool> _changed;
};

} // namespace editor
