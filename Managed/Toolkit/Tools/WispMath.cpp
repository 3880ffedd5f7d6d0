#include "Managed/Toolkit/Tools/WispMath.h"

#include <cmath>
#include <limits>
#include <string>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/Matrix4x4.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Widgets/UISlicedSprite.h"

namespace toolkit
{
namespace
{
// The single-precision constant nearest to 1 / 255: a multiplication, not a division.
constexpr float kByteToUnit = 0.003921569f;
// Springs step in milliseconds and never take more than a second at once.
constexpr float kSpringStepsPerSecond = 1000.0f;
constexpr float kSpringStep = 0.001f;
constexpr float kSpringLongestStep = 1.0f;
// What one millisecond of velocity moves.
constexpr float kDampenMove = 0.06f;

int32_t SpringSteps(float deltaTime)
{
    if (deltaTime > kSpringLongestStep)
        deltaTime = kSpringLongestStep;
    return MoxelEngine::Mathf::RoundToInt(deltaTime * kSpringStepsPerSecond);
}

// Corner x and y of a widget's rectangle centred on its unit square.
struct WidgetCorners
{
    Vector3 corners[4];
};

// The rectangle moved in by inset (left, low, right, high) in widget units.
WidgetCorners CornersOf(UIWidget& widget,
                        const MoxelEngine::Vector4& inset = MoxelEngine::Vector4(0.0f, 0.0f, 0.0f, 0.0f))
{
    const Vector2 size = widget.relativeSize();
    const Vector2 offset = widget.pivotOffset();
    const float x = (offset.x + 0.5f) * size.x;
    const float y = (offset.y - 0.5f) * size.y;
    const Vector2 half = size * 0.5f;
    const float xLow = x - half.x + inset.x, xHigh = x + half.x - inset.z;
    const float yLow = y - half.y + inset.y, yHigh = y + half.y - inset.w;
    return {{Vector3(xLow, yLow, 0.0f), Vector3(xLow, yHigh, 0.0f), Vector3(xHigh, yLow, 0.0f),
             Vector3(xHigh, yHigh, 0.0f)}};
}

// Every corner of every active widget under child, through the mapping;
// false when there are none.
template <class Map>
bool EncloseWidgets(Transform* child, Map map, Vector3& vMin, Vector3& vMax)
{
    const auto widgets = child->GetComponentsInChildren<UIWidget>();
    if (!widgets || widgets.Length() == 0)
        return false;
    constexpr float kLargest = std::numeric_limits<float>::max();
    vMin = Vector3(kLargest, kLargest, kLargest);
    vMax = Vector3(-kLargest, -kLargest, -kLargest);
    for (const ostrac::Ref<UIWidget>& widget : widgets)
    {
        const ostrac::Ref<Transform> t = widget->cachedTransform();
        for (const Vector3& corner : CornersOf(*widget).corners)
        {
            const Vector3 point = map(t->TransformPoint(corner));
            vMax = Vector3::Max(point, vMax);
            vMin = Vector3::Min(point, vMin);
        }
    }
    return true;
}

Bounds BoundsBetween(const Vector3& vMin, const Vector3& vMax)
{
    Bounds bounds(vMin, Vector3::zero());
    bounds.Encapsulate(vMax);
    return bounds;
}
}  // namespace

float WispMath::Lerp(float from, float to, float factor) { return from * (1.0f - factor) + to * factor; }

int32_t WispMath::ClampIndex(int32_t val, int32_t max)
{
    if (val < 0)
        return 0;
    return val < max ? val : max - 1;
}

int32_t WispMath::RepeatIndex(int32_t val, int32_t max)
{
    if (max < 1)
        return 0;
    while (val < 0)
        val += max;
    while (val >= max)
        val -= max;
    return val;
}

float WispMath::WrapAngle(float angle)
{
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

float WispMath::Wrap01(float val) { return val - static_cast<float>(MoxelEngine::Mathf::FloorToInt(val)); }

int32_t WispMath::HexToDecimal(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    return 15;
}

char16_t WispMath::DecimalToHexChar(int32_t num)
{
    if (num > 15)
        return u'F';
    if (num < 10)
        return static_cast<char16_t>(48 + num);
    return static_cast<char16_t>(55 + num);
}

ostrac::Ref<ostrac::String> WispMath::DecimalToHex(int32_t num)
{
    const uint32_t bits = static_cast<uint32_t>(num) & 0xFFFFFFu;
    std::u16string text(6, u'0');
    for (int32_t i = 0; i < 6; ++i)
        text[static_cast<size_t>(5 - i)] = DecimalToHexChar(static_cast<int32_t>((bits >> (4 * i)) & 0xFu));
    return ToScriptString(text);
}

int32_t WispMath::ColorToInt(const Color& c)
{
    using MoxelEngine::Mathf;
    const uint32_t r = static_cast<uint32_t>(Mathf::RoundToInt(c.r * 255.0f));
    const uint32_t g = static_cast<uint32_t>(Mathf::RoundToInt(c.g * 255.0f));
    const uint32_t b = static_cast<uint32_t>(Mathf::RoundToInt(c.b * 255.0f));
    const uint32_t a = static_cast<uint32_t>(Mathf::RoundToInt(c.a * 255.0f));
    return static_cast<int32_t>((r << 24) | (g << 16) | (b << 8) | a);
}

Color WispMath::IntToColor(int32_t val)
{
    const uint32_t bits = static_cast<uint32_t>(val);
    return Color(static_cast<float>((bits >> 24) & 0xFFu) * kByteToUnit,
                 static_cast<float>((bits >> 16) & 0xFFu) * kByteToUnit,
                 static_cast<float>((bits >> 8) & 0xFFu) * kByteToUnit, static_cast<float>(bits & 0xFFu) * kByteToUnit);
}

Color WispMath::HexToColor(uint32_t val) { return IntToColor(static_cast<int32_t>(val)); }

ostrac::Ref<ostrac::String> WispMath::IntToBinary(int32_t val, int32_t bits)
{
    std::u16string text;
    for (int32_t bit = bits - 1; bit >= 0; --bit)
    {
        if (bit == 7 || bit == 15 || bit == 23)
            text.push_back(u' ');
        text.push_back(((static_cast<uint32_t>(val) >> bit) & 1u) != 0 ? u'1' : u'0');
    }
    return ToScriptString(text);
}

Rect WispMath::ConvertToTexCoords(Rect rect, int32_t width, int32_t height)
{
    Rect result = rect;
    if (width != 0 && height != 0)
    {
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        result.set_xMin(rect.xMin() / w);
        result.set_xMax(rect.xMax() / w);
        result.set_yMin(1.0f - rect.yMax() / h);
        result.set_yMax(1.0f - rect.yMin() / h);
    }
    return result;
}

Rect WispMath::ConvertToPixels(Rect rect, int32_t width, int32_t height, bool round)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    float xMin = rect.xMin() * w;
    float xMax = rect.xMax() * w;
    float yMin = (1.0f - rect.yMax()) * h;
    float yMax = (1.0f - rect.yMin()) * h;
    if (round)
    {
        using MoxelEngine::Mathf;
        xMin = static_cast<float>(Mathf::RoundToInt(xMin));
        xMax = static_cast<float>(Mathf::RoundToInt(xMax));
        yMin = static_cast<float>(Mathf::RoundToInt(yMin));
        yMax = static_cast<float>(Mathf::RoundToInt(yMax));
    }
    Rect result = rect;
    result.set_xMin(xMin);
    result.set_xMax(xMax);
    result.set_yMin(yMin);
    result.set_yMax(yMax);
    return result;
}

Rect WispMath::MakePixelPerfect(Rect rect)
{
    using MoxelEngine::Mathf;
    rect.set_xMin(static_cast<float>(Mathf::RoundToInt(rect.xMin())));
    rect.set_yMin(static_cast<float>(Mathf::RoundToInt(rect.yMin())));
    rect.set_xMax(static_cast<float>(Mathf::RoundToInt(rect.xMax())));
    rect.set_yMax(static_cast<float>(Mathf::RoundToInt(rect.yMax())));
    return rect;
}

Rect WispMath::MakePixelPerfect(Rect rect, int32_t width, int32_t height)
{
    rect = ConvertToPixels(rect, width, height, true);
    rect = MakePixelPerfect(rect);
    return ConvertToTexCoords(rect, width, height);
}

bool WispMath::UsesHalfPixelOffset()
{
    using MoxelEngine::RuntimePlatform;
    const RuntimePlatform platform = MoxelEngine::Application::platform();
    return platform == RuntimePlatform::WindowsPlayer || platform == RuntimePlatform::WindowsWebPlayer ||
           platform == RuntimePlatform::WindowsEditor;
}

Vector3 WispMath::ApplyHalfPixelOffset(const Vector3& pos)
{
    if (!UsesHalfPixelOffset())
        return pos;
    return Vector3(pos.x - 0.5f, pos.y + 0.5f, pos.z);
}

Vector3 WispMath::ApplyHalfPixelOffset(const Vector3& pos, const Vector3& scale)
{
    if (!UsesHalfPixelOffset())
        return pos;
    using MoxelEngine::Mathf;
    Vector3 result = pos;
    if (Mathf::RoundToInt(scale.x) == Mathf::RoundToInt(scale.x * 0.5f) * 2)
        result.x -= 0.5f;
    if (Mathf::RoundToInt(scale.y) == Mathf::RoundToInt(scale.y * 0.5f) * 2)
        result.y += 0.5f;
    return result;
}

float WispMath::RotateTowards(float from, float to, float maxAngle)
{
    float difference = WrapAngle(to - from);
    if (std::fabs(difference) > maxAngle)
        difference = maxAngle * MoxelEngine::Mathf::Sign(difference);
    return from + difference;
}

Vector2 WispMath::ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea)
{
    const Vector2 contentSize = maxRect - minRect;
    const Vector2 areaSize = maxArea - minArea;
    if (contentSize.x > areaSize.x)
    {
        const float difference = contentSize.x - areaSize.x;
        minArea.x -= difference;
        maxArea.x += difference;
    }
    if (contentSize.y > areaSize.y)
    {
        const float difference = contentSize.y - areaSize.y;
        minArea.y -= difference;
        maxArea.y += difference;
    }
    Vector2 offset = Vector2::zero();
    if (minRect.x < minArea.x)
        offset.x += minArea.x - minRect.x;
    if (maxRect.x > maxArea.x)
        offset.x -= maxRect.x - maxArea.x;
    if (minRect.y < minArea.y)
        offset.y += minArea.y - minRect.y;
    if (maxRect.y > maxArea.y)
        offset.y -= maxRect.y - maxArea.y;
    return offset;
}

float WispMath::SpringLerp(float strength, float deltaTime) { return SpringLerp(0.0f, 1.0f, strength, deltaTime); }

float WispMath::SpringLerp(float from, float to, float strength, float deltaTime)
{
    const int32_t steps = SpringSteps(deltaTime);
    const float factor = kSpringStep * strength;
    for (int32_t i = 0; i < steps; ++i)
        from = MoxelEngine::Mathf::Lerp(from, to, factor);
    return from;
}

Vector2 WispMath::SpringLerp(const Vector2& from, const Vector2& to, float strength, float deltaTime)
{
    return Vector2::Lerp(from, to, SpringLerp(strength, deltaTime));
}

Vector3 WispMath::SpringLerp(const Vector3& from, const Vector3& to, float strength, float deltaTime)
{
    return Vector3::Lerp(from, to, SpringLerp(strength, deltaTime));
}

Quaternion WispMath::SpringLerp(const Quaternion& from, const Quaternion& to, float strength, float deltaTime)
{
    return Quaternion::Slerp(from, to, SpringLerp(strength, deltaTime));
}

Vector3 WispMath::SpringDampen(Vector3& velocity, float strength, float deltaTime)
{
    const int32_t steps = SpringSteps(deltaTime);
    const float dampening = 1.0f - kSpringStep * strength;
    Vector3 offset = Vector3::zero();
    for (int32_t i = 0; i < steps; ++i)
    {
        offset = offset + velocity * kDampenMove;
        velocity = velocity * dampening;
    }
    return offset;
}

Vector2 WispMath::SpringDampen(Vector2& velocity, float strength, float deltaTime)
{
    Vector3 velocity3 = velocity;
    const Vector3 offset = SpringDampen(velocity3, strength, deltaTime);
    velocity = Vector2(velocity3.x, velocity3.y);
    return Vector2(offset.x, offset.y);
}

Bounds WispMath::CalculateRelativeWidgetBounds(Transform* root, Transform* child)
{
    const MoxelEngine::Matrix4x4 toRoot = root->worldToLocalMatrix();
    Vector3 vMin, vMax;
    if (!EncloseWidgets(
            child, [&](const Vector3& world) { return toRoot.MultiplyPoint3x4(world); }, vMin, vMax))
        return Bounds(Vector3::zero(), Vector3::zero());
    return BoundsBetween(vMin, vMax);
}

Bounds WispMath::CalculateRelativeWidgetBounds(Transform* trans) { return CalculateRelativeWidgetBounds(trans, trans); }

Bounds WispMath::CalculateAbsoluteWidgetBounds(Transform* trans)
{
    Vector3 vMin, vMax;
    if (!EncloseWidgets(
            trans, [](const Vector3& world) { return world; }, vMin, vMax))
        return Bounds(trans->position(), Vector3::zero());
    return BoundsBetween(vMin, vMax);
}

Bounds WispMath::CalculateRelativeInnerBounds(Transform* trans, UISprite* sprite)
{
    if (UISlicedSprite* sliced =
            ostrac::IsInstanceOf<UISlicedSprite>(sprite) ? static_cast<UISlicedSprite*>(sprite) : nullptr)
        return CalculateRelativeInnerBounds(trans, sliced);
    return CalculateRelativeWidgetBounds(trans, sprite->cachedTransform().Get());
}

Bounds WispMath::CalculateRelativeInnerBounds(Transform* trans, UISlicedSprite* sprite)
{
    const MoxelEngine::Matrix4x4 toRoot = trans->worldToLocalMatrix();
    const ostrac::Ref<Transform> t = sprite->cachedTransform();
    MoxelEngine::Vector4 border = sprite->border();
    const Vector3 scale = t->localScale();
    if (scale.x != 0.0f)
    {
        border.x /= scale.x;
        border.z /= scale.x;
    }
    if (scale.y != 0.0f)
    {
        border.y /= scale.y;
        border.w /= scale.y;
    }
    const WidgetCorners inner = CornersOf(*sprite, border);
    Bounds bounds(toRoot.MultiplyPoint3x4(t->TransformPoint(inner.corners[0])), Vector3::zero());
    for (int32_t i = 1; i < 4; ++i)
        bounds.Encapsulate(toRoot.MultiplyPoint3x4(t->TransformPoint(inner.corners[i])));
    return bounds;
}
}  // namespace toolkit
