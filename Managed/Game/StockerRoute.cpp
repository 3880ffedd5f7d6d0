#include "Managed/Game/StockerRoute.h"

#include <cmath>
#include <iterator>

namespace bookstore
{
namespace
{
constexpr float kGravity = 9.81f;
constexpr int32_t kTouchingBelow = 4;
// Close enough to a leg's end to stand.
constexpr float kArrived = 0.05f;

// Where each leg heads on the bay's floor, and for how long at most: a leg
// against something it cannot pass ends by its time.
struct Leg
{
    float x, z;
    float seconds;
};
constexpr Leg kRoute[] = {
    {7.9f, 1.0f, 4.5f},  // over the step, into the wall
    {4.4f, 1.0f, 4.0f},  // back over the step
    {4.4f, 2.6f, 2.0f},  // to the ramp's lane
    {7.9f, 2.6f, 4.5f},  // up the delivery ramp
    {4.4f, 2.6f, 4.0f},  // back down it
    {4.4f, 4.2f, 2.0f},  // to the board's lane
    {7.9f, 4.2f, 4.5f},  // against the loading board
    {4.4f, 4.2f, 4.0f},  // back from it
    {4.4f, 1.0f, 3.0f},  // to the start
};
}  // namespace

void StockerRoute::Start() { m_Controller = GetComponent<CharacterController>(); }

void StockerRoute::Update()
{
    if (!m_Controller)
        return;
    const float dt = Time::deltaTime();
    const Leg& leg = kRoute[m_Leg];
    const Vector3 position = transform()->position();
    Vector3 step(leg.x - position.x, 0.0f, leg.z - position.z);
    const float left = step.magnitude();
    m_LegTime += dt;
    if (m_LegTime >= leg.seconds)
    {
        m_Leg = (m_Leg + 1) % static_cast<int32_t>(std::size(kRoute));
        m_LegTime = 0.0f;
    }
    const float walked = left > kArrived ? std::fmin(speed * dt, left) : 0.0f;
    step = left > kArrived ? step * (walked / left) : Vector3(0.0f, 0.0f, 0.0f);
    m_FallSpeed += kGravity * dt;
    step.y = -m_FallSpeed * dt;
    if (m_Controller->Move(step) & kTouchingBelow)
        m_FallSpeed = 0.0f;
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::StockerRoute, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(speed); }
