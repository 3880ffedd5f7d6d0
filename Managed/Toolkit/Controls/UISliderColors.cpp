/*
 * Samples a gradient at the slider's value on every update and writes the result to a sprite.
 * Start finds the slider and tints once straight away; Update then polls the value instead of
 * listening for changes.
 */
#include "Managed/Toolkit/Controls/UISliderColors.h"

#include <cmath>

#include "Managed/Toolkit/Controls/UISlider.h"

namespace toolkit
{
ostrac::Array<Color> UISliderColors::DefaultColors()
{
    ostrac::Array<Color> stops = ostrac::Array<Color>::Create(3);
    stops[0] = Color::red();
    stops[1] = Color::yellow();
    stops[2] = Color::green();
    return stops;
}

Color UISliderColors::Evaluate(float value) const
{
    MOXEL_ASSERT(colors && colors.Length() > 0);
    const float t = value * static_cast<float>(colors.Length() - 1);
    if (t < 0.0f)
        return colors[0];
    // With three colours a value of 0.75 gives t = 1.5, so i = 1 and the blend is halfway from the
    // second to the third; a value of 1 gives i = 2, which has no successor.
    const int32_t i = static_cast<int32_t>(std::floor(t));
    if (i + 1 < colors.Length())
        return Color::Lerp(colors[i], colors[i + 1], t - static_cast<float>(i));
    return colors[colors.Length() - 1];
}

void UISliderColors::Start()
{
    mSlider = GetComponent<UISlider>();
    Update();
}

void UISliderColors::Update()
{
    if (!Alive(sprite) || !colors || colors.Length() == 0)
        return;
    // Without a live slider the first colour shows.
    const float value = Alive(mSlider) ? mSlider->sliderValue() : 0.0f;
    Color c = Evaluate(value);
    c.a = sprite->color().a;
    sprite->set_color(c);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UISliderColors, MoxelEngine::MonoBehaviour)
{
    // Not stored with the object: the data builder keeps the key "sprite" for
    // sprites, so a scene's script hands the sprite over.
    OSTRAC_FIELDS(sprite).NotSerialized();
    OSTRAC_FIELDS(colors);
}
