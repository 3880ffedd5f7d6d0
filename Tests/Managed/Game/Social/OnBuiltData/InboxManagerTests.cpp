// The gift inbox over the framework and the backend's local store: the
// empty sign, pages of ten gifts with the senders' two-line names, and
// accepts, alone, two at once before their answers, and the last gift of
// the last page.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Managed/Game/Data/DataManager.h"
#include "Tests/Managed/Game/Social/OnBuiltData/SocialScreenFixture.h"

namespace
{
using bookstore::InboxManager;
using bookstore::SocialHelper;
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;

// A null reference counts as off, so an EXPECT_FALSE on it also passes for an object that was
// never set; an EXPECT_TRUE catches that case.
bool IsOn(const Ref<GameObject>& object) { return object && object->activeSelf(); }

class Inbox : public socialtest::SocialWorld
{
protected:
    // The inbox started on `count` gifts from senders s0, s1...
    Ref<InboxManager> InboxWith(int count)
    {
        // The gifts are in the store before the inbox is made, so its first request finds them.
        // The loop index keeps the sender ids distinct, and sender s0 alone has a two-word name,
        // which the two-line name test reads from row 0.
        for (int i = 0; i < count; ++i)
            GiftFrom(("s" + std::to_string(i)).c_str(), i == 0 ? "Anna Smith" : "Sender");
        Ref<InboxManager> inbox = MakeInbox();
        RunFrame();
        // EXPECT and not ASSERT, because a fatal assertion can return from void functions only. If
        // the list is never answered, the test goes on with an inbox still loading.
        EXPECT_TRUE(FramesUntil([&] { return !inbox->loading; }));
        RunFrame();
        return inbox;
    }
    static int RowsOn(const InboxManager& inbox) { return RowsShown(inbox); }
    // An accept counts as answered once its gift has left the shared list. The result is false
    // when the frames run out first, so callers assert it.
    bool AcceptsAnswered(int32_t giftsLeft)
    {
        return FramesUntil([=] { return SocialHelper::gift->Count() == giftsLeft; });
    }
    std::set<std::string> GiftIds() const
    {
        // A set makes the comparison independent of the list's order.
        std::set<std::string> ids;
        for (int32_t i = 0; i < SocialHelper::gift->Count(); ++i)
            ids.insert(ostrac::Utf8((*SocialHelper::gift)[i]->id));
        return ids;
    }
};

SOCIAL_STORES(Inbox);

SOCIAL_SCENARIO(Inbox, WithoutGiftsTheEmptySignShowsAndNoRow)
{
    Ref<InboxManager> inbox = InboxWith(0);
    EXPECT_TRUE(IsOn(inbox->emptyUI));
    EXPECT_EQ(0, RowsOn(*inbox));
    EXPECT_FALSE(IsOn(inbox->nextButton));
    EXPECT_FALSE(IsOn(inbox->prevButton));
    EXPECT_FALSE(IsOn(inbox->panelLoading[0]));
    const float before = inbox->emptyUI->transform()->localPosition().y;
    RunFor(0.3);
    EXPECT_NE(before, inbox->emptyUI->transform()->localPosition().y) << "the sign bobs";
}

// Eleven gifts fill rows 0 to 9 of page 0 and one row of page 1. maxPage is the number of pages,
// here 2, while page counts from 0.
SOCIAL_SCENARIO(Inbox, ElevenGiftsMakeTwoPagesTheSecondWithOneRow)
{
    Ref<InboxManager> inbox = InboxWith(11);
    EXPECT_EQ(2, inbox->maxPage);
    EXPECT_EQ(10, RowsOn(*inbox));
    EXPECT_TRUE(IsOn(inbox->nextButton));
    EXPECT_FALSE(IsOn(inbox->emptyUI));
    inbox->NextPage();
    RunFrame();
    EXPECT_EQ(1, RowsOn(*inbox));
    EXPECT_FALSE(IsOn(inbox->nextButton));
    EXPECT_TRUE(IsOn(inbox->prevButton));
}

SOCIAL_SCENARIO(Inbox, AGiftsRowShowsItsSendersNameOnTwoLines)
{
    Ref<InboxManager> inbox = InboxWith(1);
    EXPECT_EQ("Anna\nSmith", LabelText(inbox->txtName[0]));
    EXPECT_FALSE(inbox->txtName[0]->supportEncoding()) << "another player's text is never markup";
}

SOCIAL_SCENARIO(Inbox, AcceptingTheOnlyGiftSavesAJewelAndShowsTheEmptySign)
{
    Ref<InboxManager> inbox = InboxWith(1);
    const int32_t jewels = bookstore::DataManager::shopProfile->myJewel;
    inbox->AcceptGift<0>();
    EXPECT_TRUE(IsOn(inbox->panelDialog)) << "the dialog shows before the answer";
    ASSERT_TRUE(AcceptsAnswered(0));
    EXPECT_EQ(jewels + InboxManager::kAcceptReward, bookstore::DataManager::shopProfile->myJewel);
    // The first check reads the profile in memory, this one the stored text, so a reward that is
    // added but not saved fails here.
    EXPECT_EQ(std::to_string(jewels + InboxManager::kAcceptReward), SavedShopValue("myJewel"));
    EXPECT_TRUE(IsOn(inbox->emptyUI));
    EXPECT_EQ(0, RowsOn(*inbox));
    inbox->HideDialog();
    EXPECT_FALSE(IsOn(inbox->panelDialog));
}

SOCIAL_SCENARIO(Inbox, TwoAcceptsBeforeTheirAnswersRemoveTheirOwnGifts)
{
    Ref<InboxManager> inbox = InboxWith(3);
    // The ids are copied before the accepts, because the list shrinks with each answer and index 0
    // then means another gift.
    const std::string first = ostrac::Utf8((*SocialHelper::gift)[0]->id);
    const std::string third = ostrac::Utf8((*SocialHelper::gift)[2]->id);
    // No frame runs between the two accepts, so both are pending together. Removing by list index
    // would go wrong: with gifts A, B, C, taking out index 0 leaves B, C, and index 1 would then
    // take C instead of B.
    inbox->AcceptGift<0>();
    inbox->AcceptGift<1>();
    ASSERT_TRUE(AcceptsAnswered(1));
    EXPECT_EQ(std::set<std::string>{third}, GiftIds());
    EXPECT_EQ(1, RowsOn(*inbox));
    // An answer for a gift already gone removes nothing.
    inbox->CallbackAcceptGift(String::Create(first.c_str()), true);
    EXPECT_EQ(std::set<std::string>{third}, GiftIds());
}

SOCIAL_SCENARIO(Inbox, AcceptingTheLastGiftOfTheLastPageMovesBackAPage)
{
    Ref<InboxManager> inbox = InboxWith(11);
    inbox->NextPage();
    inbox->AcceptGift<0>();
    ASSERT_TRUE(AcceptsAnswered(10));
    RunFrame();
    // Ten gifts are left, which fit on one page, so page index 1 no longer exists and the inbox
    // has to fall back to 0 with a full page of rows.
    EXPECT_EQ(1, inbox->maxPage);
    EXPECT_EQ(0, inbox->page);
    EXPECT_EQ(10, RowsOn(*inbox));
    EXPECT_FALSE(IsOn(inbox->nextButton));
    EXPECT_FALSE(IsOn(inbox->prevButton));
}

SOCIAL_SCENARIO(Inbox, AnAcceptButtonPastTheGiftsDoesNothing)
{
    Ref<InboxManager> inbox = InboxWith(2);
    // Two gifts occupy rows 0 and 1, so row 5 has none behind it. The ten frames below give a
    // request sent by mistake time to be answered before the count is checked.
    inbox->AcceptGift<5>();
    EXPECT_FALSE(IsOn(inbox->panelDialog));
    for (int frame = 0; frame < 10; ++frame)
        RunFrame();
    EXPECT_EQ(2, SocialHelper::gift->Count());
}

SOCIAL_SCENARIO(Inbox, AListNotAnsweredInThirtySecondsShowsTheTimeOut)
{
    Ref<InboxManager> inbox = MakeInbox();
    RunFrame();
    ASSERT_TRUE(FramesUntil([&] { return !inbox->loading; }));
    // The empty list has been answered; a request of the test's own stands
    // in for one that never is.
    inbox->BeginRequest();
    inbox->StartCoroutine(inbox->TimeOutLogIn());
    // The two waits bracket the limit: 29 seconds is still inside the thirty, 30.5 is past it.
    RunFor(29.0);
    EXPECT_FALSE(IsOn(inbox->panelTimeout));
    RunFor(1.5);
    EXPECT_TRUE(IsOn(inbox->panelTimeout));
    EXPECT_FALSE(inbox->loading);
    inbox->ClickButton(Create("ButtonOkTimeout"));
    EXPECT_FALSE(IsOn(inbox->panelTimeout));
}
}  // namespace
