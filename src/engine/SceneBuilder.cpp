#include "SceneBuilder.h"

#include "Log.h"
#include "RectTransform.h"
#include "Scene.h"
#include "Transform.h"
#include "World.h"

#include <map>

namespace engine {

struct SceneBuilder::Build {
    ReadContext context;
    std::vector<SceneObject*> roots;
    std::map<std::string, SceneObject*> ids;

    SceneObject* Resolve(const std::string& reference) const {
        if (!reference.empty() && reference[0] == '#') {
            const auto it = ids.find(reference.substr(1));
            return it == ids.end() ? nullptr : it->second;
        }
        const auto slash = reference.find('/');
        const std::string rootName = reference.substr(0, slash);
        for (SceneObject* root : roots) {
            if (root->Name() != rootName) {
                continue;
            }
            if (slash == std::string::npos) {
                return root;
            }
            if (Transform* t = root->GetTransform().Find(reference.substr(slash + 1))) {
                return &t->Object();
            }
        }
        return nullptr;
    }

    SceneObject* Object(const Json& json, Transform* parent);
    void ApplyCommon(const Json& json, SceneObject& object);
    void AddComponents(const Json& list, SceneObject& object);
    void AddChildren(const Json& list, SceneObject& object);
};

SceneObject* SceneBuilder::NewDormant(std::string name, Transform* parent, TransformKind kind) {
    return SceneObject::CreateDormant(std::move(name), parent, kind);
}

static const char* const kObjectKeys[] = {"name",  "id",       "tag",        "layer",    "active", "position",
                                          "rotation", "scale", "rect",       "components", "children", "template",
                                          "fields"};

void SceneBuilder::Build::ApplyCommon(const Json& json, SceneObject& object) {
    ReadContext& c = context;
    c.objectPath = json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>() : object.Path();
    if (Transform* parent = object.GetTransform().Parent()) {
        c.objectPath = parent->Object().Path() + "/" + c.objectPath;
    }
    for (const auto& [key, value] : json.items()) {
        if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys), [&](const char* k) { return key == k; }) ==
            std::end(kObjectKeys)) {
            c.fieldPath = {key};
            c.Fail("unknown member of an object");
        }
    }
    c.fieldPath.clear();
    if (json.contains("name")) {
        c.fieldPath = {"name"};
        FieldTraits<std::string>::Read(json["name"], object._name, c);
    }
    c.objectPath = object.Path();
    if (json.contains("tag")) {
        c.fieldPath = {"tag"};
        FieldTraits<std::string>::Read(json["tag"], object._tag, c);
    }
    if (json.contains("layer")) {
        c.fieldPath = {"layer"};
        FieldTraits<int>::Read(json["layer"], object._layer, c);
        if (object._layer < 0 || object._layer > 31) {
            c.Fail("a layer is 0 to 31");
        }
    }
    if (json.contains("active")) {
        c.fieldPath = {"active"};
        FieldTraits<bool>::Read(json["active"], object._activeSelf, c);
    }
    Transform& t = object.GetTransform();
    if (json.contains("rect")) {
        c.fieldPath = {"rect"};
        RectTransform* rect = object.GetRectTransform();
        if (rect == nullptr) {
            c.Fail("\"rect\" needs a UI object (give it in the template's root)");
        }
        const Json& r = json["rect"];
        if (!r.is_object()) {
            c.Fail("expected an object");
        }
        for (const auto& [key, value] : r.items()) {
            Vector2 v;
            c.fieldPath = {"rect", key};
            FieldTraits<Vector2>::Read(value, v, c);
            if (key == "anchorMin") {
                rect->_anchorMin = v;
            } else if (key == "anchorMax") {
                rect->_anchorMax = v;
            } else if (key == "pivot") {
                rect->_pivot = v;
            } else if (key == "anchoredPosition") {
                rect->_anchoredPosition = v;
            } else if (key == "sizeDelta") {
                rect->_sizeDelta = v;
            } else {
                c.Fail("unknown member of \"rect\"");
            }
        }
        t.MarkMoved();
    }
    if (json.contains("position")) {
        c.fieldPath = {"position"};
        Vector3 p;
        FieldTraits<Vector3>::Read(json["position"], p, c);
        t.SetLocalPosition(p);
    }
    if (json.contains("rotation")) {
        c.fieldPath = {"rotation"};
        Quaternion q;
        FieldTraits<Quaternion>::Read(json["rotation"], q, c);
        t.SetLocalRotation(q);
    }
    if (json.contains("scale")) {
        c.fieldPath = {"scale"};
        Vector3 s;
        const Json& value = json["scale"];
        if (value.is_number()) {
            const float k = value.get<float>();
            s = {k, k, k};
        } else {
            FieldTraits<Vector3>::Read(value, s, c);
            if (value.is_array() && value.size() == 2) {
                s.z = 1.0f;
            }
        }
        t.SetLocalScale(s);
    }
    if (json.contains("id")) {
        c.fieldPath = {"id"};
        std::string id;
        FieldTraits<std::string>::Read(json["id"], id, c);
        if (!ids.emplace(id, &object).second) {
            c.Fail("the id '" + id + "' is used twice");
        }
    }
    c.fieldPath.clear();
}

void SceneBuilder::Build::AddComponents(const Json& list, SceneObject& object) {
    ReadContext& c = context;
    c.objectPath = object.Path();
    if (!list.is_array()) {
        c.fieldPath = {"components"};
        c.Fail("expected a list of components");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        c.fieldPath = {"components[" + std::to_string(i) + "]"};
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            c.Fail("a component needs a \"type\"");
        }
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (type == nullptr || !type->IsComponent()) {
            c.Fail("unknown component type '" + typeName + "'");
        }
        Component* component = object.AddComponent(*type);
        if (entry.contains("enabled")) {
            c.fieldPath.push_back("enabled");
            FieldTraits<bool>::Read(entry["enabled"], component->_enabled, c);
            c.fieldPath.pop_back();
        }
        c.fieldPath = {typeName};
        detail::ReadFields(*type, component, entry, c, {"type", "enabled"});
    }
    c.fieldPath.clear();
}

void SceneBuilder::Build::AddChildren(const Json& list, SceneObject& object) {
    if (!list.is_array()) {
        context.objectPath = object.Path();
        context.fieldPath = {"children"};
        context.Fail("expected a list of objects");
    }
    for (const Json& child : list) {
        Object(child, &object.GetTransform());
    }
}

SceneObject* SceneBuilder::Build::Object(const Json& json, Transform* parent) {
    ReadContext& c = context;
    if (!json.is_object()) {
        c.objectPath = parent != nullptr ? parent->Object().Path() : std::string();
        c.fieldPath.clear();
        c.Fail("expected an object, got " + json.dump());
    }
    SceneObject* object = nullptr;
    if (json.contains("template")) {
        if (!json["template"].is_string()) {
            c.fieldPath = {"template"};
            c.Fail("expected a template path");
        }
        const std::string path = json["template"].get<std::string>();
        SceneObject* source = nullptr;
        try {
            source = Assets::LoadTemplate(path);
        } catch (const DataError& e) {
            c.fieldPath = {"template"};
            c.Fail(e.what());
        }
        object = Clone(*source);
        if (parent != nullptr) {
            object->GetTransform().AttachTo(parent, parent->ChildCount());
        }
    } else {
        const std::string name = json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>()
                                                                                     : std::string("Object");
        object = NewDormant(name, parent, json.contains("rect") ? TransformKind::Rect : TransformKind::Plain);
    }
    if (parent == nullptr) {
        roots.push_back(object);
    }
    ApplyCommon(json, *object);
    if (json.contains("fields")) {
        const Json& fields = json["fields"];
        c.objectPath = object->Path();
        c.fieldPath = {"fields"};
        if (!fields.is_object()) {
            c.Fail("expected {\"ComponentType\": {fields}}");
        }
        for (const auto& [key, values] : fields.items()) {
            // "Type" changes a component of the object itself; "Child/Path:Type"
            // one of a descendant (links between parts of a scene).
            const auto colon = key.rfind(':');
            const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
            SceneObject* owner = object;
            c.fieldPath = {"fields", key};
            if (colon != std::string::npos) {
                Transform* child = object->GetTransform().Find(key.substr(0, colon));
                if (child == nullptr) {
                    c.Fail("the object has no descendant '" + key.substr(0, colon) + "'");
                }
                owner = &child->Object();
            }
            const TypeInfo* type = TypeRegistry::Find(typeName);
            Component* component = type != nullptr ? owner->GetComponent(*type) : nullptr;
            if (component == nullptr) {
                c.Fail("'" + owner->Path() + "' has no " + typeName);
            }
            c.objectPath = owner->Path();
            if (values.contains("enabled")) {
                FieldTraits<bool>::Read(values["enabled"], component->_enabled, c);
            }
            c.fieldPath = {typeName};
            detail::ReadFields(*type, component, values, c, {"enabled"});
        }
    }
    if (json.contains("components")) {
        AddComponents(json["components"], *object);
    }
    if (json.contains("children")) {
        AddChildren(json["children"], *object);
    }
    return object;
}

Json SceneBuilder::ParseFile(const std::string& relativePath) {
    const std::string text = Assets::ReadText(relativePath);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw DataError(relativePath, "", "", std::string("not valid JSON: ") + e.what());
    }
}

std::vector<SceneObject*> SceneBuilder::BuildDocument(const Json& document, const std::string& file) {
    Build build;
    build.context.file = file;
    build.context.resolveObject = [&build](const std::string& reference) { return build.Resolve(reference); };
    try {
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
            build.context.Fail("expected {\"objects\": [...]}");
        }
        for (const auto& [key, _] : document.items()) {
            if (key != "objects") {
                build.context.fieldPath = {key};
                build.context.Fail("unknown member of the file");
            }
        }
        for (const Json& object : document["objects"]) {
            build.Object(object, nullptr);
        }
        build.context.RunFixups();
    } catch (...) {
        for (SceneObject* root : build.roots) {
            World::Get().DestroyNow(*root);
        }
        throw;
    }
    return build.roots;
}

std::vector<SceneObject*> SceneBuilder::BuildScene(const std::string& name) {
    const std::string file = "scenes/" + name + ".json";
    return BuildDocument(ParseFile(file), file);
}

SceneObject* SceneBuilder::BuildTemplate(const std::string& path) {
    std::vector<SceneObject*> roots = BuildDocument(ParseFile(path), path);
    if (roots.size() != 1) {
        for (SceneObject* root : roots) {
            World::Get().DestroyNow(*root);
        }
        throw DataError(path, "", "", "a template holds exactly one root object");
    }
    return roots.front();
}

// ---------------------------------------------------------------- cloning

SceneObject* SceneBuilder::CopyTree(const SceneObject& source, Transform* parent, CloneContext& context,
                             std::vector<std::pair<const Component*, Component*>>& pairs,
                             SceneObject* (*make)(std::string, Transform*, TransformKind)) {
    const RectTransform* sourceRect = source.GetRectTransform();
    SceneObject* copy = make(source.Name(), parent, sourceRect ? TransformKind::Rect : TransformKind::Plain);
    copy->SetTag(source.Tag());
    copy->SetLayer(source.Layer());
    context.objects[&source] = copy;
    const Transform& from = source.GetTransform();
    Transform& to = copy->GetTransform();
    // Copied field by field: the copy is dormant, so no hooks are involved.
    if (sourceRect != nullptr) {
        RectTransform* rect = copy->GetRectTransform();
        rect->_anchorMin = sourceRect->_anchorMin;
        rect->_anchorMax = sourceRect->_anchorMax;
        rect->_pivot = sourceRect->_pivot;
        rect->_sizeDelta = sourceRect->_sizeDelta;
        rect->_anchoredPosition = sourceRect->_anchoredPosition;
    }
    to._localPosition = from._localPosition;
    to._localRotation = from._localRotation;
    to._localScale = from._localScale;
    to.MarkMoved();
    context.components[&from] = &to;
    for (const auto& component : source.Components()) {
        if (component.get() == &from || component->IsDestroyed()) {
            continue;
        }
        std::unique_ptr<Component> made = component->Type().CreateComponent();
        if (!made) {
            Log::Error("cannot copy a component of type " + component->Type().Name(), &source);
            continue;
        }
        made->_enabled = component->Enabled();
        Component* added = copy->AddComponent(std::move(made));
        context.components[component.get()] = added;
        pairs.emplace_back(component.get(), added);
    }
    for (const Transform* child : from.Children()) {
        CopyTree(child->Object(), &to, context, pairs, make);
    }
    return copy;
}

SceneObject* SceneBuilder::Clone(const SceneObject& original) {
    CloneContext context;
    std::vector<std::pair<const Component*, Component*>> pairs;
    SceneObject* copy = CopyTree(original, nullptr, context, pairs, &SceneBuilder::NewDormant);
    // Active flags are copied after the tree exists; dormant objects run no hooks.
    for (const auto& [source, made] : context.objects) {
        made->_activeSelf = source->ActiveSelf();
    }
    for (const auto& [source, made] : pairs) {
        detail::CopyFields(source->Type(), const_cast<Component*>(source), made, context);
    }
    return copy;
}

// ---------------------------------------------------------------- scene events

namespace {
std::vector<std::pair<int, std::function<void(Scene&)>>>& LoadedListeners() {
    static std::vector<std::pair<int, std::function<void(Scene&)>>> listeners;
    return listeners;
}
} // namespace

int SceneBuilder::AddLoadedListener(std::function<void(Scene&)> listener) {
    static int nextId = 1;
    LoadedListeners().emplace_back(nextId, std::move(listener));
    return nextId++;
}

void SceneBuilder::NotifyLoaded(Scene& scene) {
    const auto listeners = LoadedListeners();
    for (const auto& [id, listener] : listeners) {
        listener(scene);
    }
}

} // namespace engine
