// TweenRotation: tweens its object's local rotation between two sets of
// Euler angles, the short way round.
#pragma once

#include "Managed/Toolkit/Controls/UITweener.h"

namespace toolkit
{
class TweenRotation : public UITweener
{
public:
    // Degrees.
    Vector3 from = Vector3::zero();
    Vector3 to = Vector3::zero();

    Quaternion rotation() { return cachedTransform()->localRotation(); }
    void set_rotation(const Quaternion& value) { cachedTransform()->set_localRotation(value); }
    Vector3 currentValue() { return rotation().eulerAngles(); }

    static Ref<TweenRotation> Begin(GameObject* go, float duration, const Quaternion& rot);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
}  // namespace toolkit
