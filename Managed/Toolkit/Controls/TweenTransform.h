// TweenTransform: moves, turns and scales its object from one transform's
// placement to another's. Without a from transform it starts from where the
// object stood on the tween's very first step, however often it is begun.
#pragma once

#include "Managed/Toolkit/Controls/UITweener.h"

namespace toolkit
{
class TweenTransform : public UITweener
{
public:
    Ref<Transform> from;
    Ref<Transform> to;
    // Put the object under `to` when the tween ends.
    bool parentWhenFinished = false;

    static Ref<TweenTransform> Begin(GameObject* go, float duration, const Ref<Transform>& to);
    static Ref<TweenTransform> Begin(GameObject* go, float duration, const Ref<Transform>& from,
                                     const Ref<Transform>& to);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The placement recorded on the first step, never refreshed.
    Vector3 mPos = Vector3::zero();
    Quaternion mRot = Quaternion::identity();
    Vector3 mScale = Vector3::one();
    bool mRecorded = false;
};
}  // namespace toolkit
