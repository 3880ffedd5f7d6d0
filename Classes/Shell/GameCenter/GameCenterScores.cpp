// Score loads in both modes, and the native parts of script leaderboards.
#include "Classes/Shell/GameCenter/GameCenterScores.h"

#include <mutex>
#include <unordered_set>

#include "Classes/Shell/GameCenter/GameCenterCalls.h"
#include "Classes/Shell/GameCenter/GameCenterRecordWriter.h"
#include "Platform/GameKit/GameKit.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Taken by completions on the service's queue and by Dispose on the main
// thread, so a native part is never freed while its results are handed on.
std::recursive_mutex g_LiveMutex;
// The addresses of native parts made here and not yet disposed of. Looking one up compares
// addresses without following them, so a stale value from a script field can be tested. Guarded by
// g_LiveMutex.
std::unordered_set<const InternalLeaderboard*> g_LiveLeaderboards;

// Gives the address of the script object's field, not its content, so that callers can read it,
// fill it and clear it. Null for a null owner or a class without such an instance field.
void** InternalLeaderboardSlot(ScriptingObjectPtr owner)
{
    if (owner == nullptr)
        return nullptr;
    const ostrac::Field* field = owner->GetClass()->FindField("m_InternalLeaderboard");
    return field != nullptr && !field->IsStatic() ? static_cast<void**>(field->GetAddress(owner)) : nullptr;
}

// The caller must hold g_LiveMutex: the set is read here, and the part returned can be deleted
// once the lock is released.
InternalLeaderboard* LiveInternalLeaderboard(ScriptingObjectPtr owner)
{
    void** slot = InternalLeaderboardSlot(owner);
    if (slot == nullptr)
        return nullptr;
    auto* part = static_cast<InternalLeaderboard*>(*slot);
    return g_LiveLeaderboards.contains(part) ? part : nullptr;
}

GameCenterRecord ScoreRecord(const GKScore& score)
{
    GameCenterRecord record("GcScoreData");
    // The 64-bit score crosses as two 32-bit halves. 4294967301 (2^32 + 5) gives low 5 and high 1;
    // -1 gives -1 in both, since the shift keeps the sign.
    record.SetString("m_Category", score.category)
        .SetInt("m_ValueLow", static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(score.value))))
        .SetInt("m_ValueHigh", static_cast<int32_t>(score.value >> 32))
        .SetInt("m_Date", static_cast<int32_t>(score.date))
        .SetString("m_FormattedValue", score.formattedValue)
        .SetString("m_PlayerID", score.playerID)
        .SetInt("m_Rank", score.rank);
    return record;
}

void CallWithObject(ScriptingObjectPtr target, const char* method, ScriptingObjectPtr object)
{
    ScriptingArguments arguments;
    arguments.AddObject(object);
    // A null target means score-loader mode, where the method belongs to the platform and not to a
    // script leaderboard.
    if (target != nullptr)
        CallGameCenterObject(target, method, arguments);
    else
        CallGameCenterPlatform(method, arguments);
}

// The scores in the platform's words, logged one per line; none after an error.
ostrac::Ref<ostrac::ArrayBase> ScoresLoaded(const GKLeaderboard& leaderboard, const GKError* error)
{
    std::vector<GameCenterRecord> records;
    if (error != nullptr)
    {
        PrintConsole("Failed to load scores %s\n", error->localizedDescription.c_str());
        // The list is still empty here, so after an error the script gets an array without
        // elements and needs no separate case.
        return CreateGameCenterRecordArray("GcScoreData", records);
    }
    for (size_t i = 0; i < leaderboard.scores.size(); ++i)
    {
        const GKScore& score = leaderboard.scores[i];
        // The number is the position in the list, counted from 0, and not the player's rank.
        PrintConsole("Nr %d: %s - %s - %s\n", static_cast<int>(i), score.playerID.c_str(),
                     score.formattedValue.c_str(), DescribeGameCenterDate(score.date).c_str());
        records.push_back(ScoreRecord(score));
    }
    return CreateGameCenterRecordArray("GcScoreData", records);
}

void HandLeaderboardOn(ScriptingObjectPtr owner, const GKLeaderboard& leaderboard, ScriptingArrayPtr scores)
{
    CallWithObject(owner, "SetScores", scores);
    // Without a score for the local player SetLocalScore is not called at all, so the script board
    // keeps the value it had.
    if (leaderboard.localPlayerScore)
    {
        GameCenterRecord local = ScoreRecord(*leaderboard.localPlayerScore);
        ScriptingArguments arguments;
        arguments.AddStruct(local.GetValue());
        CallGameCenterObject(owner, "SetLocalScore", arguments);
    }
    ScriptingArguments range;
    // The unsigned range crosses as the same 32 bits.
    range.AddInt(static_cast<int32_t>(leaderboard.maxRange));
    CallGameCenterObject(owner, "SetMaxRange", range);
    ScriptingArguments title;
    title.AddString(leaderboard.title);
    CallGameCenterObject(owner, "SetTitle", title);
}
}  // namespace

void LoadTopScore(GameKit& kit, const std::string& category)
{
    auto leaderboard = std::make_shared<GKLeaderboard>();
    leaderboard->category = category;
    leaderboard->timeScope = kGKTimeScopeAllTime;
    leaderboard->rangeLocation = 1;
    // One entry from position 1 is the top score alone.
    leaderboard->rangeLength = 1;
    // The completion shares ownership of the board, which keeps it alive until its scores have
    // been read; nothing else here holds it after the return.
    kit.LoadScores(leaderboard, [leaderboard](const GKError* error) {
        ostrac::Ref<ostrac::ArrayBase> scores = ScoresLoaded(*leaderboard, error);
        CallWithObject(nullptr, "ScoreLoaderCallbackWrapper", scores.Get());
    });
}

void LoadLeaderboardScores(GameKit& kit, ScriptingObjectPtr owner, std::shared_ptr<GKLeaderboard> leaderboard)
{
    // Checked before anything is made: without the field there would be no place from which
    // DisposeLeaderboard could find the part again.
    void** slot = InternalLeaderboardSlot(owner);
    if (slot == nullptr)
        return;
    // A load still running for the replaced part no longer finds it in the live set, so its late
    // results are not handed on.
    DisposeLeaderboard(owner);
    // The memory label must be the one DisposeLeaderboard deletes with.
    auto* part = LabelNewObject<InternalLeaderboard>(kMemDefaultId);
    part->leaderboard = leaderboard;
    part->owner = owner;
    {
        std::lock_guard<std::recursive_mutex> lock(g_LiveMutex);
        // Entered before the load starts, because the completion runs on the service's queue and
        // looks for the part in this set.
        g_LiveLeaderboards.insert(part);
    }
    *slot = part;
    // The board is captured by shared pointer apart from the part, so the scores can be read even
    // after the part is deleted. The captured part is no more than an address until the live set
    // confirms it.
    kit.LoadScores(leaderboard, [part, leaderboard](const GKError* error) {
        ostrac::Ref<ostrac::ArrayBase> scores = ScoresLoaded(*leaderboard, error);
        if (error == nullptr)
        {
            // Held for the whole hand-over, so a dispose on another thread waits until the script
            // has its results. The mutex is recursive, so a script method called from here can ask
            // whether a board is loading without blocking itself.
            std::lock_guard<std::recursive_mutex> lock(g_LiveMutex);
            // A board disposed meanwhile takes no results; its script still hears the outcome.
            if (g_LiveLeaderboards.contains(part))
                HandLeaderboardOn(part->owner, *leaderboard, scores.Get());
        }
        // Queued after the results are handed on, so a script that hears 1 finds its scores
        // already set.
        QueueGameCenterPlatform("LeaderboardCallbackWrapper", error == nullptr ? 1 : 0);
    });
}

bool IsLeaderboardLoading(ScriptingObjectPtr owner)
{
    // The lock covers both the lookup and the read of the flag, so the part cannot be deleted in
    // between.
    std::lock_guard<std::recursive_mutex> lock(g_LiveMutex);
    InternalLeaderboard* part = LiveInternalLeaderboard(owner);
    return part != nullptr && part->leaderboard->loading;
}

void DisposeLeaderboard(ScriptingObjectPtr owner)
{
    void** slot = InternalLeaderboardSlot(owner);
    if (slot == nullptr || *slot == nullptr)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(g_LiveMutex);
        // A field value that names no live part frees nothing; the field is still cleared below.
        if (InternalLeaderboard* part = LiveInternalLeaderboard(owner))
        {
            // Taken out of the set before it is deleted, so the set does not hold the address of
            // freed memory. A running load keeps its own share of the board.
            g_LiveLeaderboards.erase(part);
            LabelDeleteObject(part, kMemDefaultId);
        }
    }
    *slot = nullptr;
}

size_t GetLiveInternalLeaderboardCount()
{
    std::lock_guard<std::recursive_mutex> lock(g_LiveMutex);
    return g_LiveLeaderboards.size();
}
