// What the menu, its tutorial and its popups do alike to their objects: a
// panel shown or hidden by its local height, a label set from the text
// tables, the first profile entry every screen counter lives in.
#pragma once

#include "Managed/Game/Data/SaveProfiles.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Toolkit/Widgets/UILabel.h"

namespace bookstore
{
// A panel at this local height is out of view.
constexpr float kHiddenPanelY = 10000.0f;

Ref<String> MenuText(const char* utf8);
// Moves the object to local height y, x and z kept; an absent object is
// passed over.
void MoveToHeight(const Ref<GameObject>& object, float y);
// The label shows the text of the key; an absent label is passed over.
void ShowText(const Ref<toolkit::UILabel>& label, const char* key);
// The data manager's first player entry; null when there is none, logged
// for a caller that is named.
Profile* FirstPlayerEntry(const char* caller);
// The element at the index; null outside the array or for no array.
template <class T>
Ref<T> At(const ostrac::Array<Ref<T>>& items, int32_t index)
{
    return items && index >= 0 && index < items.Length() ? items[index] : nullptr;
}
// True when the object is there and is the one given.
bool IsObject(const Ref<GameObject>& object, const Ref<GameObject>& field);
// The component on the named object, or null with an error naming the
// component and the object.
template <class Behaviour>
Ref<Behaviour> FindBehaviour(const char* objectName, const char* behaviourName, const char* caller)
{
    const Ref<GameObject> holder = GameObject::Find(MenuText(objectName));
    Ref<Behaviour> found = Object::Exists(holder.Get()) ? holder->GetComponent<Behaviour>() : nullptr;
    if (!found)
        Debug::LogError(
            (std::string(caller) + ": the scene has no " + behaviourName + " on '" + objectName + "'.").c_str());
    return found;
}
}  // namespace bookstore
