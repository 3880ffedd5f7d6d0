/*
 * Sets the object 1.5 units above "Zidi" once, then moves it one unit per second without following
 * the player.
 */
#include "Managed/Game/Level/MoneyRewardInGame.h"

#include "Managed/Engine/Time.h"

namespace bookstore
{
void MoneyRewardInGame::Awake()
{
    constexpr float kRewardSeconds = 2.0f;
    Object::Destroy(Ref<Object>(gameObject()), kRewardSeconds);
}

void MoneyRewardInGame::Start()
{
    const Ref<GameObject> player = GameObject::Find(Str("Zidi"));
    if (!player)
    {
        // The picture then keeps its own position, but still rises and goes on time, since Awake
        // has already scheduled its destruction.
        Debug::LogError("MoneyRewardInGame: there is no 'Zidi' to rise from");
        return;
    }
    transform()->set_position(player->transform()->position() + Vector3(0.0f, 1.5f, 0.0f));
}

void MoneyRewardInGame::Update() { transform()->Translate(Vector3(0.0f, Time::deltaTime(), 0.0f)); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::MoneyRewardInGame, MoxelEngine::MonoBehaviour) {}
