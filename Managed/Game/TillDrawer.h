// TillDrawer: the till's drawer. Opening it (the till's click, wired in the
// scene) slides it out towards the customer over a quarter second of real
// time, whatever the game's time scale.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class TillDrawer : public MonoBehaviour
{
public:
    // How far the drawer slides out, in world units, and in how long.
    static constexpr float kTravel = 0.2f;
    static constexpr float kSlideSeconds = 0.25f;

    // A drawer already open or opening stays as it is.
    void Open();
    void Update();

private:
    OSTRAC_REGISTRATION_ACCESS;
    bool m_Opening = false;
    float m_OpenedAt = 0.0f;
    Vector3 m_ClosedPosition{};
};
}  // namespace bookstore
