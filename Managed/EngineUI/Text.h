// Text: the UI element that draws a string in one font inside its
// rectangle. The engine's text generator lays the glyphs out; the element
// owns the font settings, turns the generator's vertices into canvas units
// with its anchor corner on a pixel, reports its preferred size from a
// second generator (so layout queries never replace the drawn result), and
// redraws after a dynamic font rebuilds its glyph texture.
#pragma once

#include <cstdint>

#include "Managed/Engine/Font.h"
#include "Managed/Engine/TextGenerationSettings.h"
#include "Managed/Engine/TextGenerator.h"
#include "Managed/EngineUI/FontData.h"
#include "Managed/EngineUI/LayoutInterfaces.h"
#include "Managed/EngineUI/MaskableGraphic.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::UI
{
class Text : public MaskableGraphic, public ILayoutElement
{
public:
    // Made on first use, the drawing one sized for the current string.
    ostrac::Ref<TextGenerator> cachedTextGenerator();
    ostrac::Ref<TextGenerator> cachedTextGeneratorForLayout();
    // The canvas text material, shared by every text.
    ostrac::Ref<Material> defaultMaterial() const override;
    // The font's glyph texture, else the element's own material's texture, else white.
    ostrac::Ref<Texture> mainTexture() const override;

    // Another font moves the text in the font tracker and rebuilds everything.
    ostrac::Ref<Font> font() const { return m_FontData->font(); }
    void set_font(Font* value);
    // The other settings rebuild the vertices and the layout when they change.
    bool supportRichText() const { return m_FontData->richText(); }
    void set_supportRichText(bool value);
    bool resizeTextForBestFit() const { return m_FontData->bestFit(); }
    void set_resizeTextForBestFit(bool value);
    int32_t resizeTextMinSize() const { return m_FontData->minSize(); }
    void set_resizeTextMinSize(int32_t value);
    int32_t resizeTextMaxSize() const { return m_FontData->maxSize(); }
    void set_resizeTextMaxSize(int32_t value);
    TextAnchor alignment() const { return m_FontData->alignment(); }
    void set_alignment(TextAnchor value);
    int32_t fontSize() const { return m_FontData->fontSize(); }
    void set_fontSize(int32_t value);
    HorizontalWrapMode horizontalOverflow() const { return m_FontData->horizontalOverflow(); }
    void set_horizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode verticalOverflow() const { return m_FontData->verticalOverflow(); }
    void set_verticalOverflow(VerticalWrapMode value);
    float lineSpacing() const { return m_FontData->lineSpacing(); }
    void set_lineSpacing(float value);
    FontStyle fontStyle() const { return m_FontData->fontStyle(); }
    void set_fontStyle(FontStyle value);

    virtual ostrac::Ref<ostrac::String> text() const { return m_Text; }
    // Emptying a string rebuilds only the vertices; a new string the layout too.
    virtual void set_text(const ostrac::Ref<ostrac::String>& value);

    // Generator pixels per canvas unit: the canvas's scale for a dynamic
    // font (or none), the bitmap's size over the asked size otherwise, 1
    // without a canvas or for a size of 0 or less on either side.
    float pixelsPerUnit();
    TextGenerationSettings GetGenerationSettings(Vector2 extents);
    // Where the alignment puts the text block in the rectangle, in fractions of it.
    static Vector2 GetTextAnchorPivot(TextAnchor anchor);
    // The tracker's call after the font's texture was rebuilt.
    void FontTextureChanged();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() override { return 0.0f; }
    float preferredWidth() override;
    float flexibleWidth() override { return -1.0f; }
    float minHeight() override { return 0.0f; }
    float preferredHeight() override;
    float flexibleHeight() override { return -1.0f; }
    int32_t layoutPriority() override { return 0; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Nothing without a font.
    void UpdateGeometry() override;
    void OnFillVBO(VertexList& vbo) override;

private:
    OSTRAC_REGISTRATION_ACCESS;
    // Stores a changed setting and rebuilds the vertices and the layout.
    template <class T>
    void SetFontSetting(T (FontData::*get)() const, void (FontData::*set)(T), T value);

    ostrac::Ref<FontData> m_FontData = FontData::defaultFontData();
    ostrac::Ref<ostrac::String> m_Text = ostrac::String::Create("");
    ostrac::Ref<TextGenerator> m_TextCache;
    ostrac::Ref<TextGenerator> m_TextCacheForLayout;
    // Set while this text fills its own generator, whose rebuild of the
    // font's texture must not come back to it.
    bool m_DisableFontTextureRebuiltCallback = false;

    static inline ostrac::Ref<Material> s_DefaultText;
};
}  // namespace MoxelEngine::UI
