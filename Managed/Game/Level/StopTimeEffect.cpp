/*
 * Three coroutines form a chain: each raises its own flag, waits, lowers it and starts the next.
 * Update reads the flags each frame and moves the object's scale to match, so the flags are the
 * only link between timing and drawing.
 */
#include "Managed/Game/Level/StopTimeEffect.h"

#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/YieldInstructions.h"

namespace bookstore
{
namespace
{
constexpr float kOverlayWidth = 72.0f;
constexpr float kOverlayHeight = 80.0f;
constexpr float kScaleSpeed = 5.0f;
constexpr float kPulseSpeed = 10.0f;
constexpr float kPulseWidth = 18.0f;
constexpr float kPulseHeight = 20.0f;
}  // namespace

void StopTimeEffect::OnEnable() { StartCoroutine(ScaleUp()); }

ostrac::Enumerator StopTimeEffect::ScaleUp()
{
    scaleUp = true;
    co_yield WaitForSeconds::Create(kScaleSeconds);
    scaleUp = false;
    StartCoroutine(Pulse());
}

ostrac::Enumerator StopTimeEffect::Pulse()
{
    pingPong = true;
    co_yield WaitForSeconds::Create(kPulseSeconds);
    pingPong = false;
    StartCoroutine(ScaleDown());
}

ostrac::Enumerator StopTimeEffect::ScaleDown()
{
    scaleDown = true;
    co_yield WaitForSeconds::Create(kScaleSeconds);
    scaleDown = false;
    Object::Destroy(Ref<Object>(gameObject()));
}

void StopTimeEffect::Update()
{
    Vector3 scale = transform()->localScale();
    const float step = kScaleSpeed * Time::deltaTime();
    if (scaleUp)
    {
        // Each frame covers a share of the remaining gap, so growth eases out short of the target:
        // at 60 frames per second step is about 0.083, and after half a second about 7% of the gap
        // is left.
        scale.x = Mathf::Lerp(scale.x, kOverlayWidth, step);
        scale.y = Mathf::Lerp(scale.y, kOverlayHeight, step);
    }
    if (scaleDown)
    {
        scale.x = Mathf::Lerp(scale.x, 0.0f, step);
        scale.y = Mathf::Lerp(scale.y, 0.0f, step);
    }
    if (pingPong)
    {
        // Width swings between 72 and 90, height between 80 and 100. The phase comes from the game
        // clock, so the pulse can begin anywhere in that range.
        scale.x = kOverlayWidth + Mathf::PingPong(Time::time() * kPulseSpeed, kPulseWidth);
        scale.y = kOverlayHeight + Mathf::PingPong(Time::time() * kPulseSpeed, kPulseHeight);
    }
    transform()->set_localScale(scale);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::StopTimeEffect, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(scaleUp, scaleDown, pingPong);
    OSTRAC_METHOD(ScaleUp);
    OSTRAC_METHOD(Pulse);
    OSTRAC_METHOD(ScaleDown);
}
