// The screen image's stored fields, its place on the screen and its grid
// drawn through the dynamic vertex buffer with the GUI texture shader.
#include "Runtime/Camera/GUITexture.h"

#include <algorithm>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/ScreenRects.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
constexpr const char* kGUITextureShader = "Hidden/Internal-GUITexture";

// The data size of a texture the texture service knows; false for others.
bool GUITextureSize(int32_t texture, int& width, int& height)
{
    const CameraServices& services = GetCameraServices();
    TextureShape shape;
    if (services.textureShape == nullptr || !services.textureShape(texture, shape))
        return false;
    width = shape.dataWidth;
    height = shape.dataHeight;
    return true;
}

// A rectangle's edges in whole pixels.
struct RoundedEdges
{
    float x0, x1, y0, y1;
};

RoundedEdges RoundEdges(const Rectf& rect)
{
    const auto round = [](float value) { return static_cast<float>(RoundPixelCoordinate(value)); };
    return RoundedEdges{round(rect.x), round(rect.x + rect.width), round(rect.y), round(rect.y + rect.height)};
}

// Four grid lines from the near to the far edge (stepping in the direction
// given) with the borders' texture pixels, and their texture coordinates
// from the near to the far one.
void MakeBorderedLines(float nearEdge, float farEdge, float direction, int32_t nearBorder, int32_t farBorder,
                       float nearCoordinate, float farCoordinate, int textureSize, float outPositions[4],
                       float outCoordinates[4])
{
    const float texel = 1.0f / static_cast<float>(textureSize);
    const float nearPixels = static_cast<float>(nearBorder);
    const float farPixels = static_cast<float>(farBorder);
    outPositions[0] = nearEdge;
    outPositions[1] = nearEdge + direction * nearPixels;
    outPositions[2] = farEdge - direction * farPixels;
    outPositions[3] = farEdge;
    outCoordinates[0] = nearCoordinate;
    outCoordinates[1] = nearCoordinate + nearPixels * texel;
    outCoordinates[2] = farCoordinate - farPixels * texel;
    outCoordinates[3] = farCoordinate;
}

// Draws a chunk of triangles the writer fills with the texture through the
// GUI texture shader; nothing when the buffer or the shader refuses.
template <class Writer>
void DrawGUIChunk(int32_t texture, uint32_t vertexCount, uint32_t indexCount, Writer&& write)
{
    const CameraServices& services = GetCameraServices();
    DynamicVBO* vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (vbo == nullptr || services.setEffectShaderPass == nullptr ||
        !vbo->AcquireChunk(sizeof(EffectVertex), vertexCount, indexCount, kPrimitiveTriangles, &vertices, &indices))
        return;
    write(static_cast<EffectVertex*>(vertices), static_cast<uint16_t*>(indices));
    vbo->CommitChunk(vertexCount, indexCount);
    static const int s_MainTex = GetPropertyNameIndex("_MainTex");
    ShaderPassContext& context = GetDefaultPassContext();
    if (services.bindTexture != nullptr)
        services.bindTexture(context, s_MainTex, texture);
    if (const VertexChannelMap* channels = services.setEffectShaderPass(kGUITextureShader, context))
        vbo->DrawCommittedChunk(*channels, GetEffectVertexDeclaration());
}

// The stored reference names the texture class, which stands above cameras.
struct GUITextureReference
{
    static const char* GetTypeString() { return "Texture"; }
};
}  // namespace

template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<GUITextureReference> texture(m_Texture);
    transfer.Transfer(texture, "m_Texture", kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_Color, kMetaScriptVisible);
    TRANSFER(m_PixelInset);
    TRANSFER(m_LeftBorder);
    TRANSFER(m_RightBorder);
    TRANSFER(m_TopBorder);
    TRANSFER(m_BottomBorder);
    if constexpr (TransferFunction::kIsReading)
        m_Texture = texture.GetInstanceID();
}

IMPLEMENT_OBJECT_TRANSFERS(GUITexture)

void GUITexture::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f};
    SetBorders(0, 0, 0, 0);
    m_PixelInset = Rectf{};
}

void GUITexture::SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect) const
{
    Vector3f position(0.0f, 0.0f, 0.0f);
    Vector3f scale(0.0f, 0.0f, 0.0f);
    if (Moxel::GameObject* gameObject = GetGameObjectPtr())
    {
        if (Transform* transform = gameObject->QueryTransform())
        {
            position = transform->GetPosition();
            scale = transform->GetWorldScaleLossy();
        }
    }
    const float width = cameraRect.width;
    const float height = cameraRect.height;
    const float xMin = m_PixelInset.x + width * (position.x - scale.x * 0.5f);
    const float yMin = m_PixelInset.y + height * (position.y - scale.y * 0.5f);
    const float xMax = m_PixelInset.x + m_PixelInset.width + width * (position.x + scale.x * 0.5f);
    const float yMax = m_PixelInset.y + m_PixelInset.height + height * (position.y + scale.y * 0.5f);
    return Rectf{xMin, yMin, xMax - xMin, yMax - yMin};
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    int textureWidth = 0;
    int textureHeight = 0;
    if (m_Texture == 0 || !GUITextureSize(m_Texture, textureWidth, textureHeight))
        return;
    GUIGridLines lines;
    if (!MakeGUITextureGridLines(GetScreenRect(cameraRect), m_LeftBorder, m_RightBorder, m_TopBorder, m_BottomBorder,
                                 textureWidth, textureHeight, lines))
        return;
    DeviceMatrixScope savedMatrices;
    LoadPixelOrtho(GetGfxDevice(), Rectf{0.0f, 0.0f, cameraRect.width, cameraRect.height}, true, false);
    const ColorRGBA32 color = m_Color.ToRGBA32();
    DrawGUIChunk(m_Texture, kGUIGridVertexCount, kGUIGridIndexCount,
                 [&](EffectVertex* vertices, uint16_t* indices) { WriteGUIGrid(lines, color, vertices, indices); });
}

void DrawGUITexture(const Rectf& screenRect, int32_t texture, int32_t left, int32_t right, int32_t top, int32_t bottom,
                    ColorRGBA32 color)
{
    DrawGUITexture(screenRect, texture, Rectf{0.0f, 0.0f, 1.0f, 1.0f}, left, right, top, bottom, color);
}

void DrawGUITexture(const Rectf& screenRect, int32_t texture, const Rectf& sourceRect, int32_t left, int32_t right,
                    int32_t top, int32_t bottom, ColorRGBA32 color)
{
    int textureWidth = 0;
    int textureHeight = 0;
    if (texture == 0 || !GUITextureSize(texture, textureWidth, textureHeight))
    {
        LogError("DrawGUITexture: texture is null");
        return;
    }
    // A texture without pixels has no texel size to measure borders in.
    if (textureWidth <= 0 || textureHeight <= 0)
        return;
    const RoundedEdges edges = RoundEdges(screenRect);
    const float x0 = edges.x0, x1 = edges.x1, y0 = edges.y0, y1 = edges.y1;
    const float uMin = sourceRect.x;
    const float uMax = sourceRect.x + sourceRect.width;
    const float vMin = sourceRect.y;
    const float vMax = sourceRect.y + sourceRect.height;
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
    {
        // GUI space grows downwards: the rectangle's bottom shows the texture's.
        DrawGUIChunk(texture, kGUIQuadVertexCount, kGUIQuadIndexCount, [&](EffectVertex* vertices, uint16_t* indices) {
            vertices[0] = EffectVertex{Vector3f(x0, y1, 0.0f), color, uMin, vMin};
            vertices[1] = EffectVertex{Vector3f(x1, y1, 0.0f), color, uMax, vMin};
            vertices[2] = EffectVertex{Vector3f(x0, y0, 0.0f), color, uMin, vMax};
            vertices[3] = EffectVertex{Vector3f(x1, y0, 0.0f), color, uMax, vMax};
            const uint16_t quad[kGUIQuadIndexCount] = {0, 2, 1, 1, 2, 3};
            std::copy(quad, quad + kGUIQuadIndexCount, indices);
        });
        return;
    }
    // GUI space grows downwards: rows run from the rectangle's bottom.
    GUIGridLines lines;
    MakeBorderedLines(x0, x1, 1.0f, left, right, uMin, uMax, textureWidth, lines.x, lines.u);
    MakeBorderedLines(y1, y0, -1.0f, bottom, top, vMin, vMax, textureHeight, lines.y, lines.v);
    DrawGUIChunk(texture, kGUIGridVertexCount, kGUIGridIndexCount,
                 [&](EffectVertex* vertices, uint16_t* indices) { WriteGUIGrid(lines, color, vertices, indices); });
}

bool MakeGUITextureGridLines(const Rectf& rect, int32_t left, int32_t right, int32_t top, int32_t bottom,
                             int textureWidth, int textureHeight, GUIGridLines& outLines)
{
    // A texture without pixels has no texel size to measure borders in.
    if (textureWidth <= 0 || textureHeight <= 0)
        return false;
    const RoundedEdges edges = RoundEdges(rect);
    const float x0 = edges.x0, x1 = edges.x1, y0 = edges.y0, y1 = edges.y1;
    MakeBorderedLines(x0, x1, 1.0f, left, right, 0.0f, 1.0f, textureWidth, outLines.x, outLines.u);
    MakeBorderedLines(y0, y1, 1.0f, bottom, top, 0.0f, 1.0f, textureHeight, outLines.y, outLines.v);
    return true;
}

void WriteGUIGrid(const GUIGridLines& lines, ColorRGBA32 color, EffectVertex* vertices, uint16_t* indices)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices[row * 4 + column] =
                EffectVertex{Vector3f(lines.x[column], lines.y[row], 0.0f), color, lines.u[column], lines.v[row]};
    for (uint16_t row = 0; row < 3; ++row)
    {
        for (uint16_t column = 0; column < 3; ++column)
        {
            const uint16_t v = static_cast<uint16_t>(row * 4 + column);
            const uint16_t cell[6] = {v,
                                      static_cast<uint16_t>(v + 4),
                                      static_cast<uint16_t>(v + 1),
                                      static_cast<uint16_t>(v + 1),
                                      static_cast<uint16_t>(v + 4),
                                      static_cast<uint16_t>(v + 5)};
            for (uint16_t corner : cell)
                *indices++ = corner;
        }
    }
}
