// The built-in values every device keeps for shaders to read: the vectors,
// matrices and texture records named by the built-in parameter tables, their
// defaults, and the light set-up that fills one light's entries.
#pragma once

#include <cstdint>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector4.h"

// Indices of the entries the device itself writes.
enum BuiltinVectorIndex : int
{
    kBuiltinVectorLightColor0 = 0,
    kBuiltinVectorLightPosition0 = 8,
    kBuiltinVectorSpotDirection0 = 16,
    kBuiltinVectorLightAtten0 = 24,
    kBuiltinVectorLightModelAmbient = 32,
    kBuiltinVectorProjectionParams = 36,
    kBuiltinVectorLODFade = 58,
    kBuiltinVectorLightmapST = 59,
};

enum BuiltinMatrixIndex : int
{
    kBuiltinMatrixView = 0,
    kBuiltinMatrixProjection = 1,
    kBuiltinMatrixViewProjection = 2,
    kBuiltinMatrixLightmap = 9,
    kBuiltinMatrixProjector = 10,
    kBuiltinMatrixProjectorDistance = 11,
    kBuiltinMatrixProjectorClip = 12,
};

constexpr int kMaxSupportedVertexLights = 8;

// A built-in texture's environment: which texture is bound, how its
// coordinates are scaled and offset. Empty until a texture is attached.
struct BuiltinTexEnv
{
    int32_t textureID = 0;
    int32_t dimension = 5;
    uint8_t attachment[48] = {};
    float texelScale[2] = {1.0f, 1.0f};
    float mipBias = 0.0f;
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};
    int32_t propertyIndex = -1;
};

struct BuiltinShaderValues
{
    Vector4f vectors[kBuiltinVectorCount];
    Matrix4x4f matrices[kBuiltinMatrixCount];
    BuiltinTexEnv textures[kBuiltinTextureCount];

    const Vector4f& GetVector(int index) const { return vectors[index]; }
    void SetVector(int index, const Vector4f& value) { vectors[index] = value; }
    const Matrix4x4f& GetMatrix(int index) const { return matrices[index]; }
    void SetMatrix(int index, const Matrix4x4f& value) { matrices[index] = value; }
};

void InitBuiltinShaderValues(BuiltinShaderValues& values);

// What a light hands to the set-up. For a directional light `position`
// holds its direction.
struct LightRecord
{
    float position[3] = {};
    float pad0 = 0.0f;
    float spotDirection[3] = {};
    float pad1 = 0.0f;
    float color[4] = {};
    float range = 0.0f;
    float quadraticAttenuation = 0.0f;
    float spotAngle = 0.0f;
    int type = 0;
};

constexpr int kLightTypeDirectional = 1;

// Fills light `index`'s colour, view-space position, spot direction and
// attenuation from the view matrix held in the values.
void SetupLightValues(BuiltinShaderValues& values, int index, const LightRecord& light);

// When `name` is a per-draw matrix, fills its record and answers true.
bool CheckBuiltinInstanceMatrix(BuiltinMatrixParamIndex records[kBuiltinInstanceMatrixCount], const char* name,
                                int location, int16_t rows, int16_t columns, int constantBufferWord);
