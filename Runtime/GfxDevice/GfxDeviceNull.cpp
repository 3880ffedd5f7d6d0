#include "Runtime/GfxDevice/GfxDeviceNull.h"

#include <algorithm>

GfxDeviceNull::GfxDeviceNull()
{
    m_World.SetIdentity();
    m_WorldView.SetIdentity();
    m_Projection.SetIdentity();
    m_BuiltinParamValues.matrices[kBuiltinMatrixView].SetIdentity();
    m_Renderer = kGfxRendererNull;
    m_Initialized = true;
}

void GfxDeviceNull::SetViewMatrix(const Matrix4x4f& matrix) { m_BuiltinParamValues.matrices[kBuiltinMatrixView] = matrix; }

void GfxDeviceNull::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_BuiltinParamValues.matrices[kBuiltinMatrixProjection] = matrix;
}

const Matrix4x4f& GfxDeviceNull::GetWorldViewMatrix()
{
    m_WorldView = GetViewMatrix();
    m_WorldView *= m_World;
    return m_WorldView;
}

void GfxDeviceNull::SetScissorRect(const RectInt& rect)
{
    m_Scissor = rect;
    m_ScissorEnabled = true;
}

void GfxDeviceNull::DisableLights(int firstUnusedLight)
{
    for (int i = std::max(firstUnusedLight, 0); i < kMaxSupportedVertexLights; ++i)
    {
        m_BuiltinParamValues.vectors[kBuiltinVectorLightColor0 + i] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        m_BuiltinParamValues.vectors[kBuiltinVectorLightPosition0 + i] = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
    }
}

void GfxDeviceNull::SetLight(int index, const LightRecord& light)
{
    if (index < 0 || index >= kMaxSupportedVertexLights)
        return;
    SetupLightValues(m_BuiltinParamValues, index, light);
}

void GfxDeviceNull::SetAmbient(const float color[4])
{
    m_BuiltinParamValues.vectors[kBuiltinVectorLightModelAmbient] = Vector4f(color[0], color[1], color[2], color[3]);
}
