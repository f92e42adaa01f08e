#pragma once
// Builds objects from scene and template files, and deep-copies objects.
// Everything built here is dormant (in no scene) until the caller makes it live.
//
// File format (scenes/<Name>.json and templates/*.json):
//   { "objects": [ object, ... ] }            a template holds exactly one
//   object:
//   { "name": "Bot", "id": "bot", "tag": "Enemy Bot", "layer": 8, "active": true,
//     "position": [x, y, z], "rotation": degrees | [x, y, z], "scale": [x, y, z],
//     "rect": { "anchorMin": [..], "anchorMax": [..], "pivot": [..],
//               "anchoredPosition": [..], "sizeDelta": [..] },
//     "components": [ { "type": "EnemyBot", "enabled": true, <fields> }, ... ],
//     "children": [ object, ... ] }
//   or an instance of a template with changes:
//   { "template": "templates/Bot.json", "name": ..., <transform keys>,
//     "fields": { "EnemyBot": { <fields> }, "Body/Socket:Weapon": { <fields> } },
//     "components": [...], "children": [...] }
// References to objects: "Root/Child" (from a root object of the same file),
// "#id", null, or {"template": "templates/X.json"}.

#include "engine/Data.h"
#include "engine/SceneObject.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class CloneContext;
class Component;
class Scene;
class Transform;

class SceneBuilder {
public:
    static std::vector<SceneObject*> BuildScene(const std::string& name);
    static std::vector<SceneObject*> BuildDocument(const DataNode& document, const std::string& file);
    static SceneObject* BuildTemplate(const std::string& path);
    // A dormant deep copy with internal references re-pointed into the copy.
    static SceneObject* Clone(const SceneObject& original);
    static void NotifyLoaded(Scene& scene);
    static int AddLoadedListener(std::function<void(Scene&)> listener);
    // Reads and parses a scene or template; a fault names the object it is in.
    static DataDocument ParseFile(const std::string& relativePath);

private:
    struct Build;
    static SceneObject* NewDormant(std::string name, Transform* parent, TransformKind kind);
    static SceneObject* CopyTree(const SceneObject& source, Transform* parent, CloneContext& context,
                                 std::vector<std::pair<const Component*, Component*>>& pairs,
                                 SceneObject* (*make)(std::string, Transform*, TransformKind));
};

} // namespace engine
