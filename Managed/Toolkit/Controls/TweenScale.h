// TweenScale: tweens its object's local scale (a widget's size).
#pragma once

#include "Managed/Toolkit/Controls/UITweener.h"

namespace toolkit
{
class TweenScale : public UITweener
{
public:
    Vector3 from = Vector3::one();
    Vector3 to = Vector3::one();
    // Lay out the table above again after every step.
    bool updateTable = false;

    Vector3 scale() { return cachedTransform()->localScale(); }
    void set_scale(const Vector3& value) { cachedTransform()->set_localScale(value); }
    Vector3 currentValue() { return scale(); }

    static Ref<TweenScale> Begin(GameObject* go, float duration, const Vector3& scale);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
}  // namespace toolkit
