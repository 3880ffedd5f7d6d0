// Switching the screens' objects on and off. An absent object (a screen
// built without one) is passed over.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
void Activate(const Ref<GameObject>& object, bool active);
void ActivateAll(const ostrac::Array<Ref<GameObject>>& objects, bool active);
// The object and every object below it.
void ActivateRecursively(const Ref<GameObject>& object, bool active);
}  // namespace bookstore
