// MoxelEngine.Component: the base of everything attached to a game object.
// Its queries and messages act on its game object; a detached component
// finds and sends nothing.
#pragma once

#include "Managed/Engine/ComponentQueries.h"
#include "Managed/Engine/Object.h"
#include "Managed/Engine/SendMessageOptions.h"

namespace MoxelEngine
{
class GameObject;
class Transform;

class Component : public Object
{
public:
    // A detached component raises MoxelException.
    ostrac::Ref<Transform> transform() const;
    // Null for a detached component.
    ostrac::Ref<GameObject> gameObject() const;
    ostrac::Ref<ostrac::String> tag() const;

    ostrac::Ref<Component> GetComponent(ostrac::Object* type) const;
    template <class T>
    ostrac::Ref<T> GetComponent() const
    {
        return ostrac::CastTo<T>(GetComponentFastPath(ostrac::TypeOf<T>()));
    }
    ostrac::Ref<Component> GetComponentInChildren(ostrac::Object* type) const;
    template <class T>
    ostrac::Ref<T> GetComponentInChildren() const
    {
        return ostrac::CastTo<T>(GetComponentInChildren(ostrac::TypeOf<T>()));
    }
    // The game object's components of the type, in component order, into results.
    void GetComponents(ostrac::Object* type, ostrac::Object* results) const;
    template <class T>
    void GetComponents(const ostrac::Ref<ComponentList<T>>& results) const
    {
        GetComponents(ostrac::TypeOf<T>(), results.Get());
    }
    template <class T>
    ComponentArray<T> GetComponents() const
    {
        return AsComponentArray<T>(GetComponentsOfGameObject(ostrac::TypeOf<T>(), false, true, false));
    }
    template <class T>
    ComponentArray<T> GetComponentsInChildren(bool includeInactive = false) const
    {
        return AsComponentArray<T>(GetComponentsOfGameObject(ostrac::TypeOf<T>(), true, includeInactive, false));
    }
    template <class T>
    ComponentArray<T> GetComponentsInParent(bool includeInactive = false) const
    {
        return AsComponentArray<T>(GetComponentsOfGameObject(ostrac::TypeOf<T>(), true, includeInactive, true));
    }

    void SendMessage(const ostrac::Ref<ostrac::String>& methodName, ostrac::Object* value = nullptr,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(const ostrac::Ref<ostrac::String>& methodName, ostrac::Object* parameter = nullptr,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

private:
    ostrac::Ref<ostrac::Object> GetComponentFastPath(ostrac::Object* type) const;
    // The game object's query (null receiver: the null-reference exception).
    ostrac::Ref<ostrac::ArrayBase> GetComponentsOfGameObject(ostrac::Object* type, bool recursive,
                                                             bool includeInactive, bool reverse) const;
};
}  // namespace MoxelEngine
