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
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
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
// The same name creates both kinds of sheet and selects the passes in DrawGUIChunk, so a sheet is
// only ever drawn with the shader it was made for.
constexpr const char* kGUITextureShader = "Hidden/Internal-GUITexture";

// Mip limits beyond this leave no texel of any size the device takes.
constexpr int kLargestMipLimit = 30;

// The shape of a texture the texture service knows; false for others.
bool GUITextureShape(int32_t texture, TextureShape& shape)
{
    const CameraServices& services = GetCameraServices();
    // The order of the tests matters: ID 0 never reaches the service, and the function pointer is
    // checked before it is called.
    return texture != 0 && services.textureShape != nullptr && services.textureShape(texture, shape);
}

// Clearing the lowest set bit leaves nothing of a power of two: 64 & 63 is 0, but 96 & 95 is 64.
// The test for a positive value is needed because 0 would pass the bit test too.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int MainTexName()
{
    // The name is looked up on the first call only; later calls reuse the index.
    static const int s_MainTex = GetPropertyNameIndex("_MainTex");
    return s_MainTex;
}

// Sets "_MainTex" of the sheet to the texture; its scale-offset vector
// takes the part of the allocation the texture's data covers, else the
// given scale. The scaled texture is bound by its device handle alone, so
// later UV-scale changes of the texture leave the vector as built.
void SetSheetMainTexture(Shadrix::PropertySheet& sheet, int32_t texture, const TextureShape& shape, Vector2f unscaled)
{
    const CameraServices& services = GetCameraServices();
    if (services.setSheetTexture == nullptr)
        return;
    // The service sets the texture before the entry is looked up, so the lookup sees the state it
    // left. A sheet without an entry, a texture environment or a scale-offset vector keeps just
    // what the service did.
    services.setSheetTexture(sheet, MainTexName(), texture);
    const Shadrix::TexEnvEntry* entry = sheet.FindTexEnvEntry(MainTexName());
    Vector4f* scaleOffset = entry != nullptr ? entry->st.Get() : nullptr;
    if (entry == nullptr || entry->texEnv == nullptr || scaleOffset == nullptr)
        return;
    // GUITextureAllocationScale writes the scale only when it returns true, so the caller's value
    // stands otherwise: 1 by 1 from the component's sheet, the texture's own UV scale from the
    // GUI-space drawer.
    Vector2f scale = unscaled;
    if (GUITextureAllocationScale(shape, scale))
        entry->texEnv->SetTextureID(entry->texEnv->resolvedTexture, scale.x, scale.y);
    *scaleOffset = Vector4f(scale.x, scale.y, 0.0f, 0.0f);
}

// A rectangle's edges in whole pixels.
struct RoundedEdges
{
    float x0, x1, y0, y1;
};

RoundedEdges RoundEdges(const Rectf& rect)
{
    const auto round = [](float value) { return static_cast<float>(RoundPixelCoordinate(value)); };
    // The far edges are rounded as sums, not built from a rounded width, so two rectangles whose
    // common edge has the same value still meet without a gap or an overlap.
    return RoundedEdges{round(rect.x), round(rect.x + rect.width), round(rect.y), round(rect.y + rect.height)};
}

// Four grid lines from the near to the far edge (stepping in the direction
// given) with the borders' texture pixels, and their texture coordinates
// from the near to the far one.
void MakeBorderedLines(float nearEdge, float farEdge, float direction, int32_t nearBorder, int32_t farBorder,
                       float nearCoordinate, float farCoordinate, int textureSize, float outPositions[4],
                       float outCoordinates[4])
{
    // Divides by the texture size, which both callers have checked to be above 0. With edges 100
    // and 300, direction 1, borders 16 and 8 and a 64-pixel texture, the positions are 100, 116,
    // 292, 300 and the coordinates 0, 0.25, 0.875, 1 for the range 0 to 1.
    const float texel = 1.0f / static_cast<float>(textureSize);
    const float nearPixels = static_cast<float>(nearBorder);
    const float farPixels = static_cast<float>(farBorder);
    outPositions[0] = nearEdge;
    // The direction turns only the positions. From 300 down to 100 with borders 16 and 8 the inner
    // lines lie at 284 and 108, while the coordinates below still run from the near value to the
    // far one.
    outPositions[1] = nearEdge + direction * nearPixels;
    outPositions[2] = farEdge - direction * farPixels;
    outPositions[3] = farEdge;
    outCoordinates[0] = nearCoordinate;
    outCoordinates[1] = nearCoordinate + nearPixels * texel;
    outCoordinates[2] = farCoordinate - farPixels * texel;
    outCoordinates[3] = farCoordinate;
}

// Draws a chunk of triangles the writer fills through every pass of the GUI
// texture shader with the sheet; nothing when the buffer refuses.
template <class Writer>
void DrawGUIChunk(const Shadrix::PropertySheet& sheet, uint32_t vertexCount, uint32_t indexCount, Writer&& write)
{
    const CameraServices& services = GetCameraServices();
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Everything the draw needs is checked before the chunk is acquired, as the last operand, so
    // an acquired chunk is always filled and committed.
    if (vbo == nullptr || services.setEffectShaderSheetPass == nullptr || services.effectShaderPassCount == nullptr ||
        !vbo->AcquireChunk(sizeof(EffectVertex), vertexCount, indexCount, kPrimitiveTriangles, &vertices, &indices))
        return;
    // The writer has to fill exactly the counts asked for, since the same counts are committed
    // below. It runs before this function returns, so it may capture the caller's locals by
    // reference.
    write(static_cast<EffectVertex*>(vertices), static_cast<uint16_t*>(indices));
    vbo->CommitChunk(vertexCount, indexCount);
    ShaderPassContext& context = GetDefaultPassContext();
    const int passCount = services.effectShaderPassCount(kGUITextureShader);
    // The geometry is written once and drawn again for each pass. A pass whose setup yields no
    // channel map is counted as a set-pass call but draws nothing.
    for (int pass = 0; pass < passCount; ++pass)
    {
        device.AddSetPassCall();
        if (const VertexChannelMap* channels =
                services.setEffectShaderSheetPass(kGUITextureShader, pass, sheet, context))
            vbo->DrawCommittedChunk(*channels, GetEffectVertexDeclaration());
    }
}

// The sheet of the GUI-space drawer, set up again for each texture drawn;
// made on first need and kept for the run.
Shadrix::PropertySheet* GUISpaceSheet()
{
    static Shadrix::PropertySheet* s_Sheet = nullptr;
    const CameraServices& services = GetCameraServices();
    // A creation that fails leaves the pointer null, so the next call tries again.
    if (s_Sheet == nullptr && services.createEffectShaderSheet != nullptr)
        s_Sheet = services.createEffectShaderSheet(kGUITextureShader);
    return s_Sheet;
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
    // The field is a bare instance ID, so the transfer goes through a typed reference built from
    // it. Only a reading transfer copies the ID back, at the end.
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

GUITexture::~GUITexture()
{
    // Gives up this object's one reference; the pointer is null if no sheet was ever built.
    if (m_Sheet != nullptr)
        m_Sheet->Release();
}

void GUITexture::CleanupBeforeDestroy()
{
    // Only the sheet's texture registrations end here. The reference is kept until the destructor,
    // so the pointer stays valid in between.
    if (m_Sheet != nullptr)
        m_Sheet->UnregisterTextures();
    Super::CleanupBeforeDestroy();
}

// Restores the tint, the borders and the pixel inset; the texture and its sheet are not touched
// here.
void GUITexture::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f};
    SetBorders(0, 0, 0, 0);
    m_PixelInset = Rectf{};
}

void GUITexture::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The loaded texture ID needs a sheet of its own. The cached size is not set on this path, so
    // the first draw of a newly loaded image usually finds a difference and builds the sheet once
    // more.
    RebuildPropertySheet();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    // The tint is not part of the sheet: RenderGUIElement writes it into the vertices, so the next
    // draw shows it.
    m_Color = color;
    RebuildPropertySheet();
}

void GUITexture::SetTexture(int32_t texture)
{
    m_Texture = texture;
    TextureShape shape;
    // Caching the size now spares the next draw a second rebuild. The result is ignored because a
    // different texture needs a new sheet even when its size is the same.
    if (GUITextureShape(texture, shape))
        CacheTextureSize(shape);
    // For an ID the service does not know the old sheet stays in place, but RenderGUIElement stops
    // before using it.
    RebuildPropertySheet();
}

bool GUITexture::CacheTextureSize(const TextureShape& shape)
{
    // Data size and mip limit are all that is compared; the scale in the sheet depends on both, as
    // the limit changes how sizes round down.
    if (shape.dataWidth == m_CachedWidth && shape.dataHeight == m_CachedHeight && shape.mipLimit == m_CachedMipLimit)
        return false;
    m_CachedWidth = shape.dataWidth;
    m_CachedHeight = shape.dataHeight;
    m_CachedMipLimit = shape.mipLimit;
    return true;
}

void GUITexture::RebuildPropertySheet()
{
    TextureShape shape;
    const CameraServices& services = GetCameraServices();
    if (!GUITextureShape(m_Texture, shape) || services.createEffectShaderSheet == nullptr)
        return;
    // A fresh sheet is made instead of changing the current one, which draws already handed over
    // may still be reading. It is created and checked before the old reference is released, so a
    // failure leaves the old sheet usable.
    Shadrix::PropertySheet* sheet = services.createEffectShaderSheet(kGUITextureShader);
    if (sheet == nullptr)
        return;
    if (m_Sheet != nullptr)
        m_Sheet->Release();
    m_Sheet = sheet;
    SetSheetMainTexture(*m_Sheet, m_Texture, shape, Vector2f(1.0f, 1.0f));
}

bool GUITextureAllocationScale(const TextureShape& shape, Vector2f& outScale)
{
    // Both sides must be powers of two to go without a scale: 256 by 128 returns false here, 200
    // by 128 goes on.
    if (!shape.scalesToAllocation || (IsPowerOfTwo(shape.dataWidth) && IsPowerOfTwo(shape.dataHeight)))
        return false;
    // Shifting an int by a negative count or by its full width is undefined, so the limit is
    // brought into range first.
    const int limit = std::clamp(shape.mipLimit, 0, kLargestMipLimit);
    const auto ratio = [limit](int data, int allocation) {
        // Both sizes are shifted before dividing, as each mip level rounds down. Data 100 in an
        // allocation of 128 gives 100/128 = 0.78125 at limit 0 but 12/16 = 0.75 at limit 3. An
        // allocation shifted down to 0 gives 1 and avoids a division by zero.
        const int allocated = std::max(allocation, 0) >> limit;
        return allocated >= 1 ? static_cast<float>(std::max(data, 0) >> limit) / static_cast<float>(allocated) : 1.0f;
    };
    outScale = Vector2f(ratio(shape.dataWidth, shape.deviceWidth) * shape.uvScaleX,
                        ratio(shape.dataHeight, shape.deviceHeight) * shape.uvScaleY);
    return true;
}

void GUITexture::SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    // No rebuild is needed: the borders shape the grid lines, which are computed anew at each
    // draw, and are not held in the sheet.
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect) const
{
    // Without a game object or a transform both stay zero, and the rectangle is the pixel inset
    // alone.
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
    // For a camera 800 pixels wide, position 0.5, scale 0.25 and an inset of x 10 and width 20,
    // xMin is 10 + 800 * 0.375 = 310 and xMax is 30 + 800 * 0.625 = 530. The inset thus moves both
    // edges by its x and only the far one by its width.
    const float xMin = m_PixelInset.x + width * (position.x - scale.x * 0.5f);
    const float yMin = m_PixelInset.y + height * (position.y - scale.y * 0.5f);
    const float xMax = m_PixelInset.x + m_PixelInset.width + width * (position.x + scale.x * 0.5f);
    const float yMax = m_PixelInset.y + m_PixelInset.height + height * (position.y + scale.y * 0.5f);
    return Rectf{xMin, yMin, xMax - xMin, yMax - yMin};
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    TextureShape shape;
    if (!GUITextureShape(m_Texture, shape))
        return;
    // A texture can change its size or mip limit while its ID stays the same, so each draw
    // compares them and renews the scale in the sheet.
    if (CacheTextureSize(shape))
        RebuildPropertySheet();
    GUIGridLines lines;
    if (m_Sheet == nullptr ||
        !MakeGUITextureGridLines(GetScreenRect(cameraRect), m_LeftBorder, m_RightBorder, m_TopBorder, m_BottomBorder,
                                 shape.dataWidth, shape.dataHeight, lines))
        return;
    // Has to come before the projection is replaced, so that it holds the matrices from before; it
    // lives until the draw below is done.
    DeviceMatrixScope savedMatrices;
    // The projection starts at 0, 0 and not at the camera's corner, which matches GetScreenRect
    // leaving out the camera's position.
    LoadPixelOrtho(GetGfxDevice(), Rectf{0.0f, 0.0f, cameraRect.width, cameraRect.height}, true, false);
    const ColorRGBA32 color = m_Color.ToRGBA32();
    DrawGUIChunk(*m_Sheet, kGUIGridVertexCount, kGUIGridIndexCount,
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
    TextureShape shape;
    if (!GUITextureShape(texture, shape))
    {
        LogError("DrawGUITexture: texture is null");
        return;
    }
    const int textureWidth = shape.dataWidth;
    const int textureHeight = shape.dataHeight;
    Shadrix::PropertySheet* sheet = GUISpaceSheet();
    // A texture without pixels has no texel size to measure borders in.
    if (textureWidth <= 0 || textureHeight <= 0 || sheet == nullptr)
        return;
    // The sheet is shared by all GUI-space draws, so texture and scale are set each time before
    // drawing; nothing may count on what an earlier call left in it.
    SetSheetMainTexture(*sheet, texture, shape, Vector2f(shape.uvScaleX, shape.uvScaleY));
    const RoundedEdges edges = RoundEdges(screenRect);
    const float x0 = edges.x0, x1 = edges.x1, y0 = edges.y0, y1 = edges.y1;
    const float uMin = sourceRect.x;
    const float uMax = sourceRect.x + sourceRect.width;
    const float vMin = sourceRect.y;
    const float vMax = sourceRect.y + sourceRect.height;
    // A single nonzero border is enough for the grid; the sides with a zero border then give cells
    // without area.
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
    {
        // GUI space grows downwards: the rectangle's bottom shows the texture's.
        DrawGUIChunk(*sheet, kGUIQuadVertexCount, kGUIQuadIndexCount, [&](EffectVertex* vertices, uint16_t* indices) {
            const float u0 = uMin, u1 = uMax, v0 = vMin, v1 = vMax;
            // For y 10 and height 20 the first two vertices lie at y 30 and take vMin, and the
            // last two at y 10 and take vMax.
            vertices[0] = EffectVertex{Vector3f(x0, y1, 0.0f), color, u0, v0};
            vertices[1] = EffectVertex{Vector3f(x1, y1, 0.0f), color, u1, v0};
            vertices[2] = EffectVertex{Vector3f(x0, y0, 0.0f), color, u0, v1};
            vertices[3] = EffectVertex{Vector3f(x1, y0, 0.0f), color, u1, v1};
            // The corner order is that of a WriteGUIGrid cell, so quad and grid have the same
            // winding.
            const uint16_t quad[kGUIQuadIndexCount] = {0, 2, 1, 1, 2, 3};
            std::copy(quad, quad + kGUIQuadIndexCount, indices);
        });
        return;
    }
    // GUI space grows downwards: rows run from the rectangle's bottom.
    GUIGridLines lines;
    MakeBorderedLines(x0, x1, 1.0f, left, right, uMin, uMax, textureWidth, lines.x, lines.u);
    // The near edge is y1, so the bottom border comes first and the lines step towards smaller y:
    // with y1 at 30 and a bottom border of 4 the second line is at 26.
    MakeBorderedLines(y1, y0, -1.0f, bottom, top, vMin, vMax, textureHeight, lines.y, lines.v);
    DrawGUIChunk(*sheet, kGUIGridVertexCount, kGUIGridIndexCount,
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
    // Here y grows upwards, so the bottom border belongs to the smaller edge and both directions
    // are positive, unlike in DrawGUITexture.
    MakeBorderedLines(y0, y1, 1.0f, bottom, top, 0.0f, 1.0f, textureHeight, outLines.y, outLines.v);
    return true;
}

void WriteGUIGrid(const GUIGridLines& lines, ColorRGBA32 color, EffectVertex* vertices, uint16_t* indices)
{
    // Rows come first, so the vertex below or above in the next row is always 4 further on; the
    // index pattern below relies on that.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices[row * 4 + column] =
                EffectVertex{Vector3f(lines.x[column], lines.y[row], 0.0f), color, lines.u[column], lines.v[row]};
    for (uint16_t row = 0; row < 3; ++row)
    {
        for (uint16_t column = 0; column < 3; ++column)
        {
            // The corner of the cell on its lower row and column lines. Row 1, column 2 gives 6
            // and the triangles 6, 10, 7 and 7, 10, 11; the nine cells fill all 54 indices.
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
