// UIButtonSound: plays a clip through the toolkit's shared source when its
// button is clicked, pressed, released, or the pointer comes or goes.
#pragma once

#include <cstdint>

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIButtonSound : public MonoBehaviour
{
public:
    enum class Trigger : int32_t
    {
        OnClick = 0,
        OnMouseOver = 1,
        OnMouseOut = 2,
        OnPress = 3,
        OnRelease = 4,
    };

    Ref<AudioClip> audioClip;
    Trigger trigger = Trigger::OnClick;
    float volume = 1.0f;
    float pitch = 1.0f;

    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnClick();

private:
    void Play(bool when);
};
}  // namespace toolkit
