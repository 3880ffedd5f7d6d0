/*
 * Turns a text and its style settings into wrapped, measured and coloured quads, using the font
 * for wrapping, measuring and printing. Setters only mark the label as changed; the work waits
 * until the size or the processed text is asked for, when ProcessText unescapes, masks, wraps and
 * measures in one go. OnFill then snaps the position to whole pixels, prints the processed text
 * and adds shadow or outline copies. Sizes and vertices are in font sizes, so the transform's
 * scale decides how large the text appears. A snapshot of the last processed settings also reveals
 * changes made without a setter.
 */
#include "Managed/Toolkit/Widgets/UILabel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Tools/WispMath.h"

namespace toolkit
{
namespace
{
bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// On a centred axis the edges lie half the size away from the position, which is why
// PerfectPosition treats odd sizes differently there.
bool CentredInX(UIWidget::Pivot pivot)
{
    return pivot == UIWidget::Pivot::Top || pivot == UIWidget::Pivot::Center || pivot == UIWidget::Pivot::Bottom;
}

bool CentredInY(UIWidget::Pivot pivot)
{
    return pivot == UIWidget::Pivot::Left || pivot == UIWidget::Pivot::Center || pivot == UIWidget::Pivot::Right;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The text with every backslash and "n" turned into a line feed, cut to the
// label's limit (never between the halves of a surrogate pair).
std::u16string Unescaped(const Ref<String>& text, MoxelEngine::Object* context)
{
    int32_t length = text ? text->GetLength() : 0;
    if (length > UILabel::kMaxTextLength)
    {
        Debug::LogWarning(String::Create(("A label's text of " + std::to_string(length) + " characters was cut to " +
                                          std::to_string(UILabel::kMaxTextLength))
                                             .c_str())
                              .Get(),
                          context);
        length = UILabel::kMaxTextLength;
        // The last unit kept would be the first half of a pair, so it goes too and the result is
        // one unit shorter than the limit.
        if (IsHighSurrogate(text->GetChars()[length - 1]))
            --length;
    }
    std::u16string result;
    result.reserve(static_cast<size_t>(length));
    const char16_t* chars = length > 0 ? text->GetChars() : nullptr;
    for (int32_t i = 0; i < length; ++i)
    {
        // The two units become one, so the result may be shorter than the text but never longer
        // than reserved. A backslash at the very end has no partner and stays.
        if (chars[i] == u'\\' && i + 1 < length && chars[i + 1] == u'n')
        {
            result.push_back(u'\n');
            ++i;
        }
        else
            result.push_back(chars[i]);
    }
    return result;
}
}  // namespace

UILabel::UILabel() : mText(String::Create("")), mLastText(String::Create("")) {}

// mShouldBeProcessed makes hasChanged() true, so the next request for the size or the processed
// text runs ProcessText.
void UILabel::MarkChanged()
{
    mChanged = true;
    mShouldBeProcessed = true;
}

void UILabel::set_text(const Ref<String>& value)
{
    // Null is ignored rather than taken as empty; clearing a label needs an empty string.
    if (!value || SameText(mText, value))
        return;
    mText = value;
    MarkChanged();
}

void UILabel::set_font(const Ref<UIFont>& value)
{
    if (SameObject(mFont, value))
        return;
    mFont = value;
    // The material has to follow the font, since the quads' texture coordinates refer to that
    // font's texture. Without a living font it is cleared.
    set_material(Alive(value) ? value->material() : nullptr);
    MarkChanged();
    MarkAsChanged();
}

void UILabel::set_supportEncoding(bool value)
{
    if (mEncoding == value)
        return;
    mEncoding = value;
    // Colour codes and password masking exclude each other; set_password clears the encoding in
    // turn.
    if (value)
        mPassword = false;
    MarkChanged();
}

void UILabel::set_symbolStyle(UIFont::SymbolStyle value)
{
    if (mSymbols == value)
        return;
    mSymbols = value;
    MarkChanged();
}

void UILabel::set_lineWidth(int32_t value)
{
    if (mMaxLineWidth == value)
        return;
    mMaxLineWidth = value;
    MarkChanged();
}

void UILabel::set_multiLine(bool value)
{
    if (multiLine() == value)
        return;
    if (value)
    {
        // Zero means no limit on the number of lines. A password is a single line, so allowing
        // several ends it.
        mMaxLineCount = 0;
        mPassword = false;
    }
    else
        mMaxLineCount = 1;
    MarkChanged();
}

void UILabel::set_maxLineCount(int32_t value)
{
    if (mMaxLineCount == value)
        return;
    mMaxLineCount = std::max(value, 0);
    if (value == 1)
        mPassword = false;
    MarkChanged();
}

void UILabel::set_password(bool value)
{
    if (mPassword == value)
        return;
    if (value)
    {
        // A masked text is one line without codes. Turning the password off again restores neither
        // setting.
        mMaxLineCount = 1;
        mEncoding = false;
    }
    mPassword = value;
    MarkChanged();
}

void UILabel::set_showLastPasswordChar(bool value)
{
    if (mShowLastChar == value)
        return;
    mShowLastChar = value;
    MarkChanged();
}

void UILabel::set_effectStyle(Effect value)
{
    if (mEffectStyle == value)
        return;
    mEffectStyle = value;
    MarkChanged();
}

void UILabel::set_effectColor(const Color& value)
{
    if (SameColor(mEffectColor, value))
        return;
    mEffectColor = value;
    // Without an effect the colour is not drawn, so the change can wait until a style is set,
    // which marks the label itself.
    if (mEffectStyle != Effect::None)
        MarkChanged();
}

void UILabel::set_effectDistance(const Vector2& value)
{
    if (mEffectDistance == value)
        return;
    mEffectDistance = value;
    MarkChanged();
}

// The comparisons catch fields written without their setters. Font, symbol style, effect colour
// and effect distance are not compared, so a change to those counts only through the flag.
bool UILabel::hasChanged() const
{
    return mShouldBeProcessed || !SameText(mLastText, mText) || mLastWidth != mMaxLineWidth ||
           mLastEncoding != mEncoding || mLastCount != mMaxLineCount || mLastPass != mPassword ||
           mLastShow != mShowLastChar || mLastEffect != mEffectStyle;
}

void UILabel::set_hasChanged(bool value)
{
    if (value)
    {
        MarkChanged();
        return;
    }
    // Clearing the flag alone would not be enough: hasChanged() stays true until the snapshot
    // matches the current settings.
    mShouldBeProcessed = false;
    mLastText = mText;
    mLastWidth = mMaxLineWidth;
    mLastEncoding = mEncoding;
    mLastCount = mMaxLineCount;
    mLastPass = mPassword;
    mLastShow = mShowLastChar;
    mLastEffect = mEffectStyle;
}

Ref<String> UILabel::processedText()
{
    const Vector3 scale = cachedTransform()->localScale();
    // The wrapping width is the pixel width divided by the scale, so a new scale can break the
    // lines elsewhere.
    if (!(mLastScale == scale))
    {
        mLastScale = scale;
        mShouldBeProcessed = true;
    }
    if (hasChanged())
        ProcessText();
    return mProcessedText;
}

const Ref<Material>& UILabel::material()
{
    // Takes the font's material the first time it is needed, when the label has no living one of
    // its own.
    if (!Alive(baseMaterial()) && Alive(mFont))
        SetBaseMaterial(mFont->material());
    return baseMaterial();
}

Vector2 UILabel::relativeSize()
{
    // Without a font there is nothing to measure, and the label counts as one unit square.
    if (!Alive(mFont))
        return Vector2::one();
    if (hasChanged())
        ProcessText();
    return Vector2(mSize.x, mSize.y);
}

void UILabel::MarkAsChanged()
{
    MarkChanged();
    UIWidget::MarkAsChanged();
}

void UILabel::OnStart()
{
    // Folds two serialised fields into the ones the layout reads. Each is then reset to its
    // neutral value, so a second run does not overwrite settings made since.
    if (mLineWidth > 0.0f)
    {
        mMaxLineWidth = Mathf::RoundToInt(mLineWidth);
        mLineWidth = 0.0f;
    }
    if (!mMultiline)
    {
        mMaxLineCount = 1;
        mMultiline = true;
    }
}

void UILabel::ProcessText()
{
    mChanged = true;
    set_hasChanged(false);

    std::u16string shown = Unescaped(mText, this);
    const float scaleX = cachedTransform()->localScale().x;
    // From pixels to font sizes, which WrapText multiplies by the font's size: a limit of 200 at
    // scale 20 is a width of 10.
    const float width = static_cast<float>(mMaxLineWidth) / scaleX;
    // A width made infinite by a zero scale, or negative by a mirrored one,
    // is no width limit: only the line count acts.
    const bool widthLimit = mMaxLineWidth > 0 && std::isfinite(width) && width > 0.0f;
    const bool countLimit = mMaxLineCount > 0;
    // Masking follows unescaping, so an escaped line feed counts as one star. The mask keeps the
    // text's length, and only its last character may show through.
    if (mPassword)
    {
        std::u16string mask(shown.size(), u'*');
        if (mShowLastChar && !shown.empty())
            mask.back() = shown.back();
        shown = std::move(mask);
    }
    // Codes and symbols are off for a password, so a bracket shown as its last character is not
    // read as the start of a code.
    const bool encoding = mEncoding && !mPassword;
    const UIFont::SymbolStyle symbols = mPassword ? UIFont::SymbolStyle::None : mSymbols;
    Ref<String> result = ToScriptString(shown);
    // A password without a width stays unwrapped.
    if (Alive(mFont) && (widthLimit || (countLimit && (!mPassword || mMaxLineWidth > 0))))
        result = mFont->WrapText(result, widthLimit ? width : kUnlimitedWidth, mMaxLineCount, encoding, symbols);
    mProcessedText = result;

    // An empty or fontless label still gets a size of one by one, never zero.
    if (!Alive(mFont) || result->GetLength() == 0)
        mSize = Vector3(1.0f, 1.0f, 0.0f);
    else
    {
        const Vector2 printed = mFont->CalculatePrintedSize(result, mEncoding, mSymbols);
        mSize = Vector3(printed.x, printed.y, 0.0f);
    }
    // At a scale above 1 the label is at least as wide as its limit: 200 at scale 20 gives 10 even
    // for a short word. OnFill aligns within this width, so right-aligned text ends at the limit.
    const float minimumWidth = Alive(mFont) && scaleX > 1.0f ? static_cast<float>(mMaxLineWidth) / scaleX : 1.0f;
    mSize.x = std::max(mSize.x, minimumWidth);
    mSize.y = std::max(mSize.y, 1.0f);
}

float UILabel::pixelSize()
{
    const Ref<UIAtlas> atlas = Alive(mFont) ? mFont->atlas() : nullptr;
    return Alive(atlas) ? atlas->pixelSize() : 1.0f;
}

// Snaps to multiples of pixels, x downward and y upward. A centred side with an odd number of
// pixels would put its edges between pixels, so it is moved by a half: with pixels 1 and a width
// of 35, x 10.3 becomes 10, then 10.5.
Vector3 UILabel::PerfectPosition(float pixels, bool halfPixels)
{
    const Vector3 position = cachedTransform()->localPosition();
    Vector3 snapped(Mathf::Floor(position.x / pixels), Mathf::Ceil(position.y / pixels), Mathf::Round(position.z));
    if (halfPixels)
    {
        const Vector2 actual = relativeSize();
        const float scaleX = cachedTransform()->localScale().x;
        const int32_t w = Mathf::RoundToInt(actual.x * scaleX / pixels);
        const int32_t h = Mathf::RoundToInt(actual.y * scaleX / pixels);
        if (IsOdd(w) && CentredInX(pivot()))
            snapped.x += 0.5f;
        if (IsOdd(h) && CentredInY(pivot()))
            snapped.y -= 0.5f;
    }
    return Vector3(snapped.x * pixels, snapped.y * pixels, snapped.z);
}

void UILabel::MakePositionPerfect()
{
    if (!Alive(mFont))
        return;
    const Ref<Transform> t = cachedTransform();
    const float pixels = pixelSize();
    const Vector3 scale = t->localScale();
    const int32_t fontSize = mFont->size();
    // Snapping helps only when one font pixel covers one screen unit of this size and the text is
    // unrotated; otherwise the position is left as set.
    if (Mathf::RoundToInt(scale.x / pixels) != fontSize || Mathf::RoundToInt(scale.y / pixels) != fontSize ||
        !(t->localRotation() == Quaternion::identity()))
        return;
    const Vector3 position = PerfectPosition(pixels, true);
    // Writes only on a real difference, so filling an already snapped label leaves its transform
    // untouched.
    if (!(t->localPosition() == position))
        t->set_localPosition(position);
}

void UILabel::MakePixelPerfect()
{
    if (!Alive(mFont))
    {
        BaseMakePixelPerfect();
        return;
    }
    const Ref<Transform> t = cachedTransform();
    const float pixels = pixelSize();
    // As vertices are in font sizes, this scale makes one font pixel exactly one pixels unit: size
    // 20 at 1.0 gives 20.
    const float s = pixels * static_cast<float>(mFont->size());
    // The half pixels follow the size the label will have at its new scale.
    t->set_localScale(Vector3(s, s, 1.0f));
    t->set_localPosition(PerfectPosition(pixels, t->localRotation() == Quaternion::identity()));
}

void UILabel::OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols)
{
    if (!Alive(mFont))
        return;
    MakePositionPerfect();
    // The buffers may already hold other quads; the effects below must copy only those added from
    // here on.
    const int32_t start = verts.size;
    UIFont::Alignment alignment = UIFont::Alignment::Left;
    int32_t width = 0;
    switch (pivot())
    {
        case Pivot::TopLeft:
        case Pivot::Left:
        case Pivot::BottomLeft:
            break;
        case Pivot::TopRight:
        case Pivot::Right:
        case Pivot::BottomRight:
            alignment = UIFont::Alignment::Right;
            break;
        case Pivot::Top:
        case Pivot::Center:
        case Pivot::Bottom:
            alignment = UIFont::Alignment::Center;
            break;
    }
    // Print wants the width in font pixels, while relativeSize() is in font sizes. Left alignment
    // never reads it.
    if (alignment != UIFont::Alignment::Left)
        width = Mathf::RoundToInt(relativeSize().x * static_cast<float>(mFont->size()));
    mFont->Print(processedText(), Color32(color()), verts, uvs, cols, mEncoding, mSymbols, alignment, width);

    const Vector3 scale = cachedTransform()->localScale();
    if (mEffectStyle == Effect::None || scale.x == 0.0f || scale.y == 0.0f)
        return;
    // The effect distance counts font pixels: at size 20, a distance of 1 is 0.05 in vertex units.
    // y grows upward in the vertices, so a positive distance drops the shadow.
    const float p = 1.0f / static_cast<float>(mFont->size());
    const float dx = p * mEffectDistance.x;
    const float dy = p * mEffectDistance.y;
    int32_t from = start;
    int32_t to = verts.size;
    ApplyShadow(verts, uvs, cols, from, to, dx, -dy);
    if (mEffectStyle != Effect::Outline)
        return;
    // After each pass the newest vertices are the unshifted text, and these are what the next pass
    // copies. Together with the first shadow the text gets a copy in each diagonal direction, so n
    // vertices grow to 5n.
    const Vector2 kOutlineSteps[] = {{-dx, dy}, {dx, dy}, {-dx, -dy}};
    for (const Vector2& step : kOutlineSteps)
    {
        from = to;
        to = verts.size;
        ApplyShadow(verts, uvs, cols, from, to, step.x, step.y);
    }
}

// Appends an unchanged copy of the range and turns the original into the shadow, so in buffer
// order the text comes after its shadows. end is fixed before the call, so the growing buffers do
// not lengthen the loop.
void UILabel::ApplyShadow(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols,
                          int32_t start, int32_t end, float x, float y)
{
    Color c = mEffectColor;
    // The shadow fades with the label: an effect alpha of 0.5 on a label at 0.5 gives 0.25. It
    // replaces every vertex colour, so colour codes do not show in it.
    c.a *= color().a;
    const Color32 shadow(c);
    for (int32_t i = start; i < end; ++i)
    {
        // Copied out first: adding may move the buffers.
        const Vector3 v = verts.buffer[i];
        const Vector2 uv = uvs.buffer[i];
        const Color32 col = cols.buffer[i];
        verts.Add(v);
        uvs.Add(uv);
        cols.Add(col);
        verts.buffer[i] = Vector3(v.x + x, v.y + y, v.z);
        cols.buffer[i] = shadow;
    }
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UILabel::Effect, "UILabel/Effect");
OSTRAC_GAME_CLASS(toolkit::UILabel, toolkit::UIWidget)
{
    // These are the settings kept with the object. The group below is working state that
    // ProcessText and the snapshot rebuild, so it carries no serialisation attribute.
    OSTRAC_FIELDS(mFont, mText, mMaxLineWidth, mEncoding, mMaxLineCount, mPassword, mShowLastChar, mEffectStyle,
                  mEffectColor, mSymbols, mEffectDistance, mLineWidth, mMultiline)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
    OSTRAC_FIELDS(mShouldBeProcessed, mProcessedText, mLastScale, mLastText, mLastWidth, mLastEncoding, mLastCount,
                  mLastPass, mLastShow, mLastEffect, mSize)
        .Private();
}
