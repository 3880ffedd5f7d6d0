/*
 * Changes one component of a property that is read and written only as a whole. The public setters
 * differ just in the property and the part they name; they pass through SetComponent or
 * SetInsetPart into Rewrite, which holds the one check for a missing receiver. Nothing is kept
 * between calls, so setting x and then y makes two full reads and two full writes.
 */
#include "Managed/Game/Extensions.h"

#include <string>

namespace bookstore
{
namespace
{
// Indices for operator[] of the value that was read, so the same constants serve three-component
// vectors and the panel's clip range.
constexpr int32_t kX = 0;
constexpr int32_t kY = 1;
constexpr int32_t kZ = 2;

// Reads the receiver's value, lets `replace` change one part of it and
// writes it back.
template <class Receiver, class Value, class Written, class Replace>
void Rewrite(const Ref<Receiver>& t, const char* setter, Value (Receiver::*read)() const,
             void (Receiver::*write)(Written), Replace replace)
{
    // Must come before the member pointers are called through t. With no receiver, replace is not
    // run either.
    if (!Object::Exists(t.Get()))
    {
        // All setters end up here, so the message carries the name of the one called, such as
        // Extensions.SetPositionX.
        Debug::LogError((std::string("Extensions.") + setter + ": no object was given; nothing is changed.").c_str());
        return;
    }
    // value is a local copy: the receiver keeps its old state until the write after replace has
    // run.
    Value value = (t.Get()->*read)();
    replace(value);
    (t.Get()->*write)(value);
}

// Value and Written are deduced separately, so a getter's return type and its setter's parameter
// type may differ, for example a value and a const reference.
template <class Receiver, class Value, class Written>
void SetComponent(const Ref<Receiver>& t, const char* setter, Value (Receiver::*read)() const,
                  void (Receiver::*write)(Written), int32_t index, float newValue)
{
    Rewrite(t, setter, read, write, [&](Value& value) { value[index] = newValue; });
}

// The rectangle's parts are changed through its own setters, so the part arrives as a member
// pointer instead of an index.
void SetInsetPart(const Ref<GUITexture>& t, const char* setter, void (Rect::*part)(float), float newValue)
{
    Rewrite(t, setter, &GUITexture::pixelInset, &GUITexture::set_pixelInset,
            [&](Rect& inset) { (inset.*part)(newValue); });
}
}  // namespace

// With the transform at (1, 2, 3), a newX of 5 writes (5, 2, 3).
void Extensions::SetPositionX(const Ref<Transform>& t, float newX)
{
    SetComponent(t, "SetPositionX", &Transform::position, &Transform::set_position, kX, newX);
}
void Extensions::SetPositionY(const Ref<Transform>& t, float newY)
{
    SetComponent(t, "SetPositionY", &Transform::position, &Transform::set_position, kY, newY);
}
void Extensions::SetPositionZ(const Ref<Transform>& t, float newZ)
{
    SetComponent(t, "SetPositionZ", &Transform::position, &Transform::set_position, kZ, newZ);
}
void Extensions::SetLocalPositionX(const Ref<Transform>& t, float newX)
{
    SetComponent(t, "SetLocalPositionX", &Transform::localPosition, &Transform::set_localPosition, kX, newX);
}
void Extensions::SetLocalPositionY(const Ref<Transform>& t, float newY)
{
    SetComponent(t, "SetLocalPositionY", &Transform::localPosition, &Transform::set_localPosition, kY, newY);
}
void Extensions::SetLocalPositionZ(const Ref<Transform>& t, float newZ)
{
    SetComponent(t, "SetLocalPositionZ", &Transform::localPosition, &Transform::set_localPosition, kZ, newZ);
}
// All three angles are read and written together, so y and z go back exactly as eulerAngles
// reported them in this call.
void Extensions::SetEulerAnglesX(const Ref<Transform>& t, float newX)
{
    SetComponent(t, "SetEulerAnglesX", &Transform::eulerAngles, &Transform::set_eulerAngles, kX, newX);
}
void Extensions::SetEulerAnglesY(const Ref<Transform>& t, float newY)
{
    SetComponent(t, "SetEulerAnglesY", &Transform::eulerAngles, &Transform::set_eulerAngles, kY, newY);
}
void Extensions::SetEulerAnglesZ(const Ref<Transform>& t, float newZ)
{
    SetComponent(t, "SetEulerAnglesZ", &Transform::eulerAngles, &Transform::set_eulerAngles, kZ, newZ);
}
void Extensions::SetLocalEulerAnglesX(const Ref<Transform>& t, float newX)
{
    SetComponent(t, "SetLocalEulerAnglesX", &Transform::localEulerAngles, &Transform::set_localEulerAngles, kX, newX);
}
void Extensions::SetLocalEulerAnglesY(const Ref<Transform>& t, float newY)
{
    SetComponent(t, "SetLocalEulerAnglesY", &Transform::localEulerAngles, &Transform::set_localEulerAngles, kY, newY);
}
void Extensions::SetLocalEulerAnglesZ(const Ref<Transform>& t, float newZ)
{
    SetComponent(t, "SetLocalEulerAnglesZ", &Transform::localEulerAngles, &Transform::set_localEulerAngles, kZ, newZ);
}
// The new value replaces the old factor and does not multiply it: scale (2, 2, 2) with newX 3
// becomes (3, 2, 2).
void Extensions::SetLocalScaleX(const Ref<Transform>& t, float newX)
{
    SetComponent(t, "SetLocalScaleX", &Transform::localScale, &Transform::set_localScale, kX, newX);
}
void Extensions::SetLocalScaleY(const Ref<Transform>& t, float newY)
{
    SetComponent(t, "SetLocalScaleY", &Transform::localScale, &Transform::set_localScale, kY, newY);
}
void Extensions::SetLocalScaleZ(const Ref<Transform>& t, float newZ)
{
    SetComponent(t, "SetLocalScaleZ", &Transform::localScale, &Transform::set_localScale, kZ, newZ);
}

void Extensions::SetClipRangeX(const Ref<toolkit::UIPanel>& t, float newX)
{
    SetComponent(t, "SetClipRangeX", &toolkit::UIPanel::clipRange, &toolkit::UIPanel::set_clipRange, kX, newX);
}
void Extensions::SetClipRangeY(const Ref<toolkit::UIPanel>& t, float newY)
{
    SetComponent(t, "SetClipRangeY", &toolkit::UIPanel::clipRange, &toolkit::UIPanel::set_clipRange, kY, newY);
}

void Extensions::SetPixelInsetX(const Ref<GUITexture>& t, float newX)
{
    SetInsetPart(t, "SetPixelInsetX", &Rect::set_x, newX);
}
void Extensions::SetPixelInsetY(const Ref<GUITexture>& t, float newY)
{
    SetInsetPart(t, "SetPixelInsetY", &Rect::set_y, newY);
}
// An inset at 10, 20 sized 100 by 50 with newW 80 stays at 10, 20 and becomes 80 by 50.
void Extensions::SetPixelInsetW(const Ref<GUITexture>& t, float newW)
{
    SetInsetPart(t, "SetPixelInsetW", &Rect::set_width, newW);
}
void Extensions::SetPixelInsetH(const Ref<GUITexture>& t, float newH)
{
    SetInsetPart(t, "SetPixelInsetH", &Rect::set_height, newH);
}
}  // namespace bookstore
