/*
 * Creates, searches, copies and destroys scene objects. New objects and clones start dormant and
 * are registered with World; they are named, attached and placed first, and go live as the last
 * step, so components wake in a finished place. Searches within a tree go by the active state in
 * the hierarchy, while searches across the loaded scenes go by the objects' own flags from the
 * roots down. Destruction is only requested here and carried out by World, so lists may still hold
 * destroyed components, which the look-ups skip.
 */
#include "SceneObject.h"

#include "Component.h"
#include "Log.h"
#include "RectTransform.h"
#include "engine/internal/SceneBuilder.h"
#include "Transform.h"
#include "engine/internal/World.h"

#include <functional>

namespace engine {

// World takes ownership, and the raw pointer stays good because moving the unique_ptr does not
// move the object. Each object gets its transform as its first component, which code elsewhere
// relies on never being null. A parent, if given, receives it as the last child.
SceneObject* SceneObject::CreateDormant(std::string name, Transform* parent, TransformKind kind) {
    std::unique_ptr<SceneObject> owned(new SceneObject());
    SceneObject* object = owned.get();
    object->_name = std::move(name);
    World::Get().AddObject(std::move(owned));
    std::unique_ptr<Component> transform;
    if (kind == TransformKind::Rect) {
        transform = std::make_unique<RectTransform>();
    } else {
        transform = std::make_unique<Transform>();
    }
    object->_transform = static_cast<Transform*>(transform.get());
    object->AddComponent(std::move(transform));
    if (parent != nullptr) {
        object->_transform->AttachTo(parent, parent->ChildCount());
    }
    return object;
}

// Without a parent the object goes live in the active scene, and under a live parent in that
// parent's scene. Under a dormant parent it stays dormant, to go live with the tree it belongs to.
SceneObject* SceneObject::Create(std::string name, Transform* parent, TransformKind kind) {
    SceneObject* object = CreateDormant(std::move(name), parent, kind);
    World& world = World::Get();
    if (parent == nullptr) {
        world.BecomeLive(*object, world.ActiveScene());
    } else if (parent->Object().IsLive()) {
        world.BecomeLive(*object, *parent->Object().GetScene());
    }
    return object;
}

SceneObject::~SceneObject() = default;

// Null when the object has a plain transform, so the result must be checked unless the kind is
// known.
RectTransform* SceneObject::GetRectTransform() const {
    return _transform->Type().IsA(RectTransform::StaticType()) ? static_cast<RectTransform*>(_transform) : nullptr;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // The flag must change before the refresh, because RefreshActive is given only the object and
    // has to read the new state from it.
    _activeSelf = active;
    World::Get().RefreshActive(*this);
}

// Returns the first match in the order the components were added, or null.
Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : _components) {
        if (!c->IsDestroyed() && c->Type().IsA(type)) {
            return c.get();
        }
    }
    return nullptr;
}

// Appends to out without clearing it, so a caller can gather from several objects.
void SceneObject::GetComponents(const TypeInfo& type, std::vector<Component*>& out) const {
    for (const auto& c : _components) {
        if (!c->IsDestroyed() && c->Type().IsA(type)) {
            out.push_back(c.get());
        }
    }
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.CreateComponent();
    if (!component) {
        Log::Error("cannot add a component of abstract or unknown type " + type.Name(), this);
        return nullptr;
    }
    return AddComponent(std::move(component));
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner, slot and list entry are set before activation, so code that runs on activation
    // can already reach the object and find the component on it. On a dormant or inactive object,
    // activation is left for later.
    c->_object = this;
    c->_slot = World::Get().AddComponentSlot(c);
    _components.push_back(std::move(component));
    if (IsLive() && _activeInHierarchy) {
        World::Get().ActivateComponent(*c);
    }
    return c;
}

// Visits depth first, parents before children. A true result from visit stops the search and is
// passed up through all levels. With IncludeInactive::No an inactive object cuts off its whole
// subtree.
template <class Visit>
static bool Walk(const SceneObject& object, IncludeInactive include, Visit&& visit) {
    if (include == IncludeInactive::No && !object.ActiveInHierarchy()) {
        return false;
    }
    if (visit(object)) {
        return true;
    }
    for (Transform* child : object.GetTransform().Children()) {
        if (Walk(child->Object(), include, visit)) {
            return true;
        }
    }
    return false;
}

Component* SceneObject::GetComponentInChildren(const TypeInfo& type, IncludeInactive include) const {
    Component* found = nullptr;
    // The object itself is searched whatever its state, as callers ask about it directly.
    if ((found = GetComponent(type))) {
        return found;
    }
    for (Transform* child : _transform->Children()) {
        Walk(child->Object(), include, [&](const SceneObject& o) {
            found = o.GetComponent(type);
            return found != nullptr;
        });
        if (found) {
            return found;
        }
    }
    return nullptr;
}

// Same search order as GetComponentInChildren, but it appends every match to out. The visitor
// returns false throughout, so the walk is never cut short.
void SceneObject::GetComponentsInChildren(const TypeInfo& type, IncludeInactive include,
                                          std::vector<Component*>& out) const {
    for (const auto& c : _components) {
        if (!c->IsDestroyed() && c->Type().IsA(type)) {
            out.push_back(c.get());
        }
    }
    for (Transform* child : _transform->Children()) {
        Walk(child->Object(), include, [&](const SceneObject& o) {
            for (const auto& c : o.Components()) {
                if (!c->IsDestroyed() && c->Type().IsA(type)) {
                    out.push_back(c.get());
                }
            }
            return false;
        });
    }
}

Component* SceneObject::GetComponentInParent(const TypeInfo& type, IncludeInactive include) const {
    for (const Transform* t = _transform; t != nullptr; t = t->Parent()) {
        const SceneObject& o = t->Object();
        // An inactive ancestor is passed over, not taken as the end of the climb. The starting
        // object is searched whatever its state.
        if (t != _transform && include == IncludeInactive::No && !o.ActiveInHierarchy()) {
            continue;
        }
        if (Component* c = o.GetComponent(type)) {
            return c;
        }
    }
    return nullptr;
}

// Offers the operation to all components that are not destroyed, without stopping at the first
// that accepts, and tells whether at least one did. Since size() is read on each pass, components
// added meanwhile are called too.
bool SceneObject::SendMessage(std::string_view operation, const CallArg& argument) {
    bool any = false;
    // Index loop: an operation may add components.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsDestroyed()) {
            continue;
        }
        if (c->CallOperation(operation, argument)) {
            any = true;
        }
    }
    return any;
}

// Climbs from the object and puts each ancestor in front, giving for example "Canvas/Panel/Title".
// Siblings may share a name, so a path need not be unique.
std::string SceneObject::Path() const {
    std::string path = _name;
    for (const Transform* t = _transform->Parent(); t != nullptr; t = t->Parent()) {
        path = t->Object().Name() + "/" + path;
    }
    return path;
}

void Destroy(SceneObject* object) {
    if (object != nullptr) {
        World::Get().RequestDestroy(*object);
    }
}

void Destroy(Component* component) {
    if (component == nullptr) {
        return;
    }
    // The object keeps a raw pointer to its transform and uses it without a null check, so the
    // transform has to live as long as the object.
    if (component->Type().IsA(Transform::StaticType())) {
        Log::Error("a transform cannot be destroyed on its own; destroy its object", &component->Object());
        return;
    }
    World::Get().RequestDestroy(*component);
}

void KeepAcrossSceneLoads(SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    World& world = World::Get();
    // A child keeps its whole tree.
    SceneObject& root = object->GetTransform().Root()->Object();
    // A dormant tree is in no scene yet, so there is nothing to move and the call has no effect.
    if (root.IsLive()) {
        world.MoveToScene(root, world.KeptScene());
    }
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    SceneObject* copy = SceneBuilder::Clone(original);
    Transform& t = copy->GetTransform();
    // The clone has the original's local values but no parent, so its world place is wrong if the
    // original had one. An original at local x 1 under an unrotated, unscaled parent at x 10
    // stands at 11; the copy would stand at 1 until this sets it. SetParent then keeps that place.
    // With worldPositionStays false, the local values carry over to the new parent instead.
    if (worldPositionStays && original.GetTransform().Parent() != nullptr) {
        t.SetPositionAndRotation(original.GetTransform().Position(), original.GetTransform().Rotation());
    }
    World& world = World::Get();
    if (parent != nullptr) {
        t.SetParent(parent, worldPositionStays);
        if (parent->Object().IsLive()) {
            world.BecomeLive(*copy, *parent->Object().GetScene());
        }
    } else {
        world.BecomeLive(*copy, world.ActiveScene());
    }
    return copy;
}

SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    SceneObject* copy = SceneBuilder::Clone(original);
    Transform& t = copy->GetTransform();
    World& world = World::Get();
    if (parent != nullptr) {
        t.SetParent(parent, false);
    }
    // Must follow SetParent, since position and rotation are meant in world space and the local
    // values depend on the parent. It comes before BecomeLive so that components start at the
    // final place.
    t.SetPositionAndRotation(position, rotation);
    if (parent != nullptr) {
        if (parent->Object().IsLive()) {
            world.BecomeLive(*copy, *parent->Object().GetScene());
        }
    } else {
        world.BecomeLive(*copy, world.ActiveScene());
    }
    return copy;
}

// Scene-wide look-ups go by the objects' own active flags from the roots down,
// so while a scene is being activated, a component can already find objects
// further down the file that are active but not yet switched on.
template <class Visit>
static bool WalkBySelfFlags(const SceneObject& object, IncludeInactive include, Visit&& visit) {
    // An object that is switched off hides its descendants too, even those whose own flag is on.
    if (include == IncludeInactive::No && !object.ActiveSelf()) {
        return false;
    }
    if (visit(object)) {
        return true;
    }
    for (Transform* child : object.GetTransform().Children()) {
        if (WalkBySelfFlags(child->Object(), include, visit)) {
            return true;
        }
    }
    return false;
}

// Goes through the scenes and their roots in order. A true result from visit ends the search over
// all scenes, not just the current tree.
template <class Visit>
static void WalkScenes(IncludeInactive include, Visit&& visit) {
    for (Scene* scene : World::Get().LoadedScenes()) {
        for (Transform* root : scene->Roots()) {
            if (WalkBySelfFlags(root->Object(), include, visit)) {
                return;
            }
        }
    }
}

Component* FindFirst(const TypeInfo& type, IncludeInactive include) {
    Component* found = nullptr;
    WalkScenes(include, [&](const SceneObject& o) {
        found = o.GetComponent(type);
        return found != nullptr;
    });
    return found;
}

// Takes a plain function pointer, so the caller's state travels through context. visit must not
// add components to the object being visited, as that would upset the loop over its list.
void VisitAll(const TypeInfo& type, IncludeInactive include, void (*visit)(Component&, void*), void* context) {
    WalkScenes(include, [&](const SceneObject& o) {
        for (const auto& c : o.Components()) {
            if (!c->IsDestroyed() && c->Type().IsA(type)) {
                visit(*c, context);
            }
        }
        return false;
    });
}

// Appends to out. The lambda captures nothing, as it must convert to a function pointer, so the
// vector is passed as the context.
void FindAll(const TypeInfo& type, IncludeInactive include, std::vector<Component*>& out) {
    VisitAll(
        type, include, [](Component& c, void* found) { static_cast<std::vector<Component*>*>(found)->push_back(&c); },
        &out);
}

// Finds the first active object of that name, roots first and depth first, or null.
SceneObject* FindObject(std::string_view name) {
    const SceneObject* found = nullptr;
    WalkScenes(IncludeInactive::No, [&](const SceneObject& o) {
        if (o.Name() == name) {
            found = &o;
            return true;
        }
        return false;
    });
    return const_cast<SceneObject*>(found);
}

// Unlike FindObject, this ignores active flags, so it also finds objects that are switched off.
// "Canvas/Panel" looks for "Panel" below each root named Canvas until one has it; a path without a
// slash names a root.
SceneObject* FindObjectByPath(std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* scene : World::Get().LoadedScenes()) {
        for (Transform* root : scene->Roots()) {
            if (root->Object().Name() != rootName) {
                continue;
            }
            if (slash == std::string_view::npos) {
                return &root->Object();
            }
            if (Transform* t = root->Find(path.substr(slash + 1))) {
                return &t->Object();
            }
        }
    }
    return nullptr;
}

std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    FindObjectsWithTag(tag, out);
    return out;
}

void FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) {
    // Replaces the contents of out, unlike FindAll, which appends. A caller can reuse one vector
    // and save allocations.
    out.clear();
    WalkScenes(IncludeInactive::No, [&](const SceneObject& o) {
        if (o.Tag() == tag) {
            out.push_back(const_cast<SceneObject*>(&o));
        }
        return false;
    });
}

} // namespace engine
