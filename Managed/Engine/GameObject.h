// MoxelEngine.GameObject: a named, tagged, layered holder of components,
// active or not; made by scripts with Create, found by name or tag.
#pragma once

#include "Managed/Engine/ComponentQueries.h"
#include "Managed/Engine/Object.h"
#include "Managed/Engine/SendMessageOptions.h"

namespace MoxelEngine
{
class Component;
class Transform;

class GameObject : public Object
{
public:
    // A new active game object with a Transform, named "New Game Object"
    // when the name is null.
    static ostrac::Ref<GameObject> Create(const ostrac::Ref<ostrac::String>& name = nullptr);

    // One name or a "/" path of active game objects (a leading "/" starts
    // at a root); null when nothing matches.
    static ostrac::Ref<GameObject> Find(const ostrac::Ref<ostrac::String>& name);
    static ostrac::Ref<GameObject> FindGameObjectWithTag(const ostrac::Ref<ostrac::String>& tag);
    static ostrac::Ref<GameObject> FindWithTag(const ostrac::Ref<ostrac::String>& tag)
    {
        return FindGameObjectWithTag(tag);
    }
    static ComponentArray<GameObject> FindGameObjectsWithTag(const ostrac::Ref<ostrac::String>& tag);

    ostrac::Ref<Transform> transform() const;
    ostrac::Ref<GameObject> gameObject() { return ostrac::Ref<GameObject>(this); }
    ostrac::Ref<ostrac::String> tag() const;
    void set_tag(const ostrac::Ref<ostrac::String>& value);
    int32_t layer() const;
    void set_layer(int32_t value);
    // The same as activeInHierarchy and SetActive.
    bool active() const;
    void set_active(bool value);
    void SetActive(bool value);
    bool activeSelf() const;
    bool activeInHierarchy() const;
    void SetActiveRecursively(bool state);

    ostrac::Ref<Component> GetComponent(ostrac::Object* type) const;
    template <class T>
    ostrac::Ref<T> GetComponent() const
    {
        return ostrac::CastTo<T>(GetComponentFastPath(ostrac::TypeOf<T>()));
    }
    // Depth first through the part of the hierarchy that is active.
    ostrac::Ref<Component> GetComponentInChildren(ostrac::Object* type) const;
    template <class T>
    ostrac::Ref<T> GetComponentInChildren() const
    {
        return ostrac::CastTo<T>(GetComponentInChildren(ostrac::TypeOf<T>()));
    }
    // The general query: this game object's components (with recursive, its
    // descendants' too; with reverse, its parents' instead), inactive game
    // objects left out unless includeInactive. Fills resultList and gives
    // null when it is set, else an array of the type (or of Component).
    ostrac::Ref<ostrac::ArrayBase> GetComponentsInternal(ostrac::Object* type, bool useSearchTypeAsArrayReturnType,
                                                         bool recursive, bool includeInactive, bool reverse,
                                                         ostrac::Object* resultList) const;
    template <class T>
    ComponentArray<T> GetComponents() const
    {
        return AsComponentArray<T>(GetComponentsInternal(ostrac::TypeOf<T>(), true, false, true, false, nullptr));
    }
    template <class T>
    void GetComponents(const ostrac::Ref<ComponentList<T>>& results) const
    {
        GetComponentsInternal(ostrac::TypeOf<T>(), false, false, true, false, results.Get());
    }
    template <class T>
    ComponentArray<T> GetComponentsInChildren(bool includeInactive = false) const
    {
        return AsComponentArray<T>(
            GetComponentsInternal(ostrac::TypeOf<T>(), true, true, includeInactive, false, nullptr));
    }
    template <class T>
    void GetComponentsInChildren(bool includeInactive, const ostrac::Ref<ComponentList<T>>& results) const
    {
        GetComponentsInternal(ostrac::TypeOf<T>(), true, true, includeInactive, false, results.Get());
    }
    template <class T>
    void GetComponentsInParent(bool includeInactive, const ostrac::Ref<ComponentList<T>>& results) const
    {
        GetComponentsInternal(ostrac::TypeOf<T>(), true, true, includeInactive, true, results.Get());
    }

    // The new component, or null when the engine refuses (the reason is logged).
    ostrac::Ref<Component> AddComponent(ostrac::Object* componentType);
    template <class T>
    ostrac::Ref<T> AddComponent()
    {
        return ostrac::CastTo<T>(AddComponent(ostrac::TypeOf<T>()));
    }

    // Calls the method of that name on every script component whose class
    // registered one, enabled or not; a name none registered reaches nobody.
    void SendMessage(const ostrac::Ref<ostrac::String>& methodName, ostrac::Object* value = nullptr,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void SendMessage(const ostrac::Ref<ostrac::String>& methodName, SendMessageOptions options) const
    {
        SendMessage(methodName, nullptr, options);
    }

private:
    ostrac::Ref<ostrac::Object> GetComponentFastPath(ostrac::Object* type) const;
};
}  // namespace MoxelEngine
