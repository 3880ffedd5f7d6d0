// The text element's generation settings, drawing, preferred sizes, font
// texture rebuilds and registration.
#include "Managed/EngineUI/Text.h"

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/CanvasUpdateRegistry.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/FontUpdateTracker.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
ostrac::Ref<TextGenerator> Text::cachedTextGenerator()
{
    if (!m_TextCache)
        m_TextCache =
            m_Text && m_Text->GetLength() > 0 ? TextGenerator::Create(m_Text->GetLength()) : TextGenerator::Create();
    return m_TextCache;
}

ostrac::Ref<TextGenerator> Text::cachedTextGeneratorForLayout()
{
    if (!m_TextCacheForLayout)
        m_TextCacheForLayout = TextGenerator::Create();
    return m_TextCacheForLayout;
}

ostrac::Ref<Material> Text::defaultMaterial() const
{
    // Asked again once the shared material is gone.
    if (MoxelEngine::Object::EqualsNull(s_DefaultText.Get()))
        s_DefaultText = Canvas::GetDefaultCanvasTextMaterial();
    return s_DefaultText;
}

ostrac::Ref<Texture> Text::mainTexture() const
{
    if (ostrac::Ref<Font> textFont = font())
        if (ostrac::Ref<Material> fontMaterial = textFont->material())
            if (ostrac::Ref<Texture> glyphs = fontMaterial->mainTexture())
                return glyphs;
    if (Material* own = ownMaterial())
        return own->mainTexture();
    return MaskableGraphic::mainTexture();
}

void Text::set_font(Font* value)
{
    if (font().Get() == value)
        return;
    FontUpdateTracker::UntrackText(this);
    m_FontData->set_font(ostrac::Ref<Font>(value));
    FontUpdateTracker::TrackText(this);
    SetAllDirty();
}

template <class T>
void Text::SetFontSetting(T (FontData::*get)() const, void (FontData::*set)(T), T value)
{
    T current = ((*m_FontData).*get)();
    if (!SetPropertyUtility::SetStruct(current, value))
        return;
    ((*m_FontData).*set)(value);
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::set_supportRichText(bool value) { SetFontSetting(&FontData::richText, &FontData::set_richText, value); }
void Text::set_resizeTextForBestFit(bool value) { SetFontSetting(&FontData::bestFit, &FontData::set_bestFit, value); }
void Text::set_resizeTextMinSize(int32_t value) { SetFontSetting(&FontData::minSize, &FontData::set_minSize, value); }
void Text::set_resizeTextMaxSize(int32_t value) { SetFontSetting(&FontData::maxSize, &FontData::set_maxSize, value); }
void Text::set_alignment(TextAnchor value) { SetFontSetting(&FontData::alignment, &FontData::set_alignment, value); }
void Text::set_fontSize(int32_t value) { SetFontSetting(&FontData::fontSize, &FontData::set_fontSize, value); }
void Text::set_horizontalOverflow(HorizontalWrapMode value)
{
    SetFontSetting(&FontData::horizontalOverflow, &FontData::set_horizontalOverflow, value);
}
void Text::set_verticalOverflow(VerticalWrapMode value)
{
    SetFontSetting(&FontData::verticalOverflow, &FontData::set_verticalOverflow, value);
}
void Text::set_lineSpacing(float value) { SetFontSetting(&FontData::lineSpacing, &FontData::set_lineSpacing, value); }
void Text::set_fontStyle(FontStyle value) { SetFontSetting(&FontData::fontStyle, &FontData::set_fontStyle, value); }

void Text::set_text(const ostrac::Ref<ostrac::String>& value)
{
    if (!value || value->GetLength() == 0)
    {
        if (!m_Text || m_Text->GetLength() == 0)
            return;
        m_Text = ostrac::String::Create("");
        SetVerticesDirty();
        return;
    }
    if (!SetPropertyUtility::SetClass(m_Text, value))
        return;
    SetVerticesDirty();
    SetLayoutDirty();
}

float Text::pixelsPerUnit()
{
    ostrac::Ref<Canvas> textCanvas = canvas();
    if (!textCanvas)
        return 1.0f;
    ostrac::Ref<Font> textFont = font();
    if (!textFont || textFont->dynamic())
        return textCanvas->scaleFactor();
    if (m_FontData->fontSize() <= 0 || textFont->fontSize() <= 0)
        return 1.0f;
    return static_cast<float>(textFont->fontSize()) / static_cast<float>(m_FontData->fontSize());
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents)
{
    TextGenerationSettings settings{};
    settings.generationExtents = extents;
    ostrac::Ref<Font> textFont = font();
    // A bitmap font draws at its own size.
    if (textFont && textFont->dynamic())
    {
        settings.fontSize = m_FontData->fontSize();
        settings.resizeTextMinSize = m_FontData->minSize();
        settings.resizeTextMaxSize = m_FontData->maxSize();
    }
    settings.textAnchor = m_FontData->alignment();
    settings.scaleFactor = pixelsPerUnit();
    settings.color = color();
    settings.font = textFont;
    settings.pivot = rectTransform()->pivot();
    settings.richText = m_FontData->richText();
    settings.lineSpacing = m_FontData->lineSpacing();
    settings.fontStyle = m_FontData->fontStyle();
    settings.resizeTextForBestFit = m_FontData->bestFit();
    settings.updateBounds = false;
    settings.horizontalOverflow = m_FontData->horizontalOverflow();
    settings.verticalOverflow = m_FontData->verticalOverflow();
    return settings;
}

Vector2 Text::GetTextAnchorPivot(TextAnchor anchor)
{
    switch (anchor)
    {
        case TextAnchor::UpperLeft:
            return Vector2(0.0f, 1.0f);
        case TextAnchor::UpperCenter:
            return Vector2(0.5f, 1.0f);
        case TextAnchor::UpperRight:
            return Vector2(1.0f, 1.0f);
        case TextAnchor::MiddleLeft:
            return Vector2(0.0f, 0.5f);
        case TextAnchor::MiddleCenter:
            return Vector2(0.5f, 0.5f);
        case TextAnchor::MiddleRight:
            return Vector2(1.0f, 0.5f);
        case TextAnchor::LowerLeft:
            return Vector2(0.0f, 0.0f);
        case TextAnchor::LowerCenter:
            return Vector2(0.5f, 0.0f);
        case TextAnchor::LowerRight:
            return Vector2(1.0f, 0.0f);
    }
    return Vector2(0.0f, 0.0f);
}

void Text::UpdateGeometry()
{
    if (font())
        MaskableGraphic::UpdateGeometry();
}

void Text::OnFillVBO(VertexList& vbo)
{
    if (!font())
        return;
    m_DisableFontTextureRebuiltCallback = true;
    const Rect rect = rectTransform()->rect();
    ostrac::Ref<TextGenerator> generator = cachedTextGenerator();
    generator->Populate(m_Text, GetGenerationSettings(rect.size()));

    // The corner the alignment anchors to lands on a pixel; the rest follows it.
    const Vector2 anchorPivot = GetTextAnchorPivot(m_FontData->alignment());
    const Vector2 referencePoint(anchorPivot.x == 1.0f ? rect.xMax() : rect.xMin(),
                                 anchorPivot.y == 0.0f ? rect.yMin() : rect.yMax());
    const Vector2 pixelOffset = PixelAdjustPoint(referencePoint) - referencePoint;
    const bool offsetToAdd = pixelOffset != Vector2(0.0f, 0.0f);
    const float unitsPerPixel = 1.0f / pixelsPerUnit();
    ostrac::List<UIVertex>& verts = *generator->verts();
    for (int32_t i = 0; i < verts.Count(); ++i)
    {
        UIVertex vertex = verts[i];
        vertex.position = vertex.position * unitsPerPixel;
        if (offsetToAdd)
        {
            vertex.position.x += pixelOffset.x;
            vertex.position.y += pixelOffset.y;
        }
        vbo.Add(vertex);
    }
    m_DisableFontTextureRebuiltCallback = false;
}

float Text::preferredWidth()
{
    return cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, GetGenerationSettings(Vector2(0.0f, 0.0f))) /
           pixelsPerUnit();
}

float Text::preferredHeight()
{
    const Vector2 widthOnly(rectTransform()->rect().width(), 0.0f);
    return cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, GetGenerationSettings(widthOnly)) /
           pixelsPerUnit();
}

void Text::FontTextureChanged()
{
    if (IsDestroyed())
    {
        FontUpdateTracker::UntrackText(this);
        return;
    }
    // The rebuild came from this text's own generation.
    if (m_DisableFontTextureRebuiltCallback)
        return;
    cachedTextGenerator()->Invalidate();
    if (!IsActive())
        return;
    // Inside the registry's rebuild a queued rebuild would wait a frame; the geometry is updated in place.
    if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout())
        UpdateGeometry();
    else
        SetAllDirty();
}

void Text::OnEnable()
{
    MaskableGraphic::OnEnable();
    cachedTextGenerator()->Invalidate();
    FontUpdateTracker::TrackText(this);
}

void Text::OnDisable()
{
    FontUpdateTracker::UntrackText(this);
    MaskableGraphic::OnDisable();
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::Text, MoxelEngine::UI::MaskableGraphic)
{
    klass.Implements<MoxelEngine::UI::ILayoutElement>();
    OSTRAC_FIELDS(m_FontData, m_Text).Private().Attribute<MoxelEngine::SerializeField>();
    OSTRAC_FIELDS(m_TextCache, m_TextCacheForLayout, m_DisableFontTextureRebuiltCallback).Private().NotSerialized();
    OSTRAC_STATIC_FIELD(s_DefaultText).Private();
}
