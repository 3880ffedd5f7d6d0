// PlayerEquipment: a worn item (a hat, clothes, shoes or an accessory), a
// skinned model of its own. At start it binds to the character it dresses:
// each of its bones becomes the character's bone of the same name, so it
// deforms with the character's skeleton, or it is put under the character
// as a plain child. The character is found by name unless it was given.
#pragma once

#include "Managed/Game/GameScript.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"

namespace bookstore
{
class PlayerEquipment : public MonoBehaviour
{
public:
    void Start();
    // Gives the character to dress; for items whose `isTutorial` is set.
    void SetTarget(const Ref<GameObject>& _target);

    Ref<String> targetName;
    bool isCopyBones = true;
    bool isTutorial = false;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // Entry i is the character's first bone named as the item's bone i;
    // null where the character has no such bone.
    void BindBones();
    void AttachUnderTarget();

    Ref<GameObject> target;
};
}  // namespace bookstore
