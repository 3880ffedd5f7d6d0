// The GI module's start-up and its runtime manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "Platform/GIKit/GeoMemory.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GISceneManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"

// Drives the GI module through its global start and stop calls, then managers of the tests' own
// through updates, resets and scene loads. The module tests that stop the global runtime start it
// again before they end, so later tests find it running. The kit tests set a processor count, call
// Update, flush the kit's commands and only then look at the worker. The last test checks
// lifetimes: the probes must lose the manager's output when the manager is destroyed.
TEST(GIModuleStartupTest, StartsWithTheEngineAndStopsInReverse)
{
    // The engine's start-up ran the module: the manager exists and its frame
    // hook is the player loop's GI entry.
    ASSERT_TRUE(HasGISceneManager());
    EXPECT_NE(GetPlayerLoopCallbacks().GlobalIlluminationUpdate, nullptr);
    // Kept only to compare addresses: after the stop the getter has to answer with a different
    // allocator.
    Geo::GeoMemoryAllocator* installed = &Geo::GetMemoryAllocator();

    StopEnlightenRuntime();
    EXPECT_FALSE(HasGISceneManager());
    EXPECT_NE(&Geo::GetMemoryAllocator(), installed);
    // The second stop finds nothing running and has to return without effect.
    StopEnlightenRuntime();

    void (*frameHook)() = nullptr;
    StartEnlightenRuntime(&frameHook);
    EXPECT_TRUE(HasGISceneManager());
    EXPECT_NE(frameHook, nullptr);
    GISceneManager* manager = GetGISceneManager();
    // Starting while already running must keep the existing manager, so the pointer taken above
    // stays valid.
    StartEnlightenRuntime(&frameHook);
    EXPECT_EQ(GetGISceneManager(), manager);
}

TEST(GIModuleStartupTest, PublishesTheOneRuntimeManagerAsAClientAndIEnlighten)
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    ASSERT_NE(manager, nullptr);
    // The manager has both IEnlighten and GISceneManagerClient as bases, and the two parts may lie
    // at different addresses. The cast compares the IEnlighten part; std::find below compares
    // against the client part.
    EXPECT_EQ(GetIEnlighten(), static_cast<IEnlighten*>(manager));
    const DynamicArray<GISceneManagerClient*>& clients = GetGISceneManager()->GetClients();
    EXPECT_NE(std::find(clients.begin(), clients.end(), manager), clients.end());

    StopEnlightenRuntime();
    EXPECT_FALSE(HasEnlightenRuntimeManager());
    EXPECT_EQ(GetIEnlighten(), nullptr);
    // The hook address is optional: a null one still creates the manager.
    StartEnlightenRuntime(nullptr);
    EXPECT_TRUE(HasEnlightenRuntimeManager());
}

TEST(GIWorkerThreadCountTest, TheSceneShareOfTheProcessors)
{
    struct Case
    {
        int32_t processors;
        float usage;
        int32_t threads;
    };
    // The usage is a percentage and the result is rounded down: 15 processors at 50 % give 7.5, so
    // 7 threads. The result never falls below 1, even for zero processors or a negative usage, and
    // 150 % is capped at the processor count, 8 of 8.
    const Case cases[] = {
        {4, 25, 1},  {8, 25, 2},  {15, 50, 7}, {2, 50, 1},  {8, 0, 1},
        {8, -10, 1}, {8, 100, 8}, {8, 150, 8}, {1, 100, 1}, {0, 50, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeGIWorkerThreadCount(c.processors, c.usage), c.threads)
            << c.processors << " processors at " << c.usage << "%";
}

TEST(GISceneGIFolderTest, BesideTheSceneUnderGI)
{
    // The last path component loses its extension and GI goes in before it. A bare name has no
    // folder, so GI leads the result.
    EXPECT_EQ(GetSceneGIFolder("Data/Scenes/Store.yaml"), "Data/Scenes/GI/Store");
    EXPECT_EQ(GetSceneGIFolder("archive:/A/Store"), "archive:/A/GI/Store");
    EXPECT_EQ(GetSceneGIFolder("mainData"), "GI/mainData");
}

namespace
{
// A manager of the test's own beside the module's, on the real kit; the
// scene has no lightmap settings, so it takes 25 % of the processors.
class EnlightenRuntimeManagerTest : public testing::Test
{
protected:
    // Runs the commands that Update queued. Tests call it between Update and any look at the
    // worker, which otherwise might not have seen them yet.
    void FlushKit()
    {
        ASSERT_NE(m_Manager.GetUpdateManager(), nullptr);
        m_Manager.GetUpdateManager()->FlushCommands();
    }
    // Valid only once an Update has made the kit. A changed thread count replaces the kit, so
    // fetch the worker again after each update instead of keeping the reference.
    const Enlighten::UpdateManagerWorker& KitWorker() { return m_Manager.GetUpdateManager()->GetWorker(); }

    EnlightenRuntimeManager m_Manager;
};
}  // namespace

TEST_F(EnlightenRuntimeManagerTest, ConstructionAndResetValues)
{
    EXPECT_EQ(m_Manager.GetEnvironmentGuid(), (Geo::GeoGuid{0, 8}));
    EXPECT_EQ(m_Manager.GetEnvironmentResolution(), 8);
    EXPECT_EQ(m_Manager.GetWorkerThreadCount(), 1);
    EXPECT_EQ(m_Manager.GetWorkerProperties(), Enlighten::UpdateManagerWorkerProperties());
    EXPECT_EQ(m_Manager.GetPriority(), 3);
    EXPECT_EQ(m_Manager.GetUpdateFlags(), 120u);
    EXPECT_EQ(m_Manager.GetLightTypeMask(), 4u);
    Renderer* noRenderer = nullptr;
    EXPECT_FALSE(m_Manager.SetRendererEmissionColor(noRenderer, ColorRGBAf(1, 0, 0, 1)));
    EXPECT_FALSE(m_Manager.RendererMaterialsChanged(0));

    // Reset does not return to the constructed state: the environment guid goes from {0, 8} to all
    // bits set, while the resolution stays 8.
    m_Manager.Reset();
    EXPECT_EQ(m_Manager.GetEnvironmentGuid(), (Geo::GeoGuid{~uint64_t(0), ~uint64_t(0)}));
    EXPECT_EQ(m_Manager.GetEnvironmentResolution(), 8);
}

TEST_F(EnlightenRuntimeManagerTest, TheUpdateMakesTheKitWithTheWantedWorkers)
{
    // Both rounds use the same manager. A quarter of 4 processors is 1 thread and of 8 is 2, so
    // the second round replaces the kit, and the solve count is 1 again rather than 2.
    for (const auto& [processors, threads] : {std::pair{4, 1}, std::pair{8, 2}})
    {
        // Declared inside the loop so that each round counts only its own log lines.
        LogCapture log;
        m_Manager.SetProcessorCount(processors);
        m_Manager.Update();
        FlushKit();
        EXPECT_EQ(m_Manager.GetWorkerThreadCount(), threads);
        EXPECT_EQ(m_Manager.GetUpdateManager()->GetProperties().m_ThreadGroup->GetNumThreads(), threads);
        EXPECT_EQ(log.Count(FormatString("Setting up %d worker threads for Enlighten.\n", threads)), 1u);
        EXPECT_EQ(log.Count("Thread -> id: "), size_t(threads));
        EXPECT_EQ(log.Count("-> priority: 1 \n"), size_t(threads));
        EXPECT_EQ(KitWorker().GetSolveCount(), 1u);
    }
}

TEST_F(EnlightenRuntimeManagerTest, WorkerPropertiesAreSentWhenForcedOrChanged)
{
    m_Manager.SetProcessorCount(1);
    m_Manager.Update();
    FlushKit();
    // Without lightmap settings the three scales are 1.
    Enlighten::UpdateManagerWorkerProperties expected;
    expected.m_BounceScale = 1.0f;
    expected.m_LightingChangeThreshold = 0.2f;
    EXPECT_EQ(KitWorker().GetWorkerProperties(), expected);
    EXPECT_EQ(m_Manager.GetWorkerProperties(), expected);
    // The update's solve served the refresh the creation asked for.
    EXPECT_EQ(KitWorker().GetRefreshRequest(), 0);

    // The call returns true although nothing changed, so its result does not tell whether anything
    // was sent. The worker's refresh request does.
    EXPECT_TRUE(m_Manager.ApplyWorkerProperties(false));
    FlushKit();
    EXPECT_EQ(KitWorker().GetRefreshRequest(), 0) << "unchanged settings sent";
    // Forcing sends the same values again, which the worker takes as a request to refresh all
    // systems. No Update follows, so no solve clears the request before it is read.
    EXPECT_TRUE(m_Manager.ApplyWorkerProperties(true));
    FlushKit();
    EXPECT_EQ(KitWorker().GetRefreshRequest(), Enlighten::kRefreshAllSystems);

    // Reset puts both sides back; the next update sends the scene's again.
    m_Manager.Reset();
    EXPECT_EQ(m_Manager.GetWorkerProperties(), Enlighten::UpdateManagerWorkerProperties());
    // There is no flush between Reset and this read, so Reset must have changed the worker's side
    // by the time it returns.
    EXPECT_EQ(KitWorker().GetWorkerProperties(), Enlighten::UpdateManagerWorkerProperties());
    m_Manager.Update();
    FlushKit();
    EXPECT_EQ(KitWorker().GetWorkerProperties(), expected);
}

TEST_F(EnlightenRuntimeManagerTest, ANewThreadCountMakesANewKit)
{
    m_Manager.SetProcessorCount(4);
    m_Manager.Update();
    FlushKit();
    // A quarter of 12 processors is 3 threads, against 1 for the 4 above.
    m_Manager.SetProcessorCount(12);
    m_Manager.Update();
    FlushKit();
    EXPECT_EQ(m_Manager.GetWorkerThreadCount(), 3);
    // A fresh kit: this update's solve is its first.
    EXPECT_EQ(KitWorker().GetSolveCount(), 1u);
}

TEST_F(EnlightenRuntimeManagerTest, ASceneWithoutGIDataLoadsNothingAndForgetsTheEnvironment)
{
    LogCapture log;
    m_Manager.OnSceneLoaded("mainData");
    EXPECT_EQ(m_Manager.GetDataStore().GetSystemRecordCount(), 0u);
    EXPECT_EQ(m_Manager.GetLastEnvironmentHash(), Hash128());
    // A scene without GI data is a normal case and must not log a failure.
    EXPECT_FALSE(log.Contains("Failed"));
}

// The scene's light probes take the manager's output, one record per probe,
// when its GI data loads, and are left without it when the manager goes.
TEST(EnlightenRuntimeManagerProbesTest, TheProbesHoldTheOutputWhileTheManagerLives)
{
    LocalManager<LightmapSettings> settings;
    LocalManager<LightProbes> probes;
    // The settings refer to the probes by instance ID, so the ID must exist before SetLightProbes
    // below.
    Object::AllocateAndAssignInstanceID(&*probes);
    LightProbeData data;
    data.positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    data.probeSets = {ProbeSetIndex{Hash128(7, 7), 0, 3}};
    probes->SetData(data);
    settings->SetLightProbes(probes->GetInstanceID());
    // The manager is handed neither object; it reaches the settings through this context slot, and
    // the probes through the settings.
    SetManagerPtrInContext(kLightmapSettingsSlot, &*settings);
    {
        LogCapture log;
        // The inner scope destroys the manager while the probes still live, so the check after it
        // sees what the destructor left behind.
        EnlightenRuntimeManager manager;
        manager.OnSceneLoaded("Scenes/Room.yaml");
        EXPECT_NE(probes->GetDynamicCoefficients(), nullptr);
        // The probe set's data is missing: its open fails, and nothing loads.
        EXPECT_TRUE(log.Contains("Failed opening GI file"));
        EXPECT_EQ(manager.GetDataStore().GetProbeSetCount(), 0u);
    }
    EXPECT_EQ(probes->GetDynamicCoefficients(), nullptr);
    // The settings are a local of this test, so the slot is cleared before they go; otherwise the
    // context would keep a dangling pointer.
    SetManagerPtrInContext(kLightmapSettingsSlot, nullptr);
}
