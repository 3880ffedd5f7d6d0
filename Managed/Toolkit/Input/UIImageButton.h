// UIImageButton: a button that shows one sprite of its atlas at rest,
// another while hovered and a third while pressed, resized to the sprite's
// pixel size at each hover or press.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Widgets/UISprite.h"

namespace toolkit
{
class UIImageButton : public MonoBehaviour
{
public:
    Ref<UISprite> target;
    Ref<String> normalSprite;
    Ref<String> hoverSprite;
    Ref<String> pressedSprite;

    void Start();
    void OnEnable();
    void OnHover(bool isOver);
    void OnPress(bool pressed);

private:
    OSTRAC_REGISTRATION_ACCESS;

    void Show(const Ref<String>& spriteName);
};
}  // namespace toolkit
