/*
 * Turns JSON documents into trees of dormant objects, and copies trees that already exist. A
 * document is parsed first, then BuildDocument walks its entries depth first through one Build,
 * whose context carries the path and field that an error will name. Fixups run after the last
 * entry, when the roots and ids that references are looked up in are complete. An entry with a
 * template starts as a clone of the template's tree and is then changed by its own members.
 * Nothing here makes an object live: the trees are handed back dormant, and a failed build
 * destroys its roots before the error leaves.
 */
#include "engine/internal/SceneBuilder.h"

#include "Log.h"
#include "RectTransform.h"
#include "Reflect.h"
#include "Scene.h"
#include "Transform.h"
#include "engine/internal/World.h"

#include <map>

namespace engine {

// State of one document's build. The context is shared by the whole recursion, so each step has to
// set objectPath and fieldPath before it reads something that can fail, or the error names the
// place visited last.
struct SceneBuilder::Build {
    ReadContext context;
    std::vector<SceneObject*> roots;
    std::map<std::string, SceneObject*> ids;

    // "#door" is looked up among the ids given in this document's entries. Anything else is a path
    // from a root: "Canvas/Panel/Title" picks a root named Canvas and asks it for "Panel/Title".
    // When several roots share the name, one without the rest of the path is passed over for the
    // next. Without a slash the first root of that name wins. The result is null when nothing
    // matches.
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

    SceneObject* Object(const DataNode& json, Transform* parent);
    void ApplyCommon(const DataNode& json, SceneObject& object);
    void AddComponents(const DataNode& list, SceneObject& object);
    void AddChildren(const DataNode& list, SceneObject& object);
};

// Has the signature that CopyTree takes as its make argument.
SceneObject* SceneBuilder::NewDormant(std::string name, Transform* parent, TransformKind kind) {
    return SceneObject::CreateDormant(std::move(name), parent, kind);
}

// The complete set of keys an object entry may have. ApplyCommon rejects any key not listed, so a
// new member must be added here as well as read. "template", "fields", "components" and "children"
// are handled in Object, the others in ApplyCommon.
static const char* const kObjectKeys[] = {"name",  "id",       "tag",        "layer",    "active", "position",
                                          "rotation", "scale", "rect",       "components", "children", "template",
                                          "fields"};

// The path an object will have, from its entry and its parent, before it is
// built: errors while building it name it, not the object before it.
// An entry without a name is told by its template, if it has one.
static std::string NameOfEntry(const DataNode& json, const std::string& fallback) {
    if (const DataNode name = json.Member("name"); name.IsString()) {
        return name.String();
    }
    if (const DataNode path = json.Member("template"); path.IsString()) {
        return "(copy of " + path.String() + ")";
    }
    return fallback;
}

static std::string PathOfEntry(const DataNode& json, const Transform* parent, const std::string& fallback) {
    const std::string own = NameOfEntry(json, fallback);
    return parent != nullptr ? parent->Object().Path() + "/" + own : own;
}

// Applies the members that describe the object itself. A member left out keeps the object's
// present value, which for a template copy is the template's. Name, tag, layer and active flag are
// written straight into the fields, which is possible because the object is still dormant and no
// active state has to be refreshed.
void SceneBuilder::Build::ApplyCommon(const DataNode& json, SceneObject& object) {
    ReadContext& c = context;
    // The object may still bear its template's name here, so the path is worked out from the
    // entry. Once the name has been read, object.Path() gives the same answer and takes over.
    c.objectPath = PathOfEntry(json, object.GetTransform().Parent(), object.Name());
    // Keys are checked before any member is applied, so a misspelt key is reported ahead of a bad
    // value.
    for (const auto& [key, value] : json.Members()) {
        if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys), [&](const char* k) { return key == k; }) ==
            std::end(kObjectKeys)) {
            c.fieldPath = {std::string(key)};
            c.Fail("unknown member of an object");
        }
    }
    c.fieldPath.clear();
    if (const DataNode name = json.Member("name"); !name.IsMissing()) {
        c.fieldPath = {"name"};
        FieldTraits<std::string>::Read(name, object._name, c);
    }
    c.objectPath = object.Path();
    if (const DataNode tag = json.Member("tag"); !tag.IsMissing()) {
        c.fieldPath = {"tag"};
        FieldTraits<std::string>::Read(tag, object._tag, c);
    }
    if (const DataNode layer = json.Member("layer"); !layer.IsMissing()) {
        c.fieldPath = {"layer"};
        // The context holds only a pointer to this local range. It is reset right after the read,
        // as the pointer must not outlive the block and the limits must not apply to later fields.
        const FieldOptions layers = FieldRange(0, 31);
        c.options = &layers;
        FieldTraits<int>::Read(layer, object._layer, c);
        c.options = nullptr;
    }
    if (const DataNode active = json.Member("active"); !active.IsMissing()) {
        c.fieldPath = {"active"};
        FieldTraits<bool>::Read(active, object._activeSelf, c);
    }
    Transform& t = object.GetTransform();
    if (const DataNode r = json.Member("rect"); !r.IsMissing()) {
        c.fieldPath = {"rect"};
        // Null only for a copy of a template whose root has a plain transform: an entry without a
        // template that has "rect" is created with a rect transform in Object. The lines below
        // depend on Fail not returning.
        RectTransform* rect = object.GetRectTransform();
        if (rect == nullptr) {
            c.Fail("\"rect\" needs a UI object (give it in the template's root)");
        }
        if (!r.IsObject()) {
            c.Fail("expected an object");
        }
        for (const auto& [key, value] : r.Members()) {
            Vector2 v;
            c.fieldPath = {"rect", std::string(key)};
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
        // The rect fields were written directly, so the transform has to be told that it changed.
        t.MarkMoved();
    }
    if (const DataNode position = json.Member("position"); !position.IsMissing()) {
        c.fieldPath = {"position"};
        Vector3 p;
        FieldTraits<Vector3>::Read(position, p, c);
        t.SetLocalPosition(p);
    }
    if (const DataNode rotation = json.Member("rotation"); !rotation.IsMissing()) {
        c.fieldPath = {"rotation"};
        Quaternion q;
        FieldTraits<Quaternion>::Read(rotation, q, c);
        t.SetLocalRotation(q);
    }
    // A single number scales all axes alike, so 2 gives {2, 2, 2}. A list of two leaves depth
    // unscaled: [2, 3] gives {2, 3, 1}.
    if (const DataNode value = json.Member("scale"); !value.IsMissing()) {
        c.fieldPath = {"scale"};
        Vector3 s;
        if (value.IsNumber()) {
            float k = 1.0f;
            FieldTraits<float>::Read(value, k, c);
            s = {k, k, k};
        } else {
            FieldTraits<Vector3>::Read(value, s, c);
            if (value.IsArray() && value.Size() == 2) {
                s.z = 1.0f;
            }
        }
        t.SetLocalScale(s);
    }
    if (const DataNode idNode = json.Member("id"); !idNode.IsMissing()) {
        c.fieldPath = {"id"};
        std::string id;
        FieldTraits<std::string>::Read(idNode, id, c);
        // emplace leaves an existing entry alone and reports false in second, which is how a
        // repeated id is noticed. Ids are shared by the whole document, not kept per parent.
        if (!ids.emplace(id, &object).second) {
            c.Fail("the id '" + id + "' is used twice");
        }
    }
    c.fieldPath.clear();
}

// Adds the listed components in file order. The object is dormant, so AddComponent does not
// activate them, and their fields are filled in before they can run.
void SceneBuilder::Build::AddComponents(const DataNode& list, SceneObject& object) {
    ReadContext& c = context;
    c.objectPath = object.Path();
    if (!list.IsArray()) {
        c.fieldPath = {"components"};
        c.Fail("expected a list of components");
    }
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DataNode entry = list[i];
        // Until the type is known, errors name the entry by position, such as components[2]. From
        // the field reading on they name it by its type.
        c.fieldPath = {"components[" + std::to_string(i) + "]"};
        if (!entry.IsObject() || !entry.Member("type").IsString()) {
            c.Fail("a component needs a \"type\"");
        }
        const std::string typeName = entry.Member("type").String();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (type == nullptr || !type->IsComponent()) {
            c.Fail("unknown component type '" + typeName + "'");
        }
        Component* component = object.AddComponent(*type);
        if (const DataNode enabled = entry.Member("enabled"); !enabled.IsMissing()) {
            c.fieldPath.push_back("enabled");
            FieldTraits<bool>::Read(enabled, component->_enabled, c);
            c.fieldPath.pop_back();
        }
        c.fieldPath = {typeName};
        // "type" and "enabled" were dealt with above and are named here because they are not
        // fields of the component type.
        detail::ReadFields(*type, component, entry, c, {"type", "enabled"});
    }
    c.fieldPath.clear();
}

void SceneBuilder::Build::AddChildren(const DataNode& list, SceneObject& object) {
    if (!list.IsArray()) {
        // Reading components or overrides may have left the context on another object or field, so
        // both are set again before failing.
        context.objectPath = object.Path();
        context.fieldPath = {"children"};
        context.Fail("expected a list of objects");
    }
    for (const DataNode child : list) {
        Object(child, &object.GetTransform());
    }
}

// Builds one entry and, through AddChildren, all below it. The order matters: the object is
// created, takes its common members, has the components it already owns changed by "fields", and
// only then gets the entry's own components and children.
SceneObject* SceneBuilder::Build::Object(const DataNode& json, Transform* parent) {
    ReadContext& c = context;
    c.fieldPath.clear();
    if (!json.IsObject()) {
        c.objectPath = parent != nullptr ? parent->Object().Path() : std::string();
        c.Fail("expected an object, got " + json.Dump());
    }
    SceneObject* object = nullptr;
    if (const DataNode templatePath = json.Member("template"); !templatePath.IsMissing()) {
        c.objectPath = PathOfEntry(json, parent, "");
        if (!templatePath.IsString()) {
            c.fieldPath = {"template"};
            c.Fail("expected a template path");
        }
        const std::string path = templatePath.String();
        SceneObject* source = nullptr;
        // A fault inside the template's own file is raised again as a fault of this entry's
        // "template" member, with the first message as its text. The reader thus learns which
        // entry asked for the template.
        try {
            source = Assets::LoadTemplate(path);
        } catch (const DataError& e) {
            c.fieldPath = {"template"};
            c.Fail(e.what());
        }
        // Clone returns a tree without a parent. Attaching at ChildCount() puts it last, so
        // siblings keep the order of the file.
        object = Clone(*source);
        if (parent != nullptr) {
            object->GetTransform().AttachTo(parent, parent->ChildCount());
        }
    } else {
        // A name that is not a string gets the default for now, and ApplyCommon then reads the
        // same member and deals with the wrong kind. The transform kind must be settled here,
        // since it is chosen at creation.
        const DataNode name = json.Member("name");
        object = NewDormant(name.IsString() ? name.String() : std::string("Object"), parent,
                            json.Has("rect") ? TransformKind::Rect : TransformKind::Plain);
    }
    // Recorded before the contents are read, so that a failure further down still leaves
    // BuildDocument able to destroy the half-built tree. Children need no entry, as they hang
    // below a root.
    if (parent == nullptr) {
        roots.push_back(object);
    }
    ApplyCommon(json, *object);
    // Comes before the entry's own components and children, so it can reach only the transform and
    // what a template brought along. Components listed in this same entry take their values in
    // "components" instead.
    if (const DataNode fields = json.Member("fields"); !fields.IsMissing()) {
        c.objectPath = object->Path();
        c.fieldPath = {"fields"};
        if (!fields.IsObject()) {
            c.Fail("expected {\"ComponentType\": {fields}}");
        }
        for (const auto& [memberKey, values] : fields.Members()) {
            const std::string key(memberKey);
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
            if (!values.IsObject()) {
                c.Fail("expected {fields}");
            }
            if (const DataNode enabled = values.Member("enabled"); !enabled.IsMissing()) {
                FieldTraits<bool>::Read(enabled, component->_enabled, c);
            }
            c.fieldPath = {typeName};
            detail::ReadFields(*type, component, values, c, {"enabled"}, detail::Presence::ChangesOnly);
        }
    }
    if (const DataNode components = json.Member("components"); !components.IsMissing()) {
        AddComponents(components, *object);
    }
    if (const DataNode children = json.Member("children"); !children.IsMissing()) {
        AddChildren(children, *object);
    }
    return object;
}

namespace {
// A parse fault inside {"objects": [...]} told as the object it is in: the
// names read so far give its path, a component's "type" its field's prefix.
DataError SceneFault(const std::string& file, const DataDocument::Fault& fault) {
    // Take the path objects, 2, children, 0, components, 1, speed, with entries named Door and
    // Handle and a component of type Lever. The loop consumes two steps per level and yields the
    // object path "Door/Handle". The component's two steps are replaced by its type, so the field
    // becomes "Lever.speed".
    std::string objectPath;
    std::vector<DataPathStep> rest;
    // Without a partial document there are no names to read. The loop below then does not run, and
    // the whole path ends up in the field text.
    DataNode node = fault.partial ? fault.partial->Root() : DataNode();
    std::size_t i = 0;
    const auto& path = fault.path;
    auto key = [&](std::size_t at) -> const std::string* { return at < path.size() ? std::get_if<std::string>(&path[at]) : nullptr; };
    auto index = [&](std::size_t at) -> const std::size_t* { return at < path.size() ? std::get_if<std::size_t>(&path[at]) : nullptr; };
    // objects[i] (children[j])* ...
    if (key(0) && *key(0) == "objects" && index(1)) {
        node = node.Member("objects");
        i = 0;
        // The partial document may stop short of the entry that failed. An index past its end ends
        // the walk, and the steps not consumed stay in the field text.
        while (index(i + 1) && node.IsArray() && *index(i + 1) < node.Size()) {
            const DataNode entry = node[*index(i + 1)];
            const std::string own = NameOfEntry(entry, DataPathText({path[i], path[i + 1]}));
            objectPath += (objectPath.empty() ? "" : "/") + own;
            i += 2;
            if (key(i) && *key(i) == "children") {
                node = entry.Member("children");
                continue;
            }
            node = entry;
            break;
        }
    }
    std::string field;
    if (!objectPath.empty() && key(i) && *key(i) == "components" && index(i + 1)) {
        const DataNode list = node.Member("components");
        const DataNode type = list.IsArray() && *index(i + 1) < list.Size() ? list[*index(i + 1)].Member("type")
                                                                          : DataNode();
        // A type is used only if the path goes on inside the component. A fault in the component
        // as a whole keeps its position in the list.
        if (type.IsString() && i + 2 < path.size()) {
            field = type.String();
            i += 2;
        }
    }
    rest.assign(path.begin() + static_cast<std::ptrdiff_t>(std::min(i, path.size())), path.end());
    const std::string restText = DataPathText(rest);
    if (!field.empty() && !restText.empty()) {
        field += (restText.front() == '[' ? "" : ".") + restText;
    } else if (field.empty()) {
        field = restText;
    }
    return DataError(file, objectPath, field, fault.problem);
}
} // namespace

// Only reads and parses; no objects are created. A syntax fault leaves as a DataError that names
// the object it lies in.
DataDocument SceneBuilder::ParseFile(const std::string& relativePath) {
    const std::string text = Assets::ReadText(relativePath);
    auto parsed = DataDocument::TryParse(text);
    if (const auto* fault = std::get_if<DataDocument::Fault>(&parsed)) {
        throw SceneFault(relativePath, *fault);
    }
    return std::move(std::get<DataDocument>(parsed));
}

// Either returns all the roots or throws with none of them left behind. The roots are dormant and
// in file order; making them live is up to the caller.
std::vector<SceneObject*> SceneBuilder::BuildDocument(const DataNode& document, const std::string& file) {
    Build build;
    build.context.file = file;
    // The resolver refers to the local build, so it may be called only while this function runs.
    // RunFixups below is within that time.
    build.context.resolveObject = [&build](const std::string& reference) { return build.Resolve(reference); };
    try {
        if (!document.IsObject() || !document.Member("objects").IsArray()) {
            build.context.Fail("expected {\"objects\": [...]}");
        }
        for (const auto& [key, _] : document.Members()) {
            if (key != "objects") {
                build.context.fieldPath = {std::string(key)};
                build.context.Fail("unknown member of the file");
            }
        }
        // A value of the wrong kind is reported without a place, so it is turned into a Fail that
        // uses the context's current path. The inner try is needed because an exception thrown
        // from a handler skips the other handlers of the same try; this way it still reaches the
        // clean-up below.
        try {
            for (const DataNode object : document.Member("objects")) {
                build.Object(object, nullptr);
            }
            build.context.RunFixups();
        } catch (const DataKindError& e) {
            build.context.Fail(e.what());
        }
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
    // The parsed document is a temporary that lives until the end of the full expression, so its
    // nodes stay valid for the whole build.
    return BuildDocument(ParseFile(file).Root(), file);
}

// Returns the single root, still dormant, for use as a source for Clone. With no root or more than
// one, those built are destroyed before the error is thrown.
SceneObject* SceneBuilder::BuildTemplate(const std::string& path) {
    std::vector<SceneObject*> roots = BuildDocument(ParseFile(path).Root(), path);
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
    // Copies the structure, parents before children, and records each source and copy in the
    // context. Component fields are not copied yet: pairs collects the components, and Clone
    // copies their fields when the context covers the whole tree.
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
    // The copy already has a transform from its creation. It is recorded here and skipped in the
    // loop below, which would otherwise add a second one.
    context.components[&from] = &to;
    for (const auto& component : source.Components()) {
        if (component.get() == &from || component->IsDestroyed()) {
            continue;
        }
        std::unique_ptr<Component> made = component->Type().CreateComponent();
        // A component whose type cannot be created is logged and left out. The rest of the tree is
        // still copied, and the context has no entry for it.
        if (!made) {
            Log::Error("cannot copy a component of type " + component->Type().Name(), &source);
            continue;
        }
        made->_enabled = component->Enabled();
        Component* added = copy->AddComponent(std::move(made));
        context.components[component.get()] = added;
        pairs.emplace_back(component.get(), added);
    }
    // Each child is attached at the end as it is made, so the copy keeps the sibling order.
    for (const Transform* child : from.Children()) {
        CopyTree(child->Object(), &to, context, pairs, make);
    }
    return copy;
}

// Returns a dormant tree without a parent, under the same name as the original. The caller
// attaches it, places it and makes it live.
SceneObject* SceneBuilder::Clone(const SceneObject& original) {
    CloneContext context;
    std::vector<std::pair<const Component*, Component*>> pairs;
    SceneObject* copy = CopyTree(original, nullptr, context, pairs, &SceneBuilder::NewDormant);
    // Active flags are copied after the tree exists; dormant objects run no hooks.
    for (const auto& [source, made] : context.objects) {
        made->_activeSelf = source->ActiveSelf();
    }
    // Runs last because a field may refer to any object or component in the tree, including ones
    // copied later than its owner.
    for (const auto& [source, made] : pairs) {
        detail::CopyFields(source->Type(), const_cast<Component*>(source), made, context);
    }
    return copy;
}

// ---------------------------------------------------------------- scene events

namespace {
std::vector<std::pair<int, std::function<void(Scene&)>>>& LoadedListeners() {
    // Created on first use, so a listener can be registered from another static initializer,
    // whatever the order.
    static std::vector<std::pair<int, std::function<void(Scene&)>>> listeners;
    return listeners;
}
} // namespace

// Returns the id stored with the listener. Ids start at 1 and rise with each call, so none is
// handed out twice.
int SceneBuilder::AddLoadedListener(std::function<void(Scene&)> listener) {
    static int nextId = 1;
    LoadedListeners().emplace_back(nextId, std::move(listener));
    return nextId++;
}

void SceneBuilder::NotifyLoaded(Scene& scene) {
    // Iterates over a copy, as a listener may add another while it runs. The newcomer is first
    // called for the next scene.
    const auto listeners = LoadedListeners();
    for (const auto& [id, listener] : listeners) {
        listener(scene);
    }
}

} // namespace engine
