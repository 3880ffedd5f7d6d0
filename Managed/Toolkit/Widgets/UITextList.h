// UITextList: a scrolling log of paragraphs in one label, each wrapped once
// to the list's width and kept as lines. In text style the oldest lines
// stay in view and scrolling shows later ones; in chat style the newest
// stay at the bottom and scrolling shows earlier ones. The wheel scrolls
// while the list is selected; the oldest paragraphs are reused once
// maxEntries are kept.
#pragma once

#include <vector>

#include "Managed/Toolkit/Widgets/UILabel.h"

namespace toolkit
{
class UITextList : public MonoBehaviour
{
public:
    enum class Style : int32_t
    {
        Text = 0,
        Chat = 1,
    };

    class Paragraph : public ostrac::Object
    {
    public:
        Ref<String> text;
        // The paragraph wrapped and split at line feeds; none while no
        // label with a font was there to wrap it.
        ostrac::Array<Ref<String>> lines;
    };

    // The lines shown when the height sets no limit.
    static constexpr int32_t kUnlimitedLines = 100000;
    // Lines scrolled per unit of the wheel.
    static constexpr float kWheelLines = 10.0f;

    Style style = Style::Text;
    Ref<UILabel> textLabel;
    float maxWidth = 0.0f;
    float maxHeight = 0.0f;
    int32_t maxEntries = 50;
    bool supportScrollWheel = true;

    void Clear();
    void Add(const Ref<String>& text) { Add(text, true); }
    void Add(const Ref<String>& text, bool updateVisible);

    void Awake();
    void OnSelect(bool selected);
    void OnScroll(float delta);

protected:
    void UpdateVisibleText();

    // Oldest first.
    std::vector<Ref<Paragraph>> mParagraphs;
    float mScroll = 0.0f;
    bool mSelected = false;
    int32_t mTotalLines = 0;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // Wraps the paragraphs that have no lines yet, now that a label with a font is there.
    void WrapPending();
    void Wrap(Paragraph& paragraph);
    void CountLines();
};
}  // namespace toolkit
