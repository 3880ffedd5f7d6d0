// The screen image's stored fields, its place on the screen and its grid
// drawn through the dynamic vertex buffer with the GUI texture shader.
#include "Runtime/Camera/GUITexture.h"

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/ScreenRects.h"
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
    const CameraServices& services = GetCameraServices();
    TextureShape shape;
    if (m_Texture == 0 || services.textureShape == nullptr || !services.textureShape(m_Texture, shape))
        return;
    GUIGridLines lines;
    if (!MakeGUITextureGridLines(GetScreenRect(cameraRect), m_LeftBorder, m_RightBorder, m_TopBorder, m_BottomBorder,
                                 shape.dataWidth, shape.dataHeight, lines))
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr || services.setEffectShaderPass == nullptr)
        return;
    DeviceMatrixScope savedMatrices;
    LoadPixelOrtho(device, Rectf{0.0f, 0.0f, cameraRect.width, cameraRect.height}, true, false);
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo->AcquireChunk(sizeof(EffectVertex), kGUIGridVertexCount, kGUIGridIndexCount, kPrimitiveTriangles,
                           &vertices, &indices))
        return;
    WriteGUIGrid(lines, m_Color.ToRGBA32(), static_cast<EffectVertex*>(vertices), static_cast<uint16_t*>(indices));
    vbo->CommitChunk(kGUIGridVertexCount, kGUIGridIndexCount);
    static const int s_MainTex = GetPropertyNameIndex("_MainTex");
    ShaderPassContext& context = GetDefaultPassContext();
    if (services.bindTexture != nullptr)
        services.bindTexture(context, s_MainTex, m_Texture);
    if (const VertexChannelMap* channels = services.setEffectShaderPass(kGUITextureShader, context))
        vbo->DrawCommittedChunk(*channels, GetEffectVertexDeclaration());
}

bool MakeGUITextureGridLines(const Rectf& rect, int32_t left, int32_t right, int32_t top, int32_t bottom,
                             int textureWidth, int textureHeight, GUIGridLines& outLines)
{
    // A texture without pixels has no texel size to measure borders in.
    if (textureWidth <= 0 || textureHeight <= 0)
        return false;
    const float x0 = static_cast<float>(RoundPixelCoordinate(rect.x));
    const float x1 = static_cast<float>(RoundPixelCoordinate(rect.x + rect.width));
    const float y0 = static_cast<float>(RoundPixelCoordinate(rect.y));
    const float y1 = static_cast<float>(RoundPixelCoordinate(rect.y + rect.height));
    const float texelU = 1.0f / static_cast<float>(textureWidth);
    const float texelV = 1.0f / static_cast<float>(textureHeight);
    const float l = static_cast<float>(left);
    const float r = static_cast<float>(right);
    const float t = static_cast<float>(top);
    const float b = static_cast<float>(bottom);
    outLines = GUIGridLines{{x0, x0 + l, x1 - r, x1},
                            {0.0f, l * texelU, 1.0f - r * texelU, 1.0f},
                            {y0, y0 + b, y1 - t, y1},
                            {0.0f, b * texelV, 1.0f - t * texelV, 1.0f}};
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
