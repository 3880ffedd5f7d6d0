// ColorTween: one colour fade as a value: from a start to a target colour
// over a duration, on all channels, the colour channels only or alpha only,
// reporting each step's colour to its callback.
#pragma once

#include <cstdint>

#include "Managed/Engine/Color.h"
#include "Managed/Engine/Events/MoxelEvent.h"

namespace MoxelEngine::UI
{
enum class ColorTweenMode : int32_t
{
    All = 0,
    RGB = 1,
    Alpha = 2,
};

class ColorTweenCallback : public Events::MoxelEvent<Color>
{
public:
    // A class of its own, registered as such, not its base's generic instance.
    static ostrac::Class* BuildGenericClass() = delete;
};

struct ColorTween
{
    // Reports the colour at that fraction of the way, clamped to [0, 1]; a
    // tween without listeners reports nothing. The channels the mode leaves
    // out keep the start colour's values.
    void TweenValue(float floatPercentage);
    void AddOnChangedCallback(const ostrac::Ref<Events::MoxelAction<Color>>& callback);
    bool ValidTarget() const { return m_Target != nullptr; }

    Color startColor{};
    Color targetColor{};
    ColorTweenMode tweenMode = ColorTweenMode::All;
    float duration = 0.0f;
    bool ignoreTimeScale = false;

private:
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::Ref<ColorTweenCallback> m_Target;
};
}  // namespace MoxelEngine::UI
