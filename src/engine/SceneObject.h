#pragma once
// A node of the scene tree: name, tag, layer, active flag, a transform and
// components. Objects are owned by the world; code keeps Ref<SceneObject>
// handles to objects that may go away.

#include "CallArg.h"
#include "Handle.h"
#include "Quaternion.h"
#include "TypeInfo.h"
#include "Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Transform;
class RectTransform;
class Scene;

enum class TransformKind { Plain, Rect };
enum class IncludeInactive { No, Yes };

class SceneObject {
public:
    // A new active object under `parent`, or at the root of the active scene.
    static SceneObject* Create(std::string name, Transform* parent = nullptr, TransformKind kind = TransformKind::Plain);

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    RectTransform* GetRectTransform() const;
    // The scene the object is in; null for templates, which never run.
    Scene* GetScene() const { return _scene; }
    bool IsLive() const { return _scene != nullptr; }
    bool IsDestroying() const { return _destroying; }

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        std::vector<Component*> found;
        GetComponents(T::StaticType(), found);
        for (Component* c : found) {
            out.push_back(static_cast<T*>(c));
        }
    }
    void GetComponents(const TypeInfo& type, std::vector<Component*>& out) const;
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);
    // Adds an already constructed component (for types without a default
    // constructor and for tests).
    Component* AddComponent(std::unique_ptr<Component> component);

    // This object first, then its children depth-first.
    template <class T>
    T* GetComponentInChildren(IncludeInactive include = IncludeInactive::No) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), include));
    }
    Component* GetComponentInChildren(const TypeInfo& type, IncludeInactive include) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, IncludeInactive include = IncludeInactive::No) const {
        std::vector<Component*> found;
        GetComponentsInChildren(T::StaticType(), include, found);
        for (Component* c : found) {
            out.push_back(static_cast<T*>(c));
        }
    }
    void GetComponentsInChildren(const TypeInfo& type, IncludeInactive include, std::vector<Component*>& out) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(IncludeInactive include = IncludeInactive::No) const {
        return static_cast<T*>(GetComponentInParent(T::StaticType(), include));
    }
    Component* GetComponentInParent(const TypeInfo& type, IncludeInactive include) const;

    // Calls the named operation on every component of this object that has it.
    // Returns whether any had it.
    bool SendMessage(std::string_view operation, const CallArg& argument = {});

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    SlotId Id() const { return _slot; }
    // "Root/Child/Grandchild", for messages.
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    friend class SceneBuilder;
    SceneObject() = default;
    // An object in no scene (a template or one being built): it runs no hooks.
    static SceneObject* CreateDormant(std::string name, Transform* parent, TransformKind kind);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    Scene* _scene = nullptr;
    SlotId _slot;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// Destroys at the end of the frame (the object and its children, or one component).
void Destroy(SceneObject* object);
void Destroy(Component* component);
// Keeps a root object (and its children) alive across scene loads.
void KeepAcrossSceneLoads(SceneObject* object);

// Deep copy of `original` and its children. References inside the copy that
// pointed into the original point into the copy; others are kept. The copy is
// placed under `parent` (or at the root of the active scene) with the
// original's local transform, unless `worldPositionStays` keeps its world pose.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

// Look-ups over the loaded scenes, in scene order and document order.
Component* FindFirst(const TypeInfo& type, IncludeInactive include);
void FindAll(const TypeInfo& type, IncludeInactive include, std::vector<Component*>& out);
template <class T>
T* FindFirst(IncludeInactive include = IncludeInactive::No) {
    return static_cast<T*>(FindFirst(T::StaticType(), include));
}
// Calls `visit(component, context)` for each match, in the same order.
void VisitAll(const TypeInfo& type, IncludeInactive include, void (*visit)(Component&, void*), void* context);
// Into a vector the caller keeps (emptied first): a look-up made during play
// reuses the room of the one before.
template <class T>
void FindAll(std::vector<T*>& out, IncludeInactive include = IncludeInactive::No) {
    out.clear();
    VisitAll(
        T::StaticType(), include,
        [](Component& c, void* found) { static_cast<std::vector<T*>*>(found)->push_back(static_cast<T*>(&c)); },
        &out);
}
template <class T>
std::vector<T*> FindAll(IncludeInactive include = IncludeInactive::No) {
    std::vector<T*> out;
    FindAll(out, include);
    return out;
}
// The first live object with this name (roots searched first, then depth-first).
SceneObject* FindObject(std::string_view name);
// The object at "Root/Child" in the loaded scenes.
SceneObject* FindObjectByPath(std::string_view path);
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
// Into a vector the caller keeps (emptied first), as FindAll(out).
void FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out);

} // namespace engine
