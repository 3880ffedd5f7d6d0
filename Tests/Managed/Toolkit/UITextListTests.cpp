// The text list on the test font (10 pixels a character at size 20, a
// label scaled to 20, so a line is 20 pixels high and 50 pixels hold five
// characters): reused records, wrapped and empty paragraphs, both styles
// scrolled by the wheel, scrolling while not selected, no height limit, a
// paragraph added before there was a font, and sizes that are no number.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Widgets/UITextList.h"
#include "TextFixture.h"

namespace
{
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UITextList;

// Opens the list's records to the tests.
class OpenTextList : public UITextList
{
public:
    using UITextList::mParagraphs;
    using UITextList::mScroll;
    using UITextList::mTotalLines;
};
}  // namespace

OSTRAC_GAME_CLASS(OpenTextList, toolkit::UITextList) {}

namespace
{
class UITextListTest : public TextTest
{
protected:
    UITextListTest()
    {
        ScriptFor(ostrac::ClassOf<OpenTextList>());
        m_Panel = Child(Create("UI Root"), "Panel");
        m_Panel->AddComponent<toolkit::UIPanel>();
    }

    // A list of those limits whose label has the test font.
    Ref<OpenTextList> NewList(UITextList::Style style, float maxWidth, float maxHeight)
    {
        const Ref<MoxelEngine::GameObject> holder = Child(m_Panel, "Log");
        m_Label = Child(holder, "Lines")->AddComponent<toolkit::UILabel>();
        m_Label->set_font(m_Font);
        m_Label->cachedTransform()->set_localScale(Vector3(kSize, kSize, 1.0f));
        const Ref<OpenTextList> list = holder->AddComponent<OpenTextList>();
        list->style = style;
        list->maxWidth = maxWidth;
        list->maxHeight = maxHeight;
        return list;
    }

    static void AddNumbered(UITextList& list, int count)
    {
        for (int i = 1; i <= count; ++i)
            list.Add(S(std::to_string(i).c_str()));
    }

    std::string Shown() const { return Text(m_Label->text()); }

    Ref<MoxelEngine::GameObject> m_Panel;
    Ref<toolkit::UILabel> m_Label;
};

TEST_F(UITextListTest, TheOldestRecordIsReusedOnceTheEntriesAreFull)
{
    const Ref<OpenTextList> list = NewList(UITextList::Style::Text, 0.0f, 0.0f);
    list->maxEntries = 2;
    list->Add(S("first"));
    const Ref<UITextList::Paragraph> firstRecord = list->mParagraphs.front();
    list->Add(S("second"));
    list->Add(S("third"));
    ASSERT_EQ(2u, list->mParagraphs.size());
    EXPECT_EQ("second", Text(list->mParagraphs[0]->text));
    EXPECT_EQ(firstRecord.Get(), list->mParagraphs[1].Get());
    EXPECT_EQ("third", Text(firstRecord->text));
    EXPECT_EQ("second\nthird", Shown());
}

TEST_F(UITextListTest, AWrappedParagraphCountsItsLinesAndAnEmptyOneCountsOne)
{
    const Ref<OpenTextList> list = NewList(UITextList::Style::Text, 50.0f, 0.0f);
    list->Add(S("abcde fghij klmno"));
    EXPECT_EQ(3, list->mTotalLines);
    list->Add(S(""));
    EXPECT_EQ(4, list->mTotalLines);
    EXPECT_EQ("abcde\nfghij\nklmno\n", Shown());
}

TEST_F(UITextListTest, TheWheelScrollsTenLinesAUnitWithinTheLogsEnds)
{
    struct Case
    {
        UITextList::Style style;
        const char* atRest;
        float wheel;
        const char* scrolled;
        float scroll;
    };
    const Case cases[] = {
        // Text style: down by ten lines, held at the end.
        {UITextList::Style::Text, "1\n2\n3\n4", -1.0f, "7\n8\n9\n10", 6.0f},
        // Chat style: the newest at rest, a tenth of a unit is one line back.
        {UITextList::Style::Chat, "7\n8\n9\n10", 0.1f, "6\n7\n8\n9", 1.0f},
    };
    for (const Case& c : cases)
    {
        const Ref<OpenTextList> list = NewList(c.style, 0.0f, 80.0f);
        AddNumbered(*list, 10);
        EXPECT_EQ(c.atRest, Shown());
        list->OnScroll(c.wheel);
        EXPECT_EQ(c.atRest, Shown()) << "not selected";
        list->OnSelect(true);
        list->OnScroll(c.wheel);
        EXPECT_EQ(c.scrolled, Shown());
        EXPECT_EQ(c.scroll, list->mScroll);
    }
}

TEST_F(UITextListTest, WithoutAColliderOrAHeightEveryLineShows)
{
    const Ref<OpenTextList> list = NewList(UITextList::Style::Text, 0.0f, 0.0f);
    AddNumbered(*list, 12);
    EXPECT_EQ("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", Shown());
}

TEST_F(UITextListTest, AParagraphAddedBeforeThereWasAFontIsWrappedOnceThereIs)
{
    const Ref<OpenTextList> list = NewList(UITextList::Style::Text, 50.0f, 0.0f);
    m_Label->set_font(nullptr);
    list->Add(S("abcde fghij"));
    EXPECT_EQ(0, list->mTotalLines);
    m_Label->set_font(m_Font);
    list->Add(S("x"));
    EXPECT_EQ(3, list->mTotalLines);
    EXPECT_EQ("abcde\nfghij\nx", Shown());
}

// A collider of no size under a world scale of 0 gives the list sizes that
// are no number or endless: they set no limit, so the list wraps nowhere
// and shows every line.
TEST_F(UITextListTest, SizesThatAreNoNumberOrEndlessSetNoLimits)
{
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        const Ref<OpenTextList> list = NewList(UITextList::Style::Text, bad, bad);
        AddNumbered(*list, 3);
        list->Add(S("abcde fghij"));
        EXPECT_EQ("1\n2\n3\nabcde fghij", Shown()) << bad;
    }
}
}  // namespace
