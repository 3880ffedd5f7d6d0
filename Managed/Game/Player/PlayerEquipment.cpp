/*
 * Dresses a character with this item once, at Start, after settling which character that is. With
 * isCopyBones set, the item's skinned mesh is driven by the character's bones, matched by name;
 * otherwise the item becomes a child at the character's origin. An item with isTutorial set is
 * never searched for by name, so its SetTarget call has to come before Start.
 */
#include "Managed/Game/Player/PlayerEquipment.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Managed/Engine/SkinnedMeshRenderer.h"

namespace bookstore
{
void PlayerEquipment::SetTarget(const Ref<GameObject>& _target) { target = _target; }

void PlayerEquipment::Start()
{
    if (!isTutorial)
        target = targetName ? GameObject::Find(targetName) : nullptr;
    if (!target)
    {
        Debug::LogError("A worn item finds no character to dress: it stays where it is");
        return;
    }
    if (isCopyBones)
        BindBones();
    else
        AttachUnderTarget();
}

void PlayerEquipment::BindBones()
{
    const Ref<SkinnedMeshRenderer> figure = target->GetComponent<SkinnedMeshRenderer>();
    const Ref<SkinnedMeshRenderer> item = GetComponent<SkinnedMeshRenderer>();
    if (!figure || !item)
    {
        Debug::LogError("A worn item or its character has no skinned mesh: the item keeps its own bones");
        return;
    }
    // Each get copies the list: both are read once.
    const ostrac::Array<Ref<Transform>> figureBones = figure->bones();
    const ostrac::Array<Ref<Transform>> itemBones = item->bones();
    std::vector<std::string> figureNames;
    // A missing bone adds an empty name, which keeps figureNames and figureBones on the same
    // indexes.
    for (int32_t i = 0; figureBones && i < figureBones.Length(); ++i)
        figureNames.push_back(figureBones[i] ? ostrac::Utf8(figureBones[i]->name()) : std::string());
    const int32_t count = itemBones ? itemBones.Length() : 0;
    ostrac::Array<Ref<Transform>> bound = ostrac::Array<Ref<Transform>>::Create(count);
    // The mesh refers to its bones by position, so the new list keeps the item's length and order:
    // if item bone 4 matches figure bone 11, bound[4] receives figureBones[11].
    for (int32_t i = 0; i < count; ++i)
    {
        if (!itemBones[i])
            continue;
        const auto match = std::find(figureNames.begin(), figureNames.end(), ostrac::Utf8(itemBones[i]->name()));
        if (match != figureNames.end())
            bound[i] = figureBones[static_cast<int32_t>(match - figureNames.begin())];
    }
    item->set_bones(bound);
}

void PlayerEquipment::AttachUnderTarget()
{
    const Ref<Transform> own = transform();
    // The parent comes first because the local values below are relative to it.
    own->set_parent(target->transform().Get());
    own->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    own->set_localEulerAngles(Vector3(0.0f, 0.0f, 0.0f));
    own->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::PlayerEquipment, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(targetName, isCopyBones, isTutorial, target);
    OSTRAC_METHOD(SetTarget);
}
