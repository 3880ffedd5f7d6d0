/*
 * Keeps paragraphs as wrapped lines and joins the window of lines that fits into the label's text.
 * Add stores and wraps a paragraph, OnScroll moves mScroll, and both lead to UpdateVisibleText,
 * which clamps the scroll and builds the text. Paragraphs added before a label with a font exists
 * keep null lines and are wrapped by the next update that finds one. mTotalLines must be recounted
 * whenever lines change, because the window is computed from it.
 */
#include "Managed/Toolkit/Widgets/UITextList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Managed/Engine/Collider.h"
#include "Managed/Engine/Transform.h"

namespace toolkit
{
namespace
{
// A height or width that is not finite or not above 0 sets no limit.
bool Limits(float size) { return std::isfinite(size) && size > 0.0f; }

// Yields one line more than there are line feeds, so the result is never empty: "a\nb" gives two
// lines, "a\n" gives "a" and an empty line, and null or empty text gives one empty line.
ostrac::Array<Ref<String>> SplitLines(const Ref<String>& text)
{
    std::vector<Ref<String>> parts;
    const char16_t* chars = text ? text->GetChars() : nullptr;
    const int32_t length = text ? text->GetLength() : 0;
    int32_t start = 0;
    // Runs one step past the last character so that the final line is closed without a line feed;
    // the test for the end comes first, so that position is not read.
    for (int32_t i = 0; i <= length; ++i)
    {
        if (i == length || chars[i] == u'\n')
        {
            parts.push_back(String::CreateUtf16(chars + start, i - start));
            start = i + 1;
        }
    }
    ostrac::Array<Ref<String>> lines = ostrac::Array<Ref<String>>::Create(static_cast<int32_t>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i)
        lines[static_cast<int32_t>(i)] = parts[i];
    return lines;
}
}  // namespace

void UITextList::Clear()
{
    mParagraphs.clear();
    mTotalLines = 0;
    UpdateVisibleText();
}

void UITextList::Wrap(Paragraph& paragraph)
{
    // The limit is divided by the label's scale to get a width in the font's units: 300 at a scale
    // of 20 gives 15. A width of 0 is passed when there is no limit.
    const float scaleY = textLabel->cachedTransform()->localScale().y;
    const float width = Limits(maxWidth) && scaleY != 0.0f ? maxWidth / scaleY : 0.0f;
    const Ref<String> wrapped = textLabel->font()->WrapText(paragraph.text, width, textLabel->maxLineCount(),
                                                            textLabel->supportEncoding(), textLabel->symbolStyle());
    paragraph.lines = SplitLines(wrapped);
}

void UITextList::CountLines()
{
    mTotalLines = 0;
    for (const Ref<Paragraph>& p : mParagraphs)
        mTotalLines += p->lines ? p->lines.Length() : 0;
}

void UITextList::WrapPending()
{
    bool wrapped = false;
    for (const Ref<Paragraph>& p : mParagraphs)
    {
        if (!p->lines)
        {
            Wrap(*p);
            wrapped = true;
        }
    }
    if (wrapped)
        CountLines();
}

void UITextList::Add(const Ref<String>& text, bool updateVisible)
{
    Ref<Paragraph> paragraph;
    if (static_cast<int32_t>(mParagraphs.size()) < maxEntries)
    {
        paragraph = ostrac::New<Paragraph>();
    }
    else if (!mParagraphs.empty())
    {
        // A full list reuses its oldest paragraph object, moving it from the front to the back
        // with new text.
        paragraph = mParagraphs.front();
        mParagraphs.erase(mParagraphs.begin());
    }
    else
    {
        // A list that keeps no entries shows nothing.
        return;
    }
    paragraph->text = text ? text : String::Create("");
    // Null marks the paragraph as not wrapped. Without this a reused paragraph would keep its old
    // lines, and WrapPending would pass over it when no label is there now.
    paragraph->lines = nullptr;
    mParagraphs.push_back(paragraph);
    if (Alive(textLabel) && Alive(textLabel->font()))
    {
        Wrap(*paragraph);
        CountLines();
    }
    if (updateVisible)
        UpdateVisibleText();
}

void UITextList::Awake()
{
    if (!Alive(textLabel))
        textLabel = GetComponentInChildren<UILabel>();
    // The list breaks the lines itself, so the label's own line width is set to 0.
    if (Alive(textLabel))
        textLabel->set_lineWidth(0);
    const Ref<Collider> col = GetComponent<Collider>();
    if (!Alive(col))
        return;
    // Limits that are not set come from the collider, its size divided by the object's world
    // scale. A scale of 0 gives an infinite or undefined result, which Limits later treats as no
    // limit.
    const Vector3 size = col->bounds().size();
    const Vector3 scale = transform()->lossyScale();
    if (maxHeight <= 0.0f)
        maxHeight = size.y / scale.y;
    if (maxWidth <= 0.0f)
        maxWidth = size.x / scale.x;
}

void UITextList::OnSelect(bool selected) { mSelected = selected; }

void UITextList::OnScroll(float delta)
{
    if (!mSelected || !supportScrollWheel)
        return;
    // The sign follows the style because mScroll counts from the top in text style and from the
    // bottom in chat style. A delta of 0.1 moves one line; smaller steps add up in the float. The
    // upper end is clamped in UpdateVisibleText.
    delta *= style == Style::Chat ? kWheelLines : -kWheelLines;
    mScroll = std::max(0.0f, mScroll + delta);
    UpdateVisibleText();
}

void UITextList::UpdateVisibleText()
{
    if (!Alive(textLabel) || !Alive(textLabel->font()))
        return;
    WrapPending();
    int32_t maxLines = kUnlimitedLines;
    const float scaleY = textLabel->cachedTransform()->localScale().y;
    if (Limits(maxHeight) && scaleY > 0.0f)
    {
        const float fit = std::floor(maxHeight / scaleY);
        // Compared before the cast, since converting a float beyond the range of int32_t is
        // undefined.
        maxLines = fit < static_cast<float>(kUnlimitedLines) ? static_cast<int32_t>(fit) : kUnlimitedLines;
    }
    int32_t offset = Mathf::RoundToInt(mScroll);
    // Pulls the scroll back to the last full window and stores it, so scrolling past the end does
    // not pile up: 12 lines, 10 visible and a scroll of 5 give an offset of 2.
    if (mTotalLines < maxLines + offset)
    {
        offset = std::max(0, mTotalLines - maxLines);
        mScroll = static_cast<float>(offset);
    }
    // Turns the distance from the bottom into lines to skip from the top: with 30 lines, 10
    // visible and a scroll of 5, it skips 15 and shows the 16th to the 25th.
    if (style == Style::Chat)
        offset = std::max(0, mTotalLines - maxLines - offset);
    std::u16string shown;
    int32_t skipped = 0;
    int32_t appended = 0;
    for (const Ref<Paragraph>& p : mParagraphs)
    {
        for (int32_t i = 0; p->lines && i < p->lines.Length() && appended < maxLines; ++i)
        {
            if (skipped < offset)
            {
                ++skipped;
                continue;
            }
            if (appended > 0)
                shown.push_back(u'\n');
            const Ref<String>& line = p->lines[i];
            shown.append(line->GetChars(), static_cast<size_t>(line->GetLength()));
            ++appended;
        }
    }
    textLabel->set_text(String::CreateUtf16(shown.data(), static_cast<int32_t>(shown.size())));
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UITextList::Style, "UITextList/Style");
OSTRAC_GAME_CLASS(toolkit::UITextList::Paragraph, ostrac::Object, "UITextList/Paragraph")
{
    OSTRAC_FIELDS(text, lines);
}
OSTRAC_GAME_CLASS(toolkit::UITextList, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(style, textLabel, maxWidth, maxHeight, maxEntries, supportScrollWheel);
}
