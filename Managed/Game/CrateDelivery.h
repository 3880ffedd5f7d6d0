// CrateDelivery: the delivery crate of a networked shop. On the server it
// slides the crate from the stockroom door to the counter over a few
// seconds once the server is up, and every peer sees it move through the
// crate's network view; each peer logs what it hears of the connection.
#pragma once

#include <cstdint>

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class CrateDelivery : public MonoBehaviour
{
public:
    void OnServerInitialized(int32_t player);
    void OnPlayerConnected(int32_t player);
    void OnConnectedToServer();
    void OnDisconnectedFromServer(int32_t reason);
    void Update();

    // Where the slide starts and ends (local positions) and how long it takes.
    Vector3 door;
    Vector3 counter;
    float seconds = 5.0f;

private:
    bool m_Sliding = false;
    float m_Elapsed = 0.0f;
};
}  // namespace bookstore
