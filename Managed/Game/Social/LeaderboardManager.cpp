#include "Managed/Game/Social/LeaderboardManager.h"

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Social/SocialManager.h"

namespace bookstore
{
namespace
{
// Absent objects (a screen built without one) are passed over.
void Activate(const Ref<MoxelEngine::GameObject>& object, bool active)
{
    if (MoxelEngine::Object::Exists(object.Get()))
        object->SetActive(active);
}

void ActivateAll(const ostrac::Array<Ref<MoxelEngine::GameObject>>& objects, bool active)
{
    if (!objects)
        return;
    for (const Ref<MoxelEngine::GameObject>& object : objects)
        Activate(object, active);
}

// The object and every object below it.
void ActivateRecursively(const Ref<MoxelEngine::GameObject>& object, bool active)
{
    if (!MoxelEngine::Object::Exists(object.Get()))
        return;
    object->SetActive(active);
    const Ref<MoxelEngine::Transform> transform = object->transform();
    for (int32_t i = 0; i < transform->childCount(); ++i)
        ActivateRecursively(transform->GetChild(i)->gameObject(), active);
}
}  // namespace

void LeaderboardManager::CallbackGetScore()
{
    if (!loading)
        return;
    SetPanel(true, false, false);
    loading = false;
}

void LeaderboardManager::SetPanel(bool board, bool loadingShown, bool login)
{
    ActivateRecursively(panelLeaderboard, board);
    ActivateRecursively(panelBoard, board);
    ActivateAll(giftButton, false);
    ActivateAll(diamondArrow, false);
    ActivateAll(txtTime, false);
    ActivateAll(panelLoading, loadingShown);
    Activate(panelLogin, login);
}

ostrac::Enumerator LeaderboardManager::TimeOutLogIn()
{
    co_yield WaitForSeconds::Create(kLoginTimeoutSeconds);
    if (!loading)
        co_return;
    ActivateAll(panelLoading, false);
    loading = false;
    canBack = true;
    Activate(inboxSign, false);
    Activate(filter, false);
    Activate(panelTimeout, true);
    PlayerPrefs::DeleteKey(String::Create("FacebookConnected"));
    SocialManager::Logout();
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::LeaderboardManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(loading, canBack, panelLeaderboard, panelBoard, giftButton, diamondArrow, txtTime, panelLoading,
                  panelLogin, inboxSign, filter, panelTimeout);
    OSTRAC_METHOD(CallbackGetScore);
    OSTRAC_METHOD(SetLoading);
    OSTRAC_METHOD(SetPanel);
    OSTRAC_METHOD(TimeOutLogIn);
}
