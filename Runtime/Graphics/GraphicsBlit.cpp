/*
 * Draws a source texture through a material's passes as one quad covering the target. Blit is the
 * core: it settles the target, checks the pass, binds the source, works out the flip and scale of
 * the texture coordinates, draws and unbinds. BlitCopy and BlitCopyIntoCubeFace call it with a
 * cached material, every pass and a forced target, and draw nothing when their shader is not
 * found.
 */
#include "Runtime/Graphics/GraphicsBlit.h"

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Graphics/CubemapConvolution.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// A texture whose data is padded inside a larger device texture.
constexpr int kUsagePaddedInDeviceTexture = 6;

// The flip changes only the texture coordinate, so the vertex order stays the same. It comes
// before the scale, which keeps it inside the used part of a padded texture: with scaleV 0.75 a
// flipped quad samples 0.75 at the bottom corners and 0 at the top ones.
void DrawFullscreenQuad(GfxDevice& device, const VertexChannelMap* channels, bool flipV, float scaleU, float scaleV)
{
    device.ImmediateBegin(kPrimitiveQuads, channels);
    constexpr float kCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& corner : kCorners)
    {
        const float v = flipV ? 1.0f - corner[1] : corner[1];
        device.ImmediateTexCoordAll(corner[0] * scaleU, v * scaleV, 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}

// The process-wide material of a copy shader, kept by instance ID: the
// material goes with the object model.
Material* CopyMaterial(const char* shaderName, int32_t& materialID)
{
    // The ID is resolved on every call, so a material destroyed in between is made again. A
    // missing shader stores no ID, and the next call tries once more.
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

void SetBlitTarget(RenderTexture* destination, uint32_t flags, int cubeFace)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (!GetImageFilterTargetSurfaces(destination, &color, &depth))
        return;
    RenderTexture::SetActiveSurfaces(1, &color, depth, destination, 0, cubeFace, flags);
}

void Blit(Texture* source, RenderTexture* destination, Material& material, int pass, bool setTarget, int cubeFace)
{
    GfxDevice& device = GetGfxDevice();
    // Read before SetBlitTarget, which may replace the active target.
    const RenderTexture* active = device.GetActiveRenderTexture();
    const bool multisampled = active != nullptr && active->GetAntiAliasing() > 1;
    if (multisampled || setTarget)
        SetBlitTarget(destination, multisampled ? 2u : 0u, cubeFace);
    const int passCount = material.GetPassCount();
    // With three passes, -1 to 2 are accepted. The check follows the target switch, so a refused
    // pass can still leave the destination active.
    if (pass < -1 || pass >= passCount)
    {
        LogError(FormatString("Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d", pass,
                              material.GetName(), passCount)
                     .c_str());
        return;
    }
    static const int s_MainTex = GetPropertyNameIndex("_MainTex");
    // Bound even where the shader declares no "_MainTex" property: its
    // program may still sample it (the cube face copy does).
    const bool bindsSource = source != nullptr;
    if (bindsSource)
        material.SetTexture(s_MainTex, source);
    bool flipV = false;
    float scaleU = 1.0f;
    float scaleV = 1.0f;
    if (source != nullptr)
    {
        flipV = source->GetTexelSizeY() < 0.0f;
        // Data 96 texels wide in a 128-texel device texture gives scaleU 0.75, so the padding is
        // not sampled. The size tests keep the divisions from dividing by zero.
        if (source->GetUsageMode() == kUsagePaddedInDeviceTexture && source->GetGLWidth() > 0 &&
            source->GetGLHeight() > 0)
        {
            scaleU = static_cast<float>(source->GetDataWidth()) / static_cast<float>(source->GetGLWidth());
            scaleV = static_cast<float>(source->GetDataHeight()) / static_cast<float>(source->GetGLHeight());
        }
    }
    {
        DeviceMatrixScope matrices;
        LoadFullscreenOrtho(false, -1.0f, 100.0f);
        // Pass -1 becomes the range 0 to passCount, and pass 2 the range 2 to 3. A pass for which
        // SetPass returns null is skipped.
        const int first = pass == -1 ? 0 : pass;
        const int end = pass == -1 ? passCount : pass + 1;
        for (int p = first; p < end; ++p)
            if (const VertexChannelMap* channels = material.SetPass(p, GetDefaultPassContext(), 0))
                DrawFullscreenQuad(device, channels, flipV, scaleU, scaleV);
    }
    // The material outlives this call, so the source is taken out again. "_MainTex" ends up null,
    // not at the value it had before.
    if (bindsSource)
        material.SetTexture(s_MainTex, nullptr);
}

Material* GetBlitMaterial()
{
    static int32_t s_BlitMaterial = 0;
    Material* material = CopyMaterial("Hidden/BlitCopy", s_BlitMaterial);
    if (material == nullptr)
        LogError("Unable to use Blit. Shader is not yet initialized!");
    return material;
}

void BlitCopy(Texture* source, RenderTexture* destination)
{
    if (Material* material = GetBlitMaterial())
        Blit(source, destination, *material, -1, true, -1);
}

// Unlike BlitCopy, this logs nothing when the shader is missing; the face just keeps its contents.
void BlitCopyIntoCubeFace(Texture* source, RenderTexture& cube, int face)
{
    static int32_t s_FaceCopyMaterial = 0;
    if (Material* material = CopyMaterial("Hidden/CubeFaceCopy", s_FaceCopyMaterial))
        Blit(source, &cube, *material, -1, true, face);
}
