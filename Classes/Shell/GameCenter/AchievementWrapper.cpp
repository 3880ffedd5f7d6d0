// Achievements, descriptions and progress reports for the scripts.
#include "Classes/Shell/GameCenter/AchievementWrapper.h"

#include <utility>

#include "Classes/Shell/GameCenter/GameCenterCalls.h"
#include "Classes/Shell/GameCenter/GameCenterRecordWriter.h"
#include "Classes/Shell/GameCenter/GameCenterState.h"
#include "Classes/Shell/GameCenter/GameCenterTextures.h"
#include "Platform/GameKit/GameKit.h"
#include "Runtime/Core/ConsoleOutput.h"

namespace
{
std::unique_ptr<AchievementWrapper> g_AchievementWrapper;

struct DescriptionsRequest
{
    size_t expected;
    size_t imagesArrived = 0;
};

struct ProgressReport
{
    bool answered = false;
};

GameCenterRecord AchievementRecord(const GKAchievement& achievement)
{
    GameCenterRecord record("GcAchievementData");
    record.SetString("m_Identifier", achievement.identifier)
        .SetDouble("m_PercentCompleted", achievement.percentComplete)
        .SetInt("m_Completed", achievement.IsCompleted() ? 1 : 0)
        .SetInt("m_Hidden", achievement.hidden ? 1 : 0)
        .SetInt("m_LastReportedDate", static_cast<int32_t>(achievement.lastReportedDate));
    return record;
}

void CallWithArray(const char* method, const ostrac::Ref<ostrac::ArrayBase>& array)
{
    ScriptingArguments arguments;
    arguments.AddObject(array.Get());
    CallGameCenterPlatform(method, arguments);
}

void reportProgressWithCache(GameKit& kit, const std::string& identifier, double progress, bool hasBanner)
{
    GameCenterState& state = GameCenterState::Get();
    GameCenterState::AchievementCache& cache = state.Cache();
    auto found = cache.find(identifier);
    if (found != cache.end())
    {
        GKAchievement& cached = found->second;
        if (cached.percentComplete >= 100.0 || !(progress > cached.percentComplete))
        {
            QueueGameCenterPlatform("ProgressCallbackWrapper", 0);
            return;
        }
        cached.percentComplete = progress;
    }
    else
    {
        PrintConsole("Looking for %s, cache count is %zu\n", identifier.c_str(), cache.size());
        GKAchievement created;
        created.identifier = identifier;
        created.percentComplete = progress;
        if (hasBanner)
            created.showsCompletionBanner = state.showsCompletionBanner;
        found = cache.emplace(identifier, created).first;
    }
    kit.ReportAchievement(found->second, [](const GKError* error) {
        QueueGameCenterPlatform("ProgressCallbackWrapper", error == nullptr ? 1 : 0);
    });
}
}  // namespace

void AchievementWrapper::loadAchievementDescriptions(GameKit& kit)
{
    kit.LoadAchievementDescriptions([&kit](std::vector<GKAchievementDescription> descriptions, const GKError* error) {
        if (error != nullptr)
        {
            PrintConsole("Failed to load achievement descriptions %s\n", error->localizedDescription.c_str());
            QueueGameCenterPlatform("ClearAchievementDescriptions", 0);
            QueueGameCenterPlatform("TriggerAchievementDescriptionCallback");
            return;
        }
        const int32_t count = static_cast<int32_t>(descriptions.size());
        CallGameCenterPlatform("ClearAchievementDescriptions", count);
        if (count == 0)
        {
            QueueGameCenterPlatform("TriggerAchievementDescriptionCallback");
            return;
        }
        // Each load counts its own images.
        auto request = std::make_shared<DescriptionsRequest>(DescriptionsRequest{descriptions.size()});
        for (int32_t i = 0; i < count; ++i)
        {
            const GKAchievementDescription& description = descriptions[static_cast<size_t>(i)];
            GameCenterRecord record("GcAchievementDescriptionData");
            record.SetString("m_Identifier", description.identifier)
                .SetString("m_Title", description.title)
                .SetString("m_AchievedDescription", description.achievedDescription)
                .SetString("m_UnachievedDescription", description.unachievedDescription)
                .SetInt("m_Hidden", description.hidden ? 1 : 0)
                .SetInt("m_Points", description.maximumPoints);
            ScriptingArguments arguments;
            arguments.AddStruct(record.GetValue());
            arguments.AddInt(i);
            CallGameCenterPlatform("SetAchievementDescription", arguments);
            kit.LoadAchievementImage(description.identifier,
                                     [request, i](std::vector<uint8_t> image, const GKError* imageError) {
                                         ++request->imagesArrived;
                                         if (imageError == nullptr)
                                         {
                                             ScriptingObjectRef texture =
                                                 GameCenterTextureObject(CreateGameCenterTextureFromPNG(image));
                                             if (texture)
                                             {
                                                 ScriptingArguments imageArguments;
                                                 imageArguments.AddObject(texture.Get());
                                                 imageArguments.AddInt(i);
                                                 CallGameCenterPlatform("SetAchievementDescriptionImage", imageArguments);
                                             }
                                         }
                                         if (request->imagesArrived == request->expected)
                                             QueueGameCenterPlatform("TriggerAchievementDescriptionCallback");
                                     });
        }
    });
}

void AchievementWrapper::loadAchievements(GameKit& kit)
{
    kit.LoadAchievements([](std::vector<GKAchievement> achievements, const GKError* error) {
        if (error != nullptr)
        {
            PrintConsole("Failed to load achievements %s\n", error->localizedDescription.c_str());
            CallWithArray("AchievementCallbackWrapper", CreateGameCenterRecordArray("GcAchievementData", {}));
            return;
        }
        GameCenterState::AchievementCache cache;
        std::vector<GameCenterRecord> records;
        for (size_t i = 0; i < achievements.size(); ++i)
        {
            const GKAchievement& achievement = achievements[i];
            PrintConsole("Nr %d: %s - %d - %s\n", static_cast<int>(i), achievement.identifier.c_str(),
                         achievement.IsCompleted() ? 1 : 0, DescribeGameCenterDate(achievement.lastReportedDate).c_str());
            cache[achievement.identifier] = achievement;
            records.push_back(AchievementRecord(achievement));
        }
        GameCenterState::Get().ReplaceAchievementCache(std::move(cache));
        CallWithArray("AchievementCallbackWrapper", CreateGameCenterRecordArray("GcAchievementData", records));
    });
}

void AchievementWrapper::reportProgress(GameKit& kit, const std::string& identifier, double progress, bool hasBanner)
{
    // On the service's queue, so the cache is only ever touched there.
    kit.RunOnQueue([&kit, identifier, progress, hasBanner] {
        auto report = std::make_shared<ProgressReport>();
        if (GameCenterState::Get().HasAchievementCache())
        {
            reportProgressWithCache(kit, identifier, progress, hasBanner);
            report->answered = true;
        }
        kit.LoadAchievements([&kit, report, identifier, progress, hasBanner](std::vector<GKAchievement> achievements,
                                                                            const GKError* error) {
            if (error != nullptr)
            {
                // The script still hears about its report.
                if (!report->answered)
                    QueueGameCenterPlatform("ProgressCallbackWrapper", 0);
                return;
            }
            GameCenterState& state = GameCenterState::Get();
            if (!state.HasAchievementCache())
            {
                GameCenterState::AchievementCache cache;
                for (const GKAchievement& achievement : achievements)
                    cache[achievement.identifier] = achievement;
                state.ReplaceAchievementCache(std::move(cache));
            }
            // One answer per report: a report already answered from the cache is not run again.
            if (!report->answered)
                reportProgressWithCache(kit, identifier, progress, hasBanner);
        });
    });
}

AchievementWrapper& AchievementWrapper::Shown()
{
    if (!g_AchievementWrapper)
        g_AchievementWrapper = std::make_unique<AchievementWrapper>();
    return *g_AchievementWrapper;
}

bool AchievementWrapper::IsShown() { return static_cast<bool>(g_AchievementWrapper); }

void AchievementWrapper::showAchievementsUI(GameKit& kit)
{
    m_AchievementsView = static_cast<int>(kit.RecordedViews().size());
    kit.PresentView(GKViewKind::kAchievements, std::string(), kGKTimeScopeAllTime,
                    &AchievementWrapper::achievementViewControllerDidFinish);
}

void AchievementWrapper::achievementViewControllerDidFinish() { g_AchievementWrapper.reset(); }
