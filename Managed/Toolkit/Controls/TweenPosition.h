// TweenPosition: tweens its object's local position.
#pragma once

#include "Managed/Toolkit/Controls/UITweener.h"

namespace toolkit
{
// Holds no transform of its own: reading and writing both go through cachedTransform.
class TweenPosition : public UITweener
{
public:
    // Both ends are local positions, relative to the parent, and do not follow the object when it
    // is moved by other code.
    Vector3 from = Vector3::zero();
    Vector3 to = Vector3::zero();

    Vector3 position() { return cachedTransform()->localPosition(); }
    void set_position(const Vector3& value) { cachedTransform()->set_localPosition(value); }
    Vector3 currentValue() { return position(); }

    static Ref<TweenPosition> Begin(GameObject* go, float duration, const Vector3& pos);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
}  // namespace toolkit
