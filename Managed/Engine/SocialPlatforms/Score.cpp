// Score: construction, text and registration.
#include "Managed/Engine/SocialPlatforms/Score.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/SocialPlatforms/RecordDates.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::SocialPlatforms::Impl
{
// Builds scores, prints them and registers the class. The full Create allocates the object and
// then fills in every field; the short one supplies defaults and delegates to it, so both paths
// set the same fields. GcScoreData::ToScore uses the full form, a new Leaderboard the short one.
ostrac::Ref<Score> Score::Create(const ostrac::Ref<ostrac::String>& leaderboardID, int64_t value,
                                 const ostrac::Ref<ostrac::String>& userID, ostrac::DateTime date,
                                 const ostrac::Ref<ostrac::String>& formattedValue, int32_t rank)
{
    ostrac::Ref<Score> score = ostrac::New<Score>();
    score->leaderboardID = leaderboardID;
    score->value = value;
    score->m_UserID = userID;
    score->m_Date = date;
    score->m_FormattedValue = formattedValue;
    score->m_Rank = rank;
    return score;
}

ostrac::Ref<Score> Score::Create(const ostrac::Ref<ostrac::String>& leaderboardID, int64_t value)
{
    // The clock is read on each call, so two scores made this way can differ in date even with
    // equal arguments.
    return Create(leaderboardID, value, ostrac::String::Create("0"), ostrac::LocalNow(), ostrac::String::Create(""), -1);
}

// Prints the raw number, not m_FormattedValue, and the date through GeneralDateText, so the text
// does not follow the device's regional settings.
ostrac::Ref<ostrac::String> Score::ToString() const
{
    return MoxelString::Format("Rank: '{0}' Value: '{1}' Category: '{2}' PlayerID: '{3}' Date: '{4}", m_Rank, value,
                               leaderboardID, m_UserID, GeneralDateText(m_Date));
}
}  // namespace MoxelEngine::SocialPlatforms::Impl

namespace Impl = MoxelEngine::SocialPlatforms::Impl;

OSTRAC_CLASS_IN(::MoxelEngine::kSocialImplScope, Impl::Score, ostrac::Object)
{
    OSTRAC_FIELDS(m_Date, m_FormattedValue, m_UserID, m_Rank).Private();
    // Public in C++, but registered as the private backing field of a property; the quoted name is
    // what lookups by name see.
    klass.Field("<leaderboardID>k__BackingField", &Impl::Score::leaderboardID).Private();
    klass.Field("<value>k__BackingField", &Impl::Score::value).Private();
    OSTRAC_METHOD(ToString);
}
