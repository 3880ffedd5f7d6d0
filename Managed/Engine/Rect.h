// Rect: a rectangle of position and size (which may be negative), laid out
// as the engine's Rectf.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Vector2.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct Rect
{
    float m_XMin, m_YMin, m_Width, m_Height;

    Rect() = default;
    constexpr Rect(float left, float top, float width, float height)
        : m_XMin(left), m_YMin(top), m_Width(width), m_Height(height)
    {
    }

    float x() const { return m_XMin; }
    void set_x(float value) { m_XMin = value; }
    float y() const { return m_YMin; }
    void set_y(float value) { m_YMin = value; }
    float width() const { return m_Width; }
    void set_width(float value) { m_Width = value; }
    float height() const { return m_Height; }
    void set_height(float value) { m_Height = value; }
    Vector2 position() const { return Vector2(m_XMin, m_YMin); }
    Vector2 center() const { return Vector2(m_XMin + m_Width * 0.5f, m_YMin + m_Height * 0.5f); }
    Vector2 size() const { return Vector2(m_Width, m_Height); }

    // Setting a minimum keeps the opposite edge where it was.
    float xMin() const { return m_XMin; }
    void set_xMin(float value);
    float yMin() const { return m_YMin; }
    void set_yMin(float value);
    float xMax() const { return m_XMin + m_Width; }
    void set_xMax(float value) { m_Width = value - m_XMin; }
    float yMax() const { return m_YMin + m_Height; }
    void set_yMax(float value) { m_Height = value - m_YMin; }

    // Half-open: the left and top edges are inside, the right and bottom
    // edges outside; z is ignored.
    bool Contains(const Vector2& point) const;
    bool Contains(const Vector3& point) const;

    bool Equals(const ostrac::Object* other) const;
    // Mixed in the order x, width, y, height.
    int32_t GetHashCode() const;
    // "(x:0.00, y:0.00, width:10.00, height:10.00)"
    ostrac::Ref<ostrac::String> ToString() const;
};

// Exact: every field equal with plain float == (NaN never equal).
bool operator==(const Rect& lhs, const Rect& rhs);
bool operator!=(const Rect& lhs, const Rect& rhs);

// The engine reads and writes it in place: 16 bytes, fields in declared order.
static_assert(sizeof(Rect) == 16 && std::is_trivially_copyable_v<Rect> && std::is_standard_layout_v<Rect>);
}  // namespace MoxelEngine
