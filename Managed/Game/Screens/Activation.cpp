/*
 * Guards each switch with its own existence check, so one absent object in a list does not keep
 * the rest from changing.
 */
#include "Managed/Game/Screens/Activation.h"

namespace bookstore
{
void Activate(const Ref<GameObject>& object, bool active)
{
    if (Object::Exists(object.Get()))
        object->SetActive(active);
}

void ActivateAll(const ostrac::Array<Ref<GameObject>>& objects, bool active)
{
    if (!objects)
        return;
    for (const Ref<GameObject>& object : objects)
        Activate(object, active);
}

void ActivateRecursively(const Ref<GameObject>& object, bool active)
{
    if (!Object::Exists(object.Get()))
        return;
    // Each descendant's own flag is set too, overwriting that of a child left in the other state
    // on purpose.
    object->SetActive(active);
    const Ref<Transform> transform = object->transform();
    for (int32_t i = 0; i < transform->childCount(); ++i)
        ActivateRecursively(transform->GetChild(i)->gameObject(), active);
}
}  // namespace bookstore
