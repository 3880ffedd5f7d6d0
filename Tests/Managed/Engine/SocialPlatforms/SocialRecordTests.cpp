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

constexpr int64_t kUnixEpochTicks = 621355968000000000;

std::string Text(const ostrac::String* text) { return ostrac::StringToUtf8(text).c_str(); }
Ref<ostrac::String> Str(const char* text) { return ostrac::String::Create(text); }
}  // namespace

TEST(SocialRecords, NewRecordsPrintTheirDefaults)
{
    EXPECT_EQ("ID: 'Invalid' Title: 'Invalid' Loading: 'False' Range: [1,10] MaxRange: '0' Scores: '0' UserScope: "
              "'Global' TimeScope: 'AllTime' UserFilter: '0",
              Text(Impl::Leaderboard::Create()->ToString().Get()));
    EXPECT_EQ("0 - Uninitialized - False - Offline", Text(Impl::UserProfile::Create()->ToString().Get()));
    Ref<Impl::LocalUser> user = Impl::LocalUser::Create();
    EXPECT_EQ(0, user->friends().Length());
    EXPECT_FALSE(user->authenticated());
    EXPECT_EQ("unknown - 0 - False - False - 01/01/0001 00:00:00",
              Text(ostrac::New<Impl::Achievement>()->ToString().Get()));
}

TEST(SocialRecords, ALeaderboardShowsWhatWasSetOnIt)
{
    Ref<Impl::Leaderboard> board = Impl::Leaderboard::Create();
    board->id = Str("weekly");
    board->range = Range(5, 20);
    board->userScope = UserScope::FriendsOnly;
    board->timeScope = TimeScope::Week;
    board->SetTitle(Str("Sales"));
    board->SetMaxRange(300);
    board->SetScores(ostrac::Array<Ref<Impl::Score>>::Create(2));
    EXPECT_EQ("ID: 'weekly' Title: 'Sales' Loading: 'False' Range: [5,20] MaxRange: '300' Scores: '2' UserScope: "
              "'FriendsOnly' TimeScope: 'Week' UserFilter: '0",
              Text(board->ToString().Get()));
    EXPECT_EQ("Invalid", Text(board->localUserScore()->leaderboardID.Get()));
    EXPECT_EQ(-1, board->localUserScore()->rank());
}

TEST(SocialRecords, TransferredScoresKeepAll64BitsAndDatesCountFrom1970)
{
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
        GcScoreData data{Str("board"), c.low, c.high, 0, Str("1"), Str("G:1"), 3};
        Ref<Impl::Score> score = data.ToScore();
        EXPECT_EQ(c.value, score->value) << c.value;
        EXPECT_EQ(kUnixEpochTicks, score->date().ticks);
    }
    GcScoreData dated{Str("board"), 7, 0, 86400 + 3661, Str("7 books"), Str("G:1"), 2};
    EXPECT_EQ("Rank: '2' Value: '7' Category: 'board' PlayerID: 'G:1' Date: '01/02/1970 01:01:01",
              Text(dated.ToScore()->ToString().Get()));

    GcAchievementData achievement{Str("reader"), 50.5, 1, 0, 0};
    EXPECT_EQ("reader - 50.5 - True - False - 01/01/1970 00:00:00", Text(achievement.ToAchievement()->ToString().Get()));
    EXPECT_EQ(kUnixEpochTicks, achievement.ToAchievement()->lastReportedDate().ticks);

    GcAchievementDescriptionData description{Str("reader"), Str("Reader"), nullptr, Str("Read"), Str("Not yet"), 1, 10};
    EXPECT_EQ("reader - Reader - Read - Not yet - 10 - True",
              Text(description.ToAchievementDescription()->ToString().Get()));
}

TEST(SocialRecords, ProfilesGoIntoTheArrayOnlyWithinItsBounds)
{
    GcUserProfileData data{Str("Ann"), Str("G:7"), 1, nullptr};
    ostrac::Array<Ref<Impl::UserProfile>> friends = ostrac::Array<Ref<Impl::UserProfile>>::Create(2);
    LogCapture log;
    for (int32_t number : {2, -1})
    {
        data.AddToArray(friends, number);
        EXPECT_EQ(nullptr, friends[0].Get()) << number;
        EXPECT_EQ(nullptr, friends[1].Get()) << number;
    }
    EXPECT_EQ(2u, log.Count("Index number out of bounds when setting user data"));
    data.AddToArray(friends, 1);
    ASSERT_NE(nullptr, friends[1].Get());
    EXPECT_EQ("G:7 - Ann - True - Offline", Text(friends[1]->ToString().Get()));
    data.isFriend = 2;
    EXPECT_FALSE(data.ToUserProfile()->isFriend());
}

TEST(SocialRecords, ANewScoreIsDatedNowInLocalTime)
{
    const int64_t before = ostrac::LocalNow().ticks;
    Ref<Impl::Score> score = Impl::Score::Create(Str("board"), 9);
    EXPECT_GE(score->date().ticks, before);
    EXPECT_LE(score->date().ticks, ostrac::LocalNow().ticks);
    EXPECT_EQ("0", Text(score->userID().Get()));
    EXPECT_EQ("", Text(score->formattedValue().Get()));
    EXPECT_EQ(-1, score->rank());
}
