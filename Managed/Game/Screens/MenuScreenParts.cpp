/*
 * Small helpers for screens whose scene objects may be absent: each one that takes an object or
 * label tests it first, so callers pass their fields on unchecked.
 */
#include "Managed/Game/Screens/MenuScreenParts.h"

#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"

namespace bookstore
{
Ref<String> MenuText(const char* utf8) { return String::Create(utf8); }

void MoveToHeight(const Ref<GameObject>& object, float y)
{
    if (!Object::Exists(object.Get()))
        return;
    const Ref<Transform> transform = object->transform();
    const Vector3 at = transform->localPosition();
    transform->set_localPosition(Vector3(at.x, y, at.z));
}

void ShowText(const Ref<toolkit::UILabel>& label, const char* key)
{
    if (Object::Exists(label.Get()))
        label->set_text(TextManager::GetText(MenuText(key)));
}

// The pointer is borrowed from the player record, which holds the entry; use it at once rather
// than keep it.
Profile* FirstPlayerEntry(const char* caller)
{
    const Ref<PlayerProfile> player = DataManager::player;
    if (player && player->profile && player->profile->Count() > 0 && (*player->profile)[0])
        return (*player->profile)[0].Get();
    if (caller != nullptr)
        Debug::LogError((std::string(caller) + ": the player record holds no profile entry.").c_str());
    return nullptr;
}

// Compares identity, not names; an absent field never matches, even a null object.
bool IsObject(const Ref<GameObject>& object, const Ref<GameObject>& field)
{
    return Object::Exists(field.Get()) && object.Get() == field.Get();
}
}  // namespace bookstore
