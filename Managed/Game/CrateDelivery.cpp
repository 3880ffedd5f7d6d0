/*
 * Starts a timed slide when the server reports that it is up, then moves the crate a step in each
 * Update until it reaches the counter. A peer that never receives OnServerInitialized leaves
 * m_Sliding false and moves nothing here.
 */
#include "Managed/Game/CrateDelivery.h"

namespace bookstore
{
void CrateDelivery::OnServerInitialized(int32_t player)
{
    Debug::Log("OnServerInitialized {}", player);
    transform()->set_localPosition(door);
    m_Sliding = true;
    m_Elapsed = 0.0f;
}

void CrateDelivery::OnPlayerConnected(int32_t player) { Debug::Log("OnPlayerConnected {}", player); }

void CrateDelivery::OnConnectedToServer() { Debug::Log("OnConnectedToServer"); }

void CrateDelivery::OnDisconnectedFromServer(int32_t reason) { Debug::Log("OnDisconnectedFromServer {}", reason); }

void CrateDelivery::Update()
{
    if (!m_Sliding)
        return;
    m_Elapsed += Time::deltaTime();
    // With seconds at 5 and 2 elapsed, progress is 0.4. Zero or negative seconds finish in the
    // first update and avoid the division.
    const float progress = seconds > 0.0f ? Mathf::Clamp01(m_Elapsed / seconds) : 1.0f;
    transform()->set_localPosition(Vector3::Lerp(door, counter, progress));
    if (progress < 1.0f)
        return;
    m_Sliding = false;
    Debug::Log("Crate delivered");
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::CrateDelivery, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(door, counter, seconds); }
