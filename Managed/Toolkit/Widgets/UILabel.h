// UILabel: the toolkit's text widget. It turns its text into the text shown
// (escaped line breaks, password masking, wrapping to a width and a line
// count), measures it and fills its geometry with the font's quads, with an
// optional shadow or outline. Setters only mark what changed; the panel's
// next update rebuilds. Label text may come from outside (news, profiles),
// so it is cut at kMaxTextLength units before it is processed.
#pragma once

#include <cstdint>

#include "Managed/Engine/Color.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Widgets/UIFont.h"

namespace toolkit
{
class UILabel : public UIWidget
{
public:
    enum class Effect : int32_t
    {
        None = 0,
        Shadow = 1,
        Outline = 2,
    };

    UILabel();

    const Ref<String>& text() const { return mText; }
    // None is ignored.
    void set_text(const Ref<String>& value);
    const Ref<UIFont>& font() const { return mFont; }
    void set_font(const Ref<UIFont>& value);
    bool supportEncoding() const { return mEncoding; }
    // True turns password mode off.
    void set_supportEncoding(bool value);
    UIFont::SymbolStyle symbolStyle() const { return mSymbols; }
    void set_symbolStyle(UIFont::SymbolStyle value);
    // In pixels; 0 is no width limit.
    int32_t lineWidth() const { return mMaxLineWidth; }
    void set_lineWidth(int32_t value);
    bool multiLine() const { return mMaxLineCount != 1; }
    void set_multiLine(bool value);
    // 0 is unlimited.
    int32_t maxLineCount() const { return mMaxLineCount; }
    void set_maxLineCount(int32_t value);
    // True makes the label single-line and turns encoding off.
    bool password() const { return mPassword; }
    void set_password(bool value);
    bool showLastPasswordChar() const { return mShowLastChar; }
    void set_showLastPasswordChar(bool value);
    Effect effectStyle() const { return mEffectStyle; }
    void set_effectStyle(Effect value);
    Color effectColor() const { return mEffectColor; }
    void set_effectColor(const Color& value);
    Vector2 effectDistance() const { return mEffectDistance; }
    void set_effectDistance(const Vector2& value);
    bool hasChanged() const;
    void set_hasChanged(bool value);
    // The text as shown, processed again when it or the scale changed.
    Ref<String> processedText();

    const Ref<Material>& material() override;
    Vector2 relativeSize() override;
    void MarkAsChanged() override;
    void MakePixelPerfect() override;

    void ProcessText();
    // Snaps the position to whole pixels (half pixels for odd sizes) while
    // the label is at its natural scale.
    void MakePositionPerfect();

    // Longer texts are cut here, with a warning: a megabyte of text would
    // make more vertices than one draw call holds.
    static constexpr int32_t kMaxTextLength = 16384;
    // The width, in font units, that leaves only the line count to act.
    static constexpr float kUnlimitedWidth = 100000.0f;

protected:
    void OnStart() override;
    void OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols) override;
    // Appends a copy of the range (the text on top) and turns the range
    // itself into the effect: moved by (x, y), in the effect colour.
    void ApplyShadow(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols, int32_t start,
                     int32_t end, float x, float y);

private:
    OSTRAC_REGISTRATION_ACCESS;

    // Sets the widget's changed flag and asks for the text to be processed.
    void MarkChanged();
    // The natural-scale position rounding shared by both snapping forms.
    Vector3 PerfectPosition(float pixelSize, bool halfPixels);
    float pixelSize();

    Ref<UIFont> mFont;
    Ref<String> mText;
    int32_t mMaxLineWidth = 0;
    bool mEncoding = true;
    int32_t mMaxLineCount = 0;
    bool mPassword = false;
    bool mShowLastChar = false;
    Effect mEffectStyle = Effect::None;
    Color mEffectColor{0.0f, 0.0f, 0.0f, 1.0f};
    UIFont::SymbolStyle mSymbols = UIFont::SymbolStyle::Uncolored;
    Vector2 mEffectDistance{1.0f, 1.0f};
    float mLineWidth = 0.0f;
    bool mMultiline = true;

    bool mShouldBeProcessed = true;
    Ref<String> mProcessedText;
    Vector3 mLastScale{1.0f, 1.0f, 1.0f};
    Ref<String> mLastText;
    int32_t mLastWidth = 0;
    bool mLastEncoding = true;
    int32_t mLastCount = 0;
    bool mLastPass = false;
    bool mLastShow = false;
    Effect mLastEffect = Effect::None;
    Vector3 mSize;
};
}  // namespace toolkit
