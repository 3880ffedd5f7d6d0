#include "Managed/Toolkit/Controls/SpringPosition.h"

#include <cmath>
#include <string>

#include "Managed/Engine/SendMessageOptions.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
namespace
{
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void SpringPosition::Start() { mTrans = transform(); }

void SpringPosition::Update()
{
    const float delta = ignoreTimeScale ? UpdateRealTimeDelta() : Time::deltaTime();
    if (!Alive(mTrans))
        mTrans = transform();
    Vector3 position = worldSpace ? mTrans->position() : mTrans->localPosition();
    if (mThreshold == 0.0f)
        mThreshold = Vector3::Distance(position, target) * kArrivalShare;
    position = Vector3::Lerp(position, target, WispMath::SpringLerp(strength, delta));
    const bool arrived = mThreshold >= Vector3::Distance(position, target);
    if (arrived)
        position = target;
    if (worldSpace)
        mTrans->set_position(position);
    else
        mTrans->set_localPosition(position);
    if (!arrived)
        return;
    if (onFinished)
        onFinished->Invoke(this);
    if (Alive(eventReceiver) && callWhenFinished && callWhenFinished->GetLength() > 0)
        eventReceiver->SendMessage(callWhenFinished, this, MoxelEngine::SendMessageOptions::DontRequireReceiver);
    set_enabled(false);
}

Ref<SpringPosition> SpringPosition::Begin(GameObject* go, const Vector3& pos, float strength)
{
    Ref<SpringPosition> sp = go->GetComponent<SpringPosition>();
    if (!Alive(sp))
        sp = go->AddComponent<SpringPosition>();
    if (!IsFinite(pos) || !std::isfinite(strength))
    {
        const std::string message = kBadTargetError + ostrac::Utf8(WispTools::GetHierarchy(go));
        Debug::LogError(String::Create(message.c_str()).Get(), go);
        sp->set_enabled(false);
        return sp;
    }
    sp->target = pos;
    sp->strength = strength;
    sp->onFinished = nullptr;
    // A running spring keeps its threshold and turns towards the new target.
    if (!sp->enabled())
    {
        sp->mThreshold = 0.0f;
        sp->set_enabled(true);
    }
    return sp;
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::SpringPosition::OnFinished, ostrac::MulticastDelegate, "SpringPosition/OnFinished")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::SpringPosition, toolkit::IgnoreTimeScale)
{
    OSTRAC_FIELDS(target, strength, worldSpace, ignoreTimeScale, eventReceiver, callWhenFinished, onFinished);
}
