// The flare asset's stored form, its image cells and the drawing of one
// flare's elements through the device's dynamic vertex buffer.
#include "Runtime/RenderSettings/Flare.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/EffectVertex.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"

// Draws a lens flare as camera-space quads, one per element, and keeps the asset data behind them.
// Render works out the brightness after fog, takes one chunk of the device's dynamic vertex
// buffer, asks ComputeImageCell for each element's part of the texture and draws the whole list in
// one call. The texture inset is shared state: a load or SetTexture marks it unknown with -1, and
// the next Render has ComputeInset fill it in. The caller must have set the shader pass and the
// view matrix before Render.
class Texture;

namespace
{

ColorRGBA32 ToFlareColor(const ColorRGBAf& color)
{
    // The colour is rounded to bytes first and converted afterwards, so the conversion works on
    // 8-bit channels.
    const ColorRGBA32 bytes = color.ToRGBA32();
    return IsActiveColorSpaceLinear() ? GammaToLinearSpace(bytes) : bytes;
}

ColorRGBAf Scaled(const ColorRGBAf& color, float scale)
{
    return ColorRGBAf{color.r * scale, color.g * scale, color.b * scale, color.a * scale};
}
}  // namespace

template <class TransferFunction>
void FlareElement::Transfer(TransferFunction& transfer)
{
    TRANSFER_WITH_FLAGS(m_ImageIndex, kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_Position, kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_Size, kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_Color, kMetaScriptVisible);
    TRANSFER(m_UseLightColor);
    TRANSFER(m_Rotate);
    TRANSFER(m_Zoom);
    TRANSFER(m_Fade);
}

// The member is a bare instance ID, so it travels through a temporary PPtr. Only a reading
// transfer copies the ID back; other transfers leave the member as it was.
template <class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<Texture> texture(m_FlareTexture);
    transfer.Transfer(texture, "m_FlareTexture", kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_TextureLayout, kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_Elements, kMetaScriptVisible);
    TRANSFER(m_UseFog);
    if constexpr (TransferFunction::kIsReading)
        m_FlareTexture = texture.GetInstanceID();
}

IMPLEMENT_OBJECT_TRANSFERS(Flare)

void Flare::Reset()
{
    Super::Reset();
    m_Elements.assign(1, FlareElement());
    m_TextureLayout = 0;
    m_UseFog = true;
}

void Flare::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // -1 in both insets means not yet measured. The loaded data may name another texture, so a
    // value from the old one must not survive.
    m_InsetU = -1.0f;
    m_InsetV = -1.0f;
}

void Flare::SetTexture(int32_t texture)
{
    m_FlareTexture = texture;
    m_InsetU = -1.0f;
    m_InsetV = -1.0f;
}

FlareImageCell Flare::ComputeImageCell(int32_t layout, int32_t index, float hu, float hv)
{
    if (layout == 0)
    {
        // Image 0 fills the top half. Images 1 to 4 share the bottom half as two columns and two
        // rows: index 4 gives j = 3, column 1, row 1, so u runs from 0.5 to 1 and v from 0.75 to 1
        // before the inset.
        if (index == 0)
            return FlareImageCell{hu, 1.0f - hu, hv, 0.5f - hv};
        const int j = index - 1;
        const float col = static_cast<float>(j & 1);
        const float row = static_cast<float>(j >> 1);
        return FlareImageCell{0.5f * col + hu, 0.5f * (col + 1.0f) - hu, 0.25f * row + 0.5f + hv,
                              0.25f * (row + 1.0f) + 0.5f - hv};
    }
    if (layout == 1)
    {
        // The three large images take no inset on their low edges.
        if (index == 0)
            return FlareImageCell{0.0f, 1.0f - hu, 0.0f, 0.5f - hv};
        if (index == 1)
            return FlareImageCell{0.0f, 0.5f - hu, 0.5f, 0.75f - hv};
        if (index == 2)
            return FlareImageCell{0.0f, 0.5f - hu, 0.75f, 1.0f - hv};
        // The small images lie two a row in the lower right quarter. Index 6 gives j = 3, column
        // 1, row 1: u from 0.75 to 1, v from 0.625 to 0.75, before the inset.
        const int j = index - 3;
        const float col = static_cast<float>(j & 1);
        const float row = static_cast<float>(j >> 1);
        return FlareImageCell{0.25f * col + 0.5f + hu, 0.25f * (col + 1.0f) + 0.5f - hu, 0.125f * row + 0.5f + hv,
                              0.125f * (row + 1.0f) + 0.5f - hv};
    }
    // A square grid of layout - 1 images a row.
    MOXEL_ASSERT(layout >= 2);
    // Layout 4 gives n = 3, so index 5 is column 2, row 1. Layout 2 is a single image over the
    // whole texture. The index is not clamped: one past the grid gives a row beyond 1.
    const int n = layout - 1;
    const float w = 1.0f / static_cast<float>(n);
    const float col = static_cast<float>(index % n);
    const float row = static_cast<float>(index / n);
    return FlareImageCell{col * w + hu, (col + 1.0f) * w - hu, row * w + hv, (row + 1.0f) * w - hv};
}

void Flare::ComputeInset()
{
    // Zero is stored before the lookup, so a failed lookup leaves cells without an inset and is
    // not tried again until the next load or SetTexture.
    m_InsetU = 0.0f;
    m_InsetV = 0.0f;
    const CameraServices& services = GetCameraServices();
    TextureShape shape;
    if (services.textureShape == nullptr || !services.textureShape(m_FlareTexture, shape))
        return;
    // Half a texel keeps bilinear sampling at a cell's edge from blending in the neighbouring
    // image.
    m_InsetU = 0.5f * shape.texelWidth;
    m_InsetV = 0.5f * shape.texelHeight;
}

void Flare::Render(const Vector3f& p, const ColorRGBAf& sourceColor, const VertexChannelMap& channels, float brightness)
{
    if (m_InsetU == -1.0f && m_InsetV == -1.0f)
        ComputeInset();
    // The unit direction from the screen centre to the source, used by rotating elements. Near the
    // centre it stays (1, 0), which avoids dividing by a length close to zero.
    float dx = 1.0f;
    float dy = 0.0f;
    const float lengthSquared = p.x * p.x + p.y * p.y;
    if (lengthSquared > 0.00001f)
    {
        const float length = std::sqrt(lengthSquared);
        dx = p.x / length;
        dy = p.y / length;
    }
    float b = brightness;
    if (m_UseFog)
        if (const RenderSettings* settings = GetRenderSettings())
            b *= 1.0f - settings->CalcFogFactor(p.z);
    // A negative layout names no grid of cells.
    if (m_TextureLayout < 0)
        return;
    DynamicVBO* vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // One chunk holds at most 65,535 vertices: longer element lists from
    // the data draw their first elements.
    const size_t elementCount = std::min<size_t>(m_Elements.size(), kMaxDrawnElements);
    const uint32_t vertexCount = static_cast<uint32_t>(elementCount * 4);
    if (vbo == nullptr ||
        !vbo->AcquireChunk(sizeof(EffectVertex), vertexCount, 0, kPrimitiveQuads, &vertices, &indices))
        return;
    const float g = LinearToGammaSpace(b);
    EffectVertex* write = static_cast<EffectVertex*>(vertices);
    for (size_t i = 0; i < elementCount; ++i)
    {
        const FlareElement& element = m_Elements[i];
        const FlareImageCell cell =
            ComputeImageCell(m_TextureLayout, static_cast<int32_t>(element.m_ImageIndex), m_InsetU, m_InsetV);
        // The size grows with depth, so perspective leaves it constant on screen: size 0.5 at z =
        // -10 without zoom gives k = -0.05. k is negative in front of the camera, which is why the
        // corner at px - c takes the cell's right edge.
        const float k = element.m_Size * p.z * (element.m_Zoom ? b * 0.01f : 0.01f);
        // Unrotated, c = s = k gives an upright square. Rotated, the corners lie 1.4 |k| from the
        // middle, about the square's half diagonal, and one diagonal follows the source's
        // direction.
        const float c = element.m_Rotate ? 1.4f * k * dx : k;
        const float s = element.m_Rotate ? 1.4f * k * dy : k;
        const float px = (1.0f - element.m_Position) * p.x;
        const float py = (1.0f - element.m_Position) * p.y;
        ColorRGBAf color = element.m_Color;
        if (element.m_UseLightColor)
        {
            color = ColorRGBAf{color.r * sourceColor.r, color.g * sourceColor.g, color.b * sourceColor.b,
                               color.a * sourceColor.a};
            // m_Fade counts only for elements that take the light's colour; the others are dimmed
            // by the brightness regardless.
            if (element.m_Fade)
                color = Scaled(color, g);
        }
        else
            color = Scaled(color, g);
        const ColorRGBA32 bytes = ToFlareColor(color);
        *write++ = EffectVertex{Vector3f(px - c, py - s, p.z), bytes, cell.right, 1.0f - cell.top};
        *write++ = EffectVertex{Vector3f(px + s, py - c, p.z), bytes, cell.left, 1.0f - cell.top};
        *write++ = EffectVertex{Vector3f(px + c, py + s, p.z), bytes, cell.left, 1.0f - cell.bottom};
        *write++ = EffectVertex{Vector3f(px - s, py + c, p.z), bytes, cell.right, 1.0f - cell.bottom};
    }
    vbo->CommitChunk(vertexCount, 0);
    vbo->DrawCommittedChunk(channels, GetEffectVertexDeclaration());
}
