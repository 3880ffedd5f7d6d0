// WispMath: the toolkit's numeric operations: index and angle wrapping,
// hexadecimal and packed colours, pixel and texture-coordinate rectangles,
// half-pixel offsets, springs stepped in milliseconds so that they depend on
// the elapsed time only, rectangle constraining, the bounds of widget
// trees, odd pixel sizes and clamping to the unit range.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Managed/Engine/Bounds.h"
#include "Managed/Engine/Color.h"
#include "Managed/Engine/Quaternion.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class Transform;
}  // namespace MoxelEngine

namespace toolkit
{
class UISprite;
class UISlicedSprite;
using MoxelEngine::Bounds;
using MoxelEngine::Color;
using MoxelEngine::Quaternion;
using MoxelEngine::Rect;
using MoxelEngine::Transform;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;

class WispMath
{
public:
    // Not clamped.
    static float Lerp(float from, float to, float factor);
    static int32_t ClampIndex(int32_t val, int32_t max);
    // val brought into [0, max); 0 when max < 1.
    static int32_t RepeatIndex(int32_t val, int32_t max);
    // Into [-180, 180].
    static float WrapAngle(float angle);
    static float Wrap01(float val);
    // Any character that is no hexadecimal digit counts as 15.
    static int32_t HexToDecimal(char16_t ch);
    static char16_t DecimalToHexChar(int32_t num);
    // The low 24 bits as six upper-case digits.
    static ostrac::Ref<ostrac::String> DecimalToHex(int32_t num);
    // 0xRRGGBBAA, each channel rounded from × 255.
    static int32_t ColorToInt(const Color& c);
    static Color IntToColor(int32_t val);
    static Color HexToColor(uint32_t val);
    // The lowest bits, most significant first, a space before bits 7, 15 and 23.
    static ostrac::Ref<ostrac::String> IntToBinary(int32_t val, int32_t bits);

    // Pixel rectangles (y down) and texture coordinates (y up).
    static Rect ConvertToTexCoords(Rect rect, int32_t width, int32_t height);
    static Rect ConvertToPixels(Rect rect, int32_t width, int32_t height, bool round);
    static Rect MakePixelPerfect(Rect rect);
    static Rect MakePixelPerfect(Rect rect, int32_t width, int32_t height);

    // Only on the desktop platforms that sample at pixel corners; unchanged here.
    static Vector3 ApplyHalfPixelOffset(const Vector3& pos);
    static Vector3 ApplyHalfPixelOffset(const Vector3& pos, const Vector3& scale);
    static bool UsesHalfPixelOffset();

    static float RotateTowards(float from, float to, float maxAngle);

    // The offset that moves the content rectangle into the area.
    static Vector2 ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea);

    // The blend factor of one frame: 1 - (1 - strength / 1000) ^ milliseconds.
    static float SpringLerp(float strength, float deltaTime);
    static float SpringLerp(float from, float to, float strength, float deltaTime);
    static Vector2 SpringLerp(const Vector2& from, const Vector2& to, float strength, float deltaTime);
    static Vector3 SpringLerp(const Vector3& from, const Vector3& to, float strength, float deltaTime);
    static Quaternion SpringLerp(const Quaternion& from, const Quaternion& to, float strength, float deltaTime);
    // The distance covered; the velocity is decayed in place.
    static Vector3 SpringDampen(Vector3& velocity, float strength, float deltaTime);
    static Vector2 SpringDampen(Vector2& velocity, float strength, float deltaTime);

    // The bounds of the widgets under child (active objects) in root's space.
    static Bounds CalculateRelativeWidgetBounds(Transform* root, Transform* child);
    static Bounds CalculateRelativeWidgetBounds(Transform* trans);
    // The same in world space.
    static Bounds CalculateAbsoluteWidgetBounds(Transform* trans);
    // A sliced sprite's rectangle inside its border, in trans's space; any
    // other sprite's whole bounds.
    static Bounds CalculateRelativeInnerBounds(Transform* trans, UISprite* sprite);
    static Bounds CalculateRelativeInnerBounds(Transform* trans, UISlicedSprite* sprite);
};

// Whether a pixel size is odd, so a widget centred on it sits on a half pixel.
inline bool IsOdd(int32_t size) { return size % 2 != 0; }
inline float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace toolkit
