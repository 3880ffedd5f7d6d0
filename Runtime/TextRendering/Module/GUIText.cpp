// The screen text's stored fields, its fonts, its drawing through the
// device's view matrix and its rectangle on the screen.
#include "Runtime/TextRendering/Module/GUIText.h"

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ScreenRects.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/ImmediateDraws.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextLayout.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"

namespace TextRenderingPrivate
{
namespace
{
// One font unit in viewport units, per unit of the font's pixel scale.
constexpr float kViewportUnitsPerFontUnit = 0.05f;

// Plain log messages, not errors.
void LogPlain(const char* message) { LogMessage(message, 0, "", 0, kLogModeLog); }

// The built-in font, kept once found for the rest of the run.
int32_t g_DefaultFont = 0;

// Keeps an instance ID instead of a pointer, so each call looks the font up again, and a lookup
// that yields nothing leads back to the built-in font. A caller has to be ready for null.
Font* DefaultFont()
{
    if (Font* kept = GetFontByReference(PPtr<Font>(g_DefaultFont)))
        return kept;
    Font* font = Font::GetBuiltinFont();
    if (font == nullptr)
    {
        LogPlain("Couldn't load default font!");
        return nullptr;
    }
    g_DefaultFont = font->GetInstanceID();
    if (font->GetMaterial() == nullptr)
    {
        LogPlain("Couldn't load default font material!");
        return nullptr;
    }
    return font;
}

// An element without a Transform counts as standing at the origin, the zero corner of the
// viewport.
Vector3f PositionOf(const GUIElement& element)
{
    const Transform* transform = element.GetGameObject().QueryTransform();
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f ScaleOf(const GUIElement& element)
{
    const Transform* transform = element.GetGameObject().QueryTransform();
    return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
}
}  // namespace

template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    // The base class fields come first, and the order of the calls below is the order in which the
    // fields are handed to the transfer, so moving one changes the stored layout.
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    TRANSFER_WITH_FLAGS(m_Text, kMetaScriptVisible);
    // The text has any number of bytes, so the stream is aligned again before the fixed-size
    // fields. The two 16-bit fields that follow take four bytes together.
    transfer.Align();
    TRANSFER_WITH_FLAGS(m_Anchor, kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_Alignment, kMetaScriptVisible);
    TRANSFER(m_PixelOffset);
    TRANSFER(m_LineSpacing);
    TRANSFER(m_TabSize);
    TRANSFER(m_Font);
    TRANSFER(m_Material);
    TRANSFER(m_FontSize);
    TRANSFER(m_FontStyle);
    TRANSFER(m_Color);
    TRANSFER(m_PixelCorrect);
    TRANSFER(m_RichText);
}

IMPLEMENT_OBJECT_TRANSFERS(GUIText)

void GUIText::Reset()
{
    Super::Reset();
    // Only placement and layout fields are set here; text, font, material, size, style, colour and
    // rich text keep what they held.
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

// Stores just the instance ID, with 0 for null, so the element does not own the font. SetMaterial
// works the same way.
void GUIText::SetFont(Font* font) { m_Font.SetInstanceID(font != nullptr ? font->GetInstanceID() : 0); }

void GUIText::SetMaterial(Material* material)
{
    m_Material.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
}

void GUIText::GetFontAndMaterial(Font*& font, Material*& material) const
{
    font = GetFontByReference(m_Font);
    material = DynamicObjectCast<Material>(InstanceIDToObject(m_Material.GetInstanceID()));
    // The element's own material wins over the font's, which stands in only when the reference
    // gives no Material.
    if (font != nullptr && material == nullptr)
        material = font->GetMaterial();
    if (font != nullptr && material != nullptr)
        return;
    Font* fallback = DefaultFont();
    // Without a default font both results become null, even if one of them had been found, so
    // callers never get half a pair from this branch.
    if (fallback == nullptr)
    {
        font = nullptr;
        material = nullptr;
        return;
    }
    // Each half is filled on its own: with a material set but no font, the material stays and only
    // the font comes from the fallback.
    font = font != nullptr ? font : fallback;
    material = material != nullptr ? material : fallback->GetMaterial();
}

const TextMeshGenerator* GUIText::Generator(Font& font) const
{
    // Made from a bare character pointer, so the text ends at its first zero byte. The local has
    // to live until the lookup below, which gets its data pointer.
    const TextMeshRequestText text = ToRequestText(m_Text.c_str());
    const TextMeshRequest request{.font = &font,
                                  .anchor = m_Anchor,
                                  .alignment = m_Alignment,
                                  .richText = m_RichText,
                                  .pixelCorrect = m_PixelCorrect,
                                  .color = m_Color,
                                  .fontSize = m_FontSize,
                                  .wrapWidth = 0.0f,
                                  .tabSize = m_TabSize,
                                  .lineSpacing = m_LineSpacing,
                                  .fontStyle = m_FontStyle};
    const TextMeshGenerator* generator = GetTextMeshGenerator(text.data(), text.size(), request);
    // An entry without a mesh is reported as null, so callers can use GetMesh() after a single
    // test.
    return generator != nullptr && generator->GetMesh() != nullptr ? generator : nullptr;
}

Vector2f GUIText::PixelPoint(float screenWidth, float screenHeight) const
{
    // Position and pixel offset are added before rounding, so their fractions count together: 0.5
    // of an 801 pixel width is 400.5, and an offset of 0.5 makes it exactly 401.
    const Vector3f p = PositionOf(*this);
    return Vector2f(static_cast<float>(RoundPixelCoordinate(p.x * screenWidth + m_PixelOffset.x)),
                    static_cast<float>(RoundPixelCoordinate(p.y * screenHeight + m_PixelOffset.y)));
}

Vector2f GUIText::ViewportScale(const Font& font) const
{
    const Vector3f scale = ScaleOf(*this);
    const float unit = font.GetPixelScale() * kViewportUnitsPerFontUnit;
    // The y factor is negated because y in the mesh runs against y in the viewport. With a pixel
    // scale of 0.1 the unit is 0.005, and a transform scale of 2 gives (0.01, -0.01).
    return Vector2f(scale.x * unit, scale.y * -unit);
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty())
        return;
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    // These exits and the next one come before any device state is touched, so a text that can't
    // be drawn leaves the matrices alone.
    if (font == nullptr || material == nullptr || material->GetShader() == nullptr)
        return;
    const TextMeshGenerator* generator = Generator(*font);
    if (generator == nullptr || generator->GetMesh()->GetVertexCount() == 0)
        return;
    const float width = generator->GetRect().width;
    const float height = generator->GetRect().height;
    // GetScreenRect asks with the same rectangle; the two must stay equal or the reported
    // rectangle drifts from the drawn text. The alignment shift then brings lines back into the
    // block: for a width of 80, centred lines span -40 to 40 and move by 40, right-aligned ones by
    // 80.
    Vector2f offset = generator->GetTextOffset(Rectf(0.0f, 0.0f, -width, 2.0f * height));
    // The generator aligns lines around x = 0.
    if (m_Alignment == kAlignCenter)
        offset.x += m_PixelCorrect ? static_cast<float>(RoundPixelCoordinate(width * 0.5f)) : width * 0.5f;
    else if (m_Alignment == kAlignRight)
        offset.x += width;

    GfxDevice& device = GetGfxDevice();
    // Declared before the first matrix is set and alive to the end of the function, so all draws
    // below happen within it.
    DeviceMatrixScope savedMatrices;
    Matrix4x4f view;
    if (m_PixelCorrect)
    {
        // The rectangle starts at zero, so only the camera rectangle's size matters and positions
        // count from its corner.
        LoadPixelOrtho(device, Rectf{0.0f, 0.0f, cameraRect.width, cameraRect.height}, true, false);
        const Vector2f point = PixelPoint(cameraRect.width, cameraRect.height);
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
        Matrix4x4f shift;
        shift.SetTranslate(Vector3f(offset.x, -offset.y, 0.0f));
        view.SetTranslate(Vector3f(point.x, point.y, 0.0f));
        // The rightmost matrix acts first: shift, then flip, then move to the point. With point
        // (400, 300) and offset (-40, 10), vertex (5, 3) lands at x = 400 - 40 + 5 = 365 and y =
        // 300 + 10 - 3 = 307.
        view = view * flip * shift;
    }
    else
    {
        Matrix4x4f projection;
        // Both axes run from 0 to 1, so the transform's position is used directly as a fraction of
        // the viewport.
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        device.SetProjectionMatrix(projection);
        const Vector3f p = PositionOf(*this);
        const Vector2f k = ViewportScale(*font);
        Matrix4x4f scale;
        scale.SetScale(Vector3f(k.x, k.y, 1.0f));
        // The scale acts before this translation, so the offset has to be multiplied by k here. As
        // k.y is negative for a positive scale, subtracting moves up: 0.5 - 10 * -0.01 = 0.6.
        view.SetTranslate(Vector3f(p.x + offset.x * k.x, p.y - offset.y * k.y, 0.0f));
        view = view * scale;
    }
    device.SetViewMatrix(view);
    Shader* shader = material->GetShader();
    const int subShader = shader->GetActiveSubShaderIndex();
    ShaderPassContext& context = GetDefaultPassContext();
    Mesh& mesh = *generator->GetMesh();
    // A pass that yields no channel map is skipped, and the remaining ones are still drawn.
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
        if (const VertexChannelMap* channels = material->SetPassWithShader(pass, shader, context, subShader))
            DrawMeshRaw(*channels, mesh, 0);
}

Rectf GUIText::GetScreenRect(const Rectf&) const
{
    if (m_Text.empty())
        return Rectf{};
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    // The rectangle needs only the font, so a material without a shader, which stops
    // RenderGUIElement, does not empty it.
    const TextMeshGenerator* generator = font != nullptr ? Generator(*font) : nullptr;
    if (generator == nullptr)
        return Rectf{};
    const float width = generator->GetRect().width;
    const float height = generator->GetRect().height;
    // No alignment shift is added here: offset.x is already the left edge of the block, and the
    // shift in RenderGUIElement only moves the lines onto it.
    const Vector2f offset = generator->GetTextOffset(Rectf(0.0f, 0.0f, -width, 2.0f * height));
    const RenderWindowRect& window = GetRenderManager().GetWindowRect();
    Rectf rect;
    if (m_PixelCorrect)
    {
        const Vector2f point = PixelPoint(window.width, window.height);
        rect = Rectf{point.x + offset.x, point.y + offset.y, width, -height};
    }
    else
    {
        const Vector3f p = PositionOf(*this);
        const Vector2f k = ViewportScale(*font);
        rect = Rectf{window.width * (p.x + offset.x * k.x), window.height * (p.y - offset.y * k.y),
                     window.width * width * k.x, window.height * height * k.y};
    }
    // The block extends down from its upper edge, so the height is usually negative here. An edge
    // at 310 with height -20 becomes y = 290 with height 20, the same area.
    if (rect.height < 0.0f)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}
}  // namespace TextRenderingPrivate
