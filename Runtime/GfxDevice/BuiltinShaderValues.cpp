/*
 * Fills the table of shader vectors, matrices and texture records with defaults, then writes a
 * light's four vectors into it, each at its kind's base index plus the light's index. Light set-up
 * reads the view matrix from the same table, so that matrix must be stored first, and a later view
 * change does not update lights already written. A separate lookup records where a program keeps a
 * per-draw matrix.
 */
#include "Runtime/GfxDevice/BuiltinShaderValues.h"

#include <cmath>
#include <cstring>

void InitBuiltinShaderValues(BuiltinShaderValues& values)
{
    for (BuiltinTexEnv& texture : values.textures)
        texture = BuiltinTexEnv();
    std::memset(values.vectors, 0, sizeof(values.vectors));
    // Matrices start as all zeros, not identity.
    std::memset(values.matrices, 0, sizeof(values.matrices));
    for (int i = 0; i < kMaxSupportedVertexLights; ++i)
        values.vectors[kBuiltinVectorLightPosition0 + i] = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
}

namespace
{
// Uses only the upper 3x3 of the view, so translation is left out and w passes through unchanged.
Vector4f RotateByView(const Matrix4x4f& view, const float v[3], float w)
{
    return Vector4f(view.Get(0, 0) * v[0] + view.Get(0, 1) * v[1] + view.Get(0, 2) * v[2],
                    view.Get(1, 0) * v[0] + view.Get(1, 1) * v[1] + view.Get(1, 2) * v[2],
                    view.Get(2, 0) * v[0] + view.Get(2, 1) * v[1] + view.Get(2, 2) * v[2], w);
}

constexpr float kPi = 3.1415927f;
}  // namespace

void SetupLightValues(BuiltinShaderValues& values, int index, const LightRecord& light)
{
    const Matrix4x4f& view = values.matrices[kBuiltinMatrixView];
    values.vectors[kBuiltinVectorLightColor0 + index] =
        Vector4f(light.color[0], light.color[1], light.color[2], light.color[3]);

    Vector4f position = RotateByView(view, light.position, 0.0f);
    // A direction is negated and keeps w = 0; with an identity view, (0, 0, -1) becomes (0, 0, 1,
    // 0). Other lights add the view's translation and get w = 1.
    if (light.type == kLightTypeDirectional)
        position = Vector4f(-position.x, -position.y, -position.z, 0.0f);
    else
        position = Vector4f(position.x + view.Get(0, 3), position.y + view.Get(1, 3), position.z + view.Get(2, 3), 1.0f);
    values.vectors[kBuiltinVectorLightPosition0 + index] = position;

    const float rangeSquared = light.range * light.range;
    if (light.spotAngle > 0.0f)
    {
        const Vector4f direction = RotateByView(view, light.spotDirection, 0.0f);
        values.vectors[kBuiltinVectorSpotDirection0 + index] = Vector4f(-direction.x, -direction.y, -direction.z, 0.0f);
        // spotAngle is the full cone in degrees. For 60, cosOuter is cos 30 = 0.866, cosInner is
        // cos 15 = 0.966, and inverse is about 10.
        const float radians = light.spotAngle / 360.0f * 2.0f * kPi;
        const float cosOuter = std::cos(radians / 2.0f);
        const float cosInner = std::cos(radians / 4.0f);
        const float difference = cosInner - cosOuter;
        // Tiny angles can round both cosines to the same value, which would divide by zero.
        const float inverse = difference != 0.0f ? 1.0f / difference : 1.0f;
        values.vectors[kBuiltinVectorLightAtten0 + index] =
            Vector4f(cosOuter, inverse, light.quadraticAttenuation, rangeSquared);
    }
    else
    {
        values.vectors[kBuiltinVectorSpotDirection0 + index] = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
        // No cosine is below -1, so this outer limit excludes no direction.
        values.vectors[kBuiltinVectorLightAtten0 + index] =
            Vector4f(-1.0f, 1.0f, light.quadraticAttenuation, rangeSquared);
    }
}

bool CheckBuiltinInstanceMatrix(BuiltinMatrixParamIndex records[kBuiltinInstanceMatrixCount], const char* name,
                                int location, int16_t rows, int16_t columns, int constantBufferWord)
{
    int index = 0;
    if (!FindBuiltinInstanceMatrix(name, &index))
        return false;
    records[index] = {location, rows, columns, constantBufferWord};
    return true;
}
