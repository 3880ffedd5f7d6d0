// The colour tween's steps and registration.
#include "Managed/EngineUI/ColorTween.h"

#include <algorithm>

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Blends from the start to the target colour and hands each result to the listeners. The fraction
// is limited to 0 to 1, so an overshoot of 1.2 ends on the target, and a step without a valid
// target does nothing.
void ColorTween::TweenValue(float floatPercentage)
{
    if (!ValidTarget())
        return;
    Color value = Color::Lerp(startColor, targetColor, std::clamp(floatPercentage, 0.0f, 1.0f));
    // Alpha mode keeps the start's red, green and blue, RGB mode its alpha; any other mode passes
    // the whole blend.
    if (tweenMode == ColorTweenMode::Alpha)
        value = Color(startColor.r, startColor.g, startColor.b, value.a);
    else if (tweenMode == ColorTweenMode::RGB)
        value.a = startColor.a;
    m_Target->Invoke(value);
}

void ColorTween::AddOnChangedCallback(const ostrac::Ref<Events::MoxelAction<Color>>& callback)
{
    // Made with the first callback; later ones join the same event.
    if (!m_Target)
        m_Target = ostrac::New<ColorTweenCallback>();
    m_Target->AddListener(callback);
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::ColorTweenMode);
MOXEL_UI_CLASS(MoxelEngine::UI::ColorTweenCallback, MoxelEngine::Events::MoxelEvent<MoxelEngine::Color>,
               "ColorTween/ColorTweenCallback")
{
    klass.Serializable();
}
MOXEL_UI_STRUCT(MoxelEngine::UI::ColorTween)
{
    OSTRAC_FIELDS(startColor, targetColor, tweenMode, duration, ignoreTimeScale);
    OSTRAC_FIELDS(m_Target).Private();
}
