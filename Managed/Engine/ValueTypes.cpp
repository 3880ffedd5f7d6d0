// Registrations of the engine assembly's value types.
#include "Managed/Engine/ValueTypes.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

using namespace MoxelEngine;

// Describes the engine's value structs to the script runtime, one block for each type, naming the
// C++ members that make up its fields. The blocks hold no logic; a member left out of its block is
// not described here.
MOXEL_ENGINE_STRUCT(Vector2, "Vector2")
{
    OSTRAC_FIELD(x);
    OSTRAC_FIELD(y);
}
MOXEL_ENGINE_STRUCT(Vector3, "Vector3")
{
    OSTRAC_FIELD(x);
    OSTRAC_FIELD(y);
    OSTRAC_FIELD(z);
}
MOXEL_ENGINE_STRUCT(Vector4, "Vector4")
{
    OSTRAC_FIELD(x);
    OSTRAC_FIELD(y);
    OSTRAC_FIELD(z);
    OSTRAC_FIELD(w);
}
MOXEL_ENGINE_STRUCT(Quaternion, "Quaternion")
{
    OSTRAC_FIELD(x);
    OSTRAC_FIELD(y);
    OSTRAC_FIELD(z);
    OSTRAC_FIELD(w);
}
// The first digit runs fastest: m00, m10, m20, m30, then m01, so m12 is the tenth of the sixteen.
MOXEL_ENGINE_STRUCT(Matrix4x4, "Matrix4x4")
{
    OSTRAC_FIELD(m00);
    OSTRAC_FIELD(m10);
    OSTRAC_FIELD(m20);
    OSTRAC_FIELD(m30);
    OSTRAC_FIELD(m01);
    OSTRAC_FIELD(m11);
    OSTRAC_FIELD(m21);
    OSTRAC_FIELD(m31);
    OSTRAC_FIELD(m02);
    OSTRAC_FIELD(m12);
    OSTRAC_FIELD(m22);
    OSTRAC_FIELD(m32);
    OSTRAC_FIELD(m03);
    OSTRAC_FIELD(m13);
    OSTRAC_FIELD(m23);
    OSTRAC_FIELD(m33);
}
// Kept as a minimum corner and a size, so a maximum edge has to be worked out and is no field.
MOXEL_ENGINE_STRUCT(Rect, "Rect")
{
    OSTRAC_FIELD(m_XMin).Private();
    OSTRAC_FIELD(m_YMin).Private();
    OSTRAC_FIELD(m_Width).Private();
    OSTRAC_FIELD(m_Height).Private();
}
// Both fields are marked private, unlike those of the vectors.
MOXEL_ENGINE_STRUCT(Bounds, "Bounds")
{
    OSTRAC_FIELD(m_Center).Private();
    OSTRAC_FIELD(m_Extents).Private();
}
MOXEL_ENGINE_STRUCT(Color, "Color")
{
    OSTRAC_FIELD(r);
    OSTRAC_FIELD(g);
    OSTRAC_FIELD(b);
    OSTRAC_FIELD(a);
}
MOXEL_ENGINE_STRUCT(Color32, "Color32")
{
    OSTRAC_FIELD(r);
    OSTRAC_FIELD(g);
    OSTRAC_FIELD(b);
    OSTRAC_FIELD(a);
}
MOXEL_ENGINE_STRUCT(LayerMask, "LayerMask") { OSTRAC_FIELD(m_Mask).Private(); }
