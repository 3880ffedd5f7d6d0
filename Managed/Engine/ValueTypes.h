// The math and colour value types of the engine assembly. Each is laid out
// exactly as the engine's native value, so that script fields and call
// arguments are copied as bytes.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
struct Vector2
{
    float x, y;
};

struct Vector3
{
    float x, y, z;
};

struct Vector4
{
    float x, y, z, w;
};

struct Quaternion
{
    float x, y, z, w;
};

// Column-major: mRC is row R, column C, stored column after column.
struct Matrix4x4
{
    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;
};

struct Rect
{
    float m_XMin, m_YMin, m_Width, m_Height;
};

struct Bounds
{
    Vector3 m_Center;
    Vector3 m_Extents;
};

struct Color
{
    float r, g, b, a;
};

struct Color32
{
    uint8_t r, g, b, a;
};

struct LayerMask
{
    int32_t m_Mask;
};
}  // namespace MoxelEngine
