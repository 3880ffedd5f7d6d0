// GcLeaderboard: handing loaded values on, and its internal calls.
#include "Managed/Engine/SocialPlatforms/GameCenter/GcLeaderboard.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/GameCenterPlatformCalls.h"

namespace MoxelEngine::SocialPlatforms::GameCenter
{

// Carries values loaded by the native layer into the social API's Leaderboard, and carries load
// requests the other way. Create pairs a new object with one board. The Set methods turn transfer
// records into Score objects and store them on that board, dropping the data when there is none.
// The load, Loading and Dispose methods forward to internal calls with this object as first
// argument, and finalisation goes through the same Dispose.
ostrac::Ref<GcLeaderboard> GcLeaderboard::Create(Impl::Leaderboard* board)
{
    ostrac::Ref<GcLeaderboard> created = ostrac::New<GcLeaderboard>();
    created->m_GenericLeaderboard = board;
    return created;
}

void GcLeaderboard::SetScores(const ostrac::Array<GcScoreData>& scoreDatas)
{
    if (!m_GenericLeaderboard)
        return;
    // Sized to the incoming records and filled in their order, so element i is the score of record
    // i. An empty input gives an empty array.
    ostrac::Array<ostrac::Ref<Impl::Score>> scores = ostrac::Array<ostrac::Ref<Impl::Score>>::Create(scoreDatas.Length());
    for (int32_t i = 0; i < scoreDatas.Length(); ++i)
        scores[i] = scoreDatas[i].ToScore();
    // Replaces the board's whole array in one step; scores from an earlier load are not merged in.
    m_GenericLeaderboard->SetScores(scores);
}

void GcLeaderboard::SetLocalScore(GcScoreData scoreData)
{
    if (m_GenericLeaderboard)
        m_GenericLeaderboard->SetLocalUserScore(scoreData.ToScore());
}

void GcLeaderboard::SetMaxRange(uint32_t maxRange)
{
    if (m_GenericLeaderboard)
        m_GenericLeaderboard->SetMaxRange(maxRange);
}

void GcLeaderboard::SetTitle(const ostrac::Ref<ostrac::String>& title)
{
    if (m_GenericLeaderboard)
        m_GenericLeaderboard->SetTitle(title);
}

void GcLeaderboard::Internal_LoadScores(const ostrac::Ref<ostrac::String>& category, int32_t from, int32_t count,
                                       int32_t playerScope, int32_t timeScope)
{
    Calls::GcLeaderboard::Internal_LoadScores(this, category.Get(), from, count, playerScope, timeScope);
}

void GcLeaderboard::Internal_LoadScoresWithUsers(const ostrac::Ref<ostrac::String>& category, int32_t timeScope,
                                                 const ostrac::Array<ostrac::Ref<ostrac::String>>& userIDs)
{
    Calls::GcLeaderboard::Internal_LoadScoresWithUsers(this, category.Get(), timeScope, userIDs.GetObject());
}

bool GcLeaderboard::Loading() { return Calls::GcLeaderboard::Loading(this); }

void GcLeaderboard::Dispose() { Calls::GcLeaderboard::Dispose(this); }

// Must not let an exception out: whatever Dispose raises ends here.
void GcLeaderboard::Finalize()
{
    try
    {
        Dispose();
    }
    catch (...)
    {
        // The base finaliser runs all the same; the root object's has nothing to do.
    }
}
}  // namespace MoxelEngine::SocialPlatforms::GameCenter

namespace GameCenter = MoxelEngine::SocialPlatforms::GameCenter;

OSTRAC_CLASS_IN(::MoxelEngine::kGameCenterScope, GameCenter::GcLeaderboard, ostrac::Object)
{
    OSTRAC_FIELDS(m_InternalLeaderboard, m_GenericLeaderboard).Private();
    OSTRAC_METHOD(SetScores);
    OSTRAC_METHOD(SetLocalScore);
    OSTRAC_METHOD(SetMaxRange);
    OSTRAC_METHOD(SetTitle);
    OSTRAC_METHOD(Contains);
    OSTRAC_METHOD(Loading);
    OSTRAC_METHOD(Dispose);
    // Registered as the class finaliser as well as through Dispose, which does nothing once the
    // native part is gone, so an explicit Dispose beforehand is harmless.
    klass.Finalizer(&GameCenter::GcLeaderboard::Finalize);
}
