/*
 * Switches a constant force on and off from the clock alone.
 */
#include "Managed/Game/SignGusts.h"

#include <cmath>

namespace bookstore
{
void SignGusts::Start()
{
    m_Force = GetComponent<ConstantForce>();
    Update();
}

void SignGusts::Update()
{
    if (!m_Force)
        return;
    const float since = Time::time() - firstGust;
    // With the defaults, second 5.0 gives since 4.7 and remainder 0.7, under 1.5, so it blows.
    const bool blowing = since >= 0.0f && std::fmod(since, period) < duration;
    if (m_Force->enabled() != blowing)
        m_Force->set_enabled(blowing);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::SignGusts, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(period, firstGust, duration); }
