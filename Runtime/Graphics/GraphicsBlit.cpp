#include "Runtime/Graphics/GraphicsBlit.h"

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CubemapConvolution.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
void DrawFullscreenQuad(GfxDevice& device, const VertexChannelMap* channels)
{
    device.ImmediateBegin(kPrimitiveQuads, channels);
    constexpr float kCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& corner : kCorners)
    {
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}

void BlitPasses(Texture* source, RenderTexture* destination, int cubeFace, Material& material, int pass)
{
    const int passCount = material.GetPassCount();
    if (pass < -1 || pass >= passCount)
    {
        LogError(FormatString("Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d", pass,
                              material.GetName(), passCount)
                     .c_str());
        return;
    }
    RenderTexture::SetActive(destination, 0, cubeFace);
    static const int s_MainTex = GetPropertyNameIndex("_MainTex");
    if (source != nullptr)
        material.SetTexture(s_MainTex, source);
    GfxDevice& device = GetGfxDevice();
    DeviceMatrixScope matrices;
    LoadFullscreenOrtho(false, -1.0f, 100.0f);
    const int first = pass == -1 ? 0 : pass;
    const int end = pass == -1 ? passCount : pass + 1;
    for (int p = first; p < end; ++p)
        if (const VertexChannelMap* channels = material.SetPass(p, GetDefaultPassContext(), 0))
            DrawFullscreenQuad(device, channels);
}

// The process-wide material of a copy shader, kept by instance ID: the
// material goes with the object model.
Material* CopyMaterial(const char* shaderName, int32_t& materialID)
{
    Material* material = DynamicObjectCast<Material>(Object::IDToPointer(materialID));
    if (material == nullptr)
    {
        Shader* shader = FindShaderThroughScriptMapper(shaderName);
        if (shader == nullptr)
            return nullptr;
        material = Material::CreateMaterial(shader, Material::kProcessWideHideFlags);
        materialID = material->GetInstanceID();
    }
    return material;
}
}  // namespace

void BlitWithMaterial(Texture* source, RenderTexture* destination, Material& material, int pass)
{
    BlitPasses(source, destination, -1, material, pass);
}

void BlitCopy(Texture* source, RenderTexture* destination)
{
    static int32_t s_CopyMaterial = 0;
    if (Material* material = CopyMaterial("Hidden/BlitCopy", s_CopyMaterial))
        BlitPasses(source, destination, -1, *material, -1);
}

void BlitCopyIntoCubeFace(Texture* source, RenderTexture& cube, int face)
{
    static int32_t s_FaceCopyMaterial = 0;
    if (Material* material = CopyMaterial("Hidden/CubeFaceCopy", s_FaceCopyMaterial))
        BlitPasses(source, &cube, face, *material, -1);
}
