// Extensions: one-coordinate setters for transforms, widget panels and
// screen textures. Each reads the receiver's current value, replaces one
// component and writes the value back, leaving the other components as they
// were. A missing receiver is logged and nothing changes.
#pragma once

#include "Managed/Engine/GUITexture.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Toolkit/Core/UIPanel.h"

namespace bookstore
{
class Extensions
{
public:
    Extensions() = delete;

    // The world position.
    static void SetPositionX(const Ref<Transform>& t, float newX);
    static void SetPositionY(const Ref<Transform>& t, float newY);
    static void SetPositionZ(const Ref<Transform>& t, float newZ);
    static void SetLocalPositionX(const Ref<Transform>& t, float newX);
    static void SetLocalPositionY(const Ref<Transform>& t, float newY);
    static void SetLocalPositionZ(const Ref<Transform>& t, float newZ);
    // The world rotation's angles, in degrees.
    static void SetEulerAnglesX(const Ref<Transform>& t, float newX);
    static void SetEulerAnglesY(const Ref<Transform>& t, float newY);
    static void SetEulerAnglesZ(const Ref<Transform>& t, float newZ);
    static void SetLocalEulerAnglesX(const Ref<Transform>& t, float newX);
    static void SetLocalEulerAnglesY(const Ref<Transform>& t, float newY);
    static void SetLocalEulerAnglesZ(const Ref<Transform>& t, float newZ);
    static void SetLocalScaleX(const Ref<Transform>& t, float newX);
    static void SetLocalScaleY(const Ref<Transform>& t, float newY);
    static void SetLocalScaleZ(const Ref<Transform>& t, float newZ);

    // The clip range's first (x) or second (y) component.
    static void SetClipRangeX(const Ref<toolkit::UIPanel>& t, float newX);
    static void SetClipRangeY(const Ref<toolkit::UIPanel>& t, float newY);

    // The pixel inset's x, y, width or height; the rest of the rectangle stays.
    static void SetPixelInsetX(const Ref<GUITexture>& t, float newX);
    static void SetPixelInsetY(const Ref<GUITexture>& t, float newY);
    static void SetPixelInsetW(const Ref<GUITexture>& t, float newW);
    static void SetPixelInsetH(const Ref<GUITexture>& t, float newH);
};
}  // namespace bookstore
