// FontData: the font settings a UI text draws with, stored with it. A new
// record is all zero; defaultFontData() gives the settings a new text
// starts from. The sizes are clamped into 0..300 after loading only:
// code may store any value.
#pragma once

#include <cstdint>

#include "Managed/Engine/Font.h"
#include "Managed/Engine/FontStyle.h"
#include "Managed/Engine/HorizontalWrapMode.h"
#include "Managed/Engine/TextAnchor.h"
#include "Managed/Engine/VerticalWrapMode.h"
#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine::UI
{
class FontData : public ostrac::Object
{
public:
    // A new record on every call: size 14 (best fit 10..40), upper left,
    // rich text, wrapped and truncated, single line spacing, no font.
    static ostrac::Ref<FontData> defaultFontData();

    ostrac::Ref<Font> font() const { return m_Font; }
    void set_font(const ostrac::Ref<Font>& value) { m_Font = value; }
    int32_t fontSize() const { return m_FontSize; }
    void set_fontSize(int32_t value) { m_FontSize = value; }
    FontStyle fontStyle() const { return m_FontStyle; }
    void set_fontStyle(FontStyle value) { m_FontStyle = value; }
    bool bestFit() const { return m_BestFit; }
    void set_bestFit(bool value) { m_BestFit = value; }
    int32_t minSize() const { return m_MinSize; }
    void set_minSize(int32_t value) { m_MinSize = value; }
    int32_t maxSize() const { return m_MaxSize; }
    void set_maxSize(int32_t value) { m_MaxSize = value; }
    TextAnchor alignment() const { return m_Alignment; }
    void set_alignment(TextAnchor value) { m_Alignment = value; }
    bool richText() const { return m_RichText; }
    void set_richText(bool value) { m_RichText = value; }
    HorizontalWrapMode horizontalOverflow() const { return m_HorizontalOverflow; }
    void set_horizontalOverflow(HorizontalWrapMode value) { m_HorizontalOverflow = value; }
    VerticalWrapMode verticalOverflow() const { return m_VerticalOverflow; }
    void set_verticalOverflow(VerticalWrapMode value) { m_VerticalOverflow = value; }
    float lineSpacing() const { return m_LineSpacing; }
    void set_lineSpacing(float value) { m_LineSpacing = value; }

    void OnBeforeSerialize() {}
    // Clamps the three sizes into 0..300.
    void OnAfterDeserialize();

    static constexpr int32_t kLargestStoredSize = 300;

private:
    OSTRAC_REGISTRATION_ACCESS;

    ostrac::Ref<Font> m_Font;
    int32_t m_FontSize = 0;
    FontStyle m_FontStyle = FontStyle::Normal;
    bool m_BestFit = false;
    int32_t m_MinSize = 0;
    int32_t m_MaxSize = 0;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_RichText = false;
    HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;
    float m_LineSpacing = 0.0f;
};
}  // namespace MoxelEngine::UI
