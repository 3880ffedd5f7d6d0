// The social platform's records as scripts read them: their defaults and
// texts, the transfer records' conversions (dates from 1970, scores from two
// halves, profiles into an array within bounds).
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/SocialPlatforms/GameCenterRecords.h"
#include "Managed/Engine/SocialPlatforms/Leaderboard.h"
#include "Managed/Engine/SocialPlatforms/RecordDates.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using namespace MoxelEngine::SocialPlatforms;
using namespace MoxelEngine::SocialPlatforms::GameCenter;
using ostrac::Ref;

// The tests build records directly or from the Gc transfer structs and compare mostly their
// printed text, which shows many fields at once. Where the text would hide a detail, such as the
// exact ticks of a date or a 64-bit value, the field is read itself. Ticks are 100 nanoseconds
// counted from the start of year 1, so this constant is midnight on 1 January 1970, the date a
// transfer record with 0 seconds must give.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

}  // namespace

TEST(SocialRecords, NewRecordsPrintTheirDefaults)
{
    EXPECT_EQ("ID: 'Invalid' Title: 'Invalid' Loading: 'False' Range: [1,10] MaxRange: '0' Scores: '0' UserScope: "
              "'Global' TimeScope: 'AllTime' UserFilter: '0",
              ostrac::Utf8(Impl::Leaderboard::Create()->ToString().Get()));
    EXPECT_EQ("0 - Uninitialized - False - Offline", ostrac::Utf8(Impl::UserProfile::Create()->ToString().Get()));
    Ref<Impl::LocalUser> user = Impl::LocalUser::Create();
    // A new user has an empty friends array and not a null one, so its length can be read at once.
    EXPECT_EQ(0, user->friends().Length());
    EXPECT_FALSE(user->authenticated());
    // Made with New and no arguments, so the text shows the defaults; a date that was never set
    // prints as the first day of year 1.
    EXPECT_EQ("unknown - 0 - False - False - 01/01/0001 00:00:00",
              ostrac::Utf8(ostrac::New<Impl::Achievement>()->ToString().Get()));
}

TEST(SocialRecords, ALeaderboardShowsWhatWasSetOnIt)
{
    Ref<Impl::Leaderboard> board = Impl::Leaderboard::Create();
    board->id = ostrac::String::Create("weekly");
    board->range = Range(5, 20);
    board->userScope = UserScope::FriendsOnly;
    board->timeScope = TimeScope::Week;
    board->SetTitle(ostrac::String::Create("Sales"));
    board->SetMaxRange(300);
    // The array has two slots and no score in them. The text counts slots, so it still says '2'.
    board->SetScores(ostrac::Array<Ref<Impl::Score>>::Create(2));
    EXPECT_EQ("ID: 'weekly' Title: 'Sales' Loading: 'False' Range: [5,20] MaxRange: '300' Scores: '2' UserScope: "
              "'FriendsOnly' TimeScope: 'Week' UserFilter: '0",
              ostrac::Utf8(board->ToString().Get()));
    // The local user's score is a placeholder of its own until one is set: the board's id "weekly"
    // does not reach it, and its rank is -1.
    EXPECT_EQ("Invalid", ostrac::Utf8(board->localUserScore()->leaderboardID.Get()));
    EXPECT_EQ(-1, board->localUserScore()->rank());
}

TEST(SocialRecords, TransferredScoresKeepAll64BitsAndDatesCountFrom1970)
{
    // The value is high * 2^32 plus low read as unsigned: 5 and 1 give 4294967296 + 5 =
    // 4294967301. Low must not be sign-extended, or -1 with high 0 would give -1 and not
    // 4294967295. The sign comes from high, so -1 in both halves is -1.
    const struct
    {
        int32_t low;
        int32_t high;
        int64_t value;
    } kCases[] = {
        {static_cast<int32_t>(0x80000000u), 0, 2147483648},
        {-1, 0, 4294967295},
        {5, 1, 4294967301},
        {-1, -1, -1},
    };
    for (const auto& c : kCases)
    {
        GcScoreData data{ostrac::String::Create("board"), c.low, c.high, 0, ostrac::String::Create("1"),
                         ostrac::String::Create("G:1"),   3};
        Ref<Impl::Score> score = data.ToScore();
        EXPECT_EQ(c.value, score->value) << c.value;
        // The fourth field of the data is the date in seconds, 0 here, so the score lands exactly
        // on the epoch.
        EXPECT_EQ(kUnixEpochTicks, score->date().ticks);
    }
    // 86400 seconds are one day and 3661 are 1 hour, 1 minute and 1 second, so the date is 2
    // January 1970 at 01:01:01. It prints month first, and no time zone is applied.
    GcScoreData dated{ostrac::String::Create("board"), 7, 0, 86400 + 3661, ostrac::String::Create("7 books"),
                      ostrac::String::Create("G:1"),   2};
    EXPECT_EQ("Rank: '2' Value: '7' Category: 'board' PlayerID: 'G:1' Date: '01/02/1970 01:01:01",
              ostrac::Utf8(dated.ToScore()->ToString().Get()));

    // The two flags arrive as integers, 1 and 0, and print as True and False.
    GcAchievementData achievement{ostrac::String::Create("reader"), 50.5, 1, 0, 0};
    EXPECT_EQ("reader - 50.5 - True - False - 01/01/1970 00:00:00",
              ostrac::Utf8(achievement.ToAchievement()->ToString().Get()));
    EXPECT_EQ(kUnixEpochTicks, achievement.ToAchievement()->lastReportedDate().ticks);

    // The null is in the image's place and leaves no trace in the text. The text gives the 10
    // points before the hidden flag, while the data holds them the other way round.
    GcAchievementDescriptionData description{ostrac::String::Create("reader"),
                                             ostrac::String::Create("Reader"),
                                             nullptr,
                                             ostrac::String::Create("Read"),
                                             ostrac::String::Create("Not yet"),
                                             1,
                                             10};
    EXPECT_EQ("reader - Reader - Read - Not yet - 10 - True",
              ostrac::Utf8(description.ToAchievementDescription()->ToString().Get()));
}

TEST(SocialRecords, ProfilesGoIntoTheArrayOnlyWithinItsBounds)
{
    GcUserProfileData data{ostrac::String::Create("Ann"), ostrac::String::Create("G:7"), 1, nullptr};
    ostrac::Array<Ref<Impl::UserProfile>> friends = ostrac::Array<Ref<Impl::UserProfile>>::Create(2);
    // Has to be in place before the calls below, since it counts the messages they log.
    LogCapture log;
    // 2 is the array's length, so the first index past its end, and -1 lies below its start. Both
    // must leave the array untouched.
    for (int32_t number : {2, -1})
    {
        data.AddToArray(friends, number);
        EXPECT_EQ(nullptr, friends[0].Get()) << number;
        EXPECT_EQ(nullptr, friends[1].Get()) << number;
    }
    // One message for each refused index. The refusal is logged, not raised, so the caller goes
    // on.
    EXPECT_EQ(2u, log.Count("Index number out of bounds when setting user data"));
    data.AddToArray(friends, 1);
    ASSERT_NE(nullptr, friends[1].Get());
    EXPECT_EQ("G:7 - Ann - True - Offline", ostrac::Utf8(friends[1]->ToString().Get()));
    // Just 1 counts as true for the friend flag: 1 printed True above, and 2 reads as false.
    data.isFriend = 2;
    EXPECT_FALSE(data.ToUserProfile()->isFriend());
}

TEST(SocialRecords, ANewScoreIsDatedNowInLocalTime)
{
    // The clock is read before and after the score is made, so the date must lie between the two.
    // The bounds are inclusive because all the readings may fall on the same tick.
    const int64_t before = ostrac::LocalNow().ticks;
    Ref<Impl::Score> score = Impl::Score::Create(ostrac::String::Create("board"), 9);
    EXPECT_GE(score->date().ticks, before);
    EXPECT_LE(score->date().ticks, ostrac::LocalNow().ticks);
    EXPECT_EQ("0", ostrac::Utf8(score->userID().Get()));
    EXPECT_EQ("", ostrac::Utf8(score->formattedValue().Get()));
    EXPECT_EQ(-1, score->rank());
}
