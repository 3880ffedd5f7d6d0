// GfxDeviceNull: the device with no GPU behind it. Always valid, draws
// nothing, keeps the matrices and states it is given so callers read back
// what they set, and hands its statistics to the shell at present.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

class GfxDeviceNull : public GfxDevice
{
public:
    GfxDeviceNull();

    void Clear(uint32_t, const float*, float, int) override {}
    DeviceBlendState* CreateBlendState(const GfxBlendStateDesc&) override { return nullptr; }
    DeviceDepthState* CreateDepthState(const GfxDepthStateDesc&) override { return nullptr; }
    DeviceStencilState* CreateStencilState(const GfxStencilStateDesc&) override { return nullptr; }
    DeviceRasterState* CreateRasterState(const GfxRasterStateDesc&) override { return nullptr; }
    void SetBlendState(const DeviceBlendState*, float) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetStencilState(const DeviceStencilState*, int) override {}
    void SetWireframe(bool wireframe) override { m_Wireframe = wireframe; }
    bool GetWireframe() const override { return m_Wireframe; }
    void SetInvertCulling(bool invert) override { m_InvertCulling = invert; }
    void SetForceCullMode(int mode) override { m_ForceCullMode = mode; }
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override { m_World = matrix; }
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_BuiltinParamValues.matrices[kBuiltinMatrixView]; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetNegativeScaleWinding(bool) override {}

    void SetViewport(const RectInt& rect) override { m_Viewport = rect; }
    RectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    RectInt GetScissorRect() const override { return m_Scissor; }

    void SetTexture(ShaderStage, int, int, TextureID, int, float) override {}
    void SetTextureParams(TextureID, int, int, int, int, float, bool, int) override {}
    bool IsShaderActive(ShaderStage) const override { return false; }

    void DisableLights(int firstUnusedLight) override;
    void SetLight(int index, const LightRecord& light) override;
    void SetAmbient(const float color[4]) override;

    RenderSurfaceBase* CreateRenderColorSurface(TextureID, int, int, int, int, int, int, uint32_t) override
    {
        return nullptr;
    }
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID, int, int, int, int, int, uint32_t) override
    {
        return nullptr;
    }
    void ResolveColorSurface(RenderSurfaceBase*, RenderSurfaceBase*) override {}
    void DiscardContents(RenderSurfaceBase*&) override {}
    void SetRenderSurfaceFlags(RenderSurfaceBase*, uint32_t, uint32_t) override {}

    void UploadTexture2D(TextureID, int, const uint8_t*, size_t, int, int, int, int, uint32_t, int) override {}
    void UploadTextureSubData2D(TextureID, const uint8_t*, size_t, int, int, int, int, int, int, int) override {}
    void UploadTextureCube(TextureID, const uint8_t*, size_t, size_t, int, int, uint32_t, int) override {}
    void UploadTexture3D(TextureID, const uint8_t*, size_t, int, int, int, int, int, uint32_t) override {}
    void DeleteTexture(TextureID) override {}
    bool DefersPresentToRender() const override { return false; }
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    void PresentFrame() override { PresentWithStats(m_Stats); }
    bool IsValidState() override { return true; }
    void FinishRendering() override {}
    bool CaptureScreenshot(int, int, int, int, uint8_t*) override { return false; }
    bool ReadbackImage(ImageReference&, int, int, int, int, int, int) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int, int, int, int) override {}
    void BeforeDrawCall() override {}
    void RecreateDeviceResources() override {}

private:
    Matrix4x4f m_World;
    Matrix4x4f m_WorldView;
    Matrix4x4f m_Projection;
    RectInt m_Viewport;
    RectInt m_Scissor;
    bool m_ScissorEnabled = false;
    bool m_Wireframe = false;
};
