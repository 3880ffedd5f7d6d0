// Tests of the GI scene manager: the client order, which stages reach which
// clients, the light changes a client is told of, the legacy workflow mode,
// and the hooks once the manager is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GILightInputs.h"
#include "Runtime/GI/Enlighten/GISceneManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/GameObjectScene.h"

namespace
{
// Records every call; the flags and priority are the test's.
class RecordingGIClient : public GISceneManagerClient
{
public:
    // Without arguments the client gets the largest int32_t as priority, which puts it last in the
    // ascending order, and flags that ask for no stage.
    RecordingGIClient(int32_t priority = 0x7FFFFFFF, uint32_t flags = 0) : m_Priority(priority), m_Flags(flags) {}
    ~RecordingGIClient() = default;

    int32_t GetPriority() override { return m_Priority; }
    uint32_t GetUpdateFlags() override { return m_Flags; }
    bool WantsUpdate() override { return m_Wants; }
    uint32_t GetLightTypeMask() override
    {
        // Logged because the mask is asked for whenever lights are collected, so a "mask" entry
        // without "lights" after it means they were collected and found unchanged. All bits set
        // lets every light type through.
        calls.push_back("mask");
        return ~0u;
    }
    void OnSceneLoaded(const char* path) override { calls.push_back(std::string("loaded ") + path); }
    void OnEnterPlayMode() override { calls.push_back("enter"); }
    void OnExitPlayMode() override { calls.push_back("exit"); }
    void PreUpdate() override { calls.push_back("pre"); }
    void Update() override { calls.push_back("update"); }
    void Reset() override
    {
        calls.push_back("reset");
        // The base must still run: GetLights and GetLastEnvironmentHash come from it, and the
        // reset test reads both afterwards.
        GISceneManagerClient::Reset();
    }
    void UpdateLights(GILightChanges& changes, size_t count) override
    {
        calls.push_back("lights");
        // Copied before the base call, which receives the same changes by non-const reference. The
        // copies stay until the next UpdateLights, so after a frame without light changes they
        // still hold the older records; clearing calls does not clear them.
        added.assign(changes.added.begin(), changes.added.end());
        removed.assign(changes.removed.begin(), changes.removed.end());
        lightCount = count;
        GISceneManagerClient::UpdateLights(changes, count);
    }
    Hash128 GetEnvironmentHash() override { return environment; }
    void UpdateEnvironment(const Hash128& hash) override
    {
        calls.push_back("environment");
        GISceneManagerClient::UpdateEnvironment(hash);
    }

    void SetWantsUpdate(bool wants) { m_Wants = wants; }

    std::vector<std::string> calls;
    std::vector<GIKeyValueRecord> added;
    std::vector<GIKeyValueRecord> removed;
    size_t lightCount = 0;
    Hash128 environment;

private:
    int32_t m_Priority;
    uint32_t m_Flags;
    bool m_Wants = true;
};

// Clients are locals of the test bodies and the manager is given their plain addresses, so a
// client has to stay alive while frames or callbacks run.
class GISceneManagerTest : public GameObjectScene
{
protected:
    // The process's GI module steps aside so each case owns a fresh manager.
    void SetUp() override
    {
        // The order matters: the running module is stopped before the test's manager is created,
        // and TearDown mirrors it by destroying that manager before starting the module again.
        StopEnlightenRuntime();
        CreateGISceneManager(&m_FrameHook);
    }
    void TearDown() override
    {
        DestroyGISceneManager();
        StartEnlightenRuntime(nullptr);
        // Empties the slot that the legacy case points at a local of its test body, so no later
        // test finds that pointer.
        SetManagerPtrInContext(kLightmapSettingsSlot, nullptr);
        GameObjectScene::TearDown();
    }

    // Dereferences without a check, so it may only be used while the manager exists, not after
    // DestroyGISceneManager.
    GISceneManager& Manager() { return *GetGISceneManager(); }

    // Adds an enabled point light on a new game object. The type is set last, so nothing that
    // Reset writes can replace it.
    Light& MakeLight(const char* name)
    {
        Moxel::GameObject& gameObject = Make(name);
        Light& light = *static_cast<Light*>(AddComponent(gameObject, Light::kClassID, nullptr));
        light.Reset();
        light.SetType(kLightPoint);
        return light;
    }

    // Filled in by CreateGISceneManager; one call runs one frame. It is a plain function without a
    // manager argument, so it can still be called once the manager is destroyed and has to cope
    // with that.
    void (*m_FrameHook)() = nullptr;
};
}  // namespace

TEST_F(GISceneManagerTest, ClientsAreOrderedByPriority)
{
    RecordingGIClient five(5);
    RecordingGIClient one(1);
    RecordingGIClient three(3);
    // Added as 5, 1, 3 and expected as 1, 3, 5: the lowest priority value comes first, whatever
    // the order of adding.
    Manager().AddClient(&five);
    Manager().AddClient(&one);
    Manager().AddClient(&three);
    ASSERT_EQ(3u, Manager().GetClients().size());
    EXPECT_EQ(&one, Manager().GetClients()[0]);
    EXPECT_EQ(&three, Manager().GetClients()[1]);
    EXPECT_EQ(&five, Manager().GetClients()[2]);
    Manager().RemoveClient(&three);
    // Removing a client that is no longer listed must change nothing: two clients remain, still in
    // order.
    Manager().RemoveClient(&three);
    ASSERT_EQ(2u, Manager().GetClients().size());
    EXPECT_EQ(&one, Manager().GetClients()[0]);
    EXPECT_EQ(&five, Manager().GetClients()[1]);
}

TEST_F(GISceneManagerTest, NoWantingClientSkipsEvenTheLightCollection)
{
    RecordingGIClient client(1, kGIUpdateLights | kGIUpdateUpdate | kGIUpdatePreUpdate);
    client.SetWantsUpdate(false);
    Manager().AddClient(&client);
    // There is a light to collect and the flags ask for it, so only the false WantsUpdate can
    // explain the empty log. Even "mask" must be missing.
    MakeLight("lamp");
    ASSERT_NE(nullptr, m_FrameHook);
    m_FrameHook();
    EXPECT_TRUE(client.calls.empty());
}

TEST_F(GISceneManagerTest, StagesRunInOrderForTheClientsThatAskForThem)
{
    RecordingGIClient lightsAndEnvironment(1, kGIUpdateLights | kGIUpdateEnvironment);
    RecordingGIClient everything(2, kGIUpdateLights | kGIUpdateEnvironment | kGIUpdatePreUpdate | kGIUpdateUpdate);
    lightsAndEnvironment.environment = Hash128(1, 2);
    everything.environment = Hash128(3, 4);
    // Each client keeps its own log, so the lists below check the order of stages within a client,
    // not the order between the two clients.
    Manager().AddClient(&everything);
    Manager().AddClient(&lightsAndEnvironment);
    MakeLight("lamp");
    m_FrameHook();
    EXPECT_EQ((std::vector<std::string>{"mask", "lights", "environment"}), lightsAndEnvironment.calls);
    EXPECT_EQ((std::vector<std::string>{"pre", "mask", "lights", "environment", "update"}), everything.calls);

    everything.calls.clear();
    // The lights are collected again to be compared, hence "mask", but neither they nor the
    // environment hash differ from the last frame, so those two stages are left out. The
    // pre-update and update stages do not depend on a change.
    m_FrameHook();
    EXPECT_EQ((std::vector<std::string>{"pre", "mask", "update"}), everything.calls) << "nothing changed";
}

// A record pairs a key that follows the light's state with the light's instance ID as value. A new
// colour therefore gives two records with the same value: the old key removed and the new key
// added.
TEST_F(GISceneManagerTest, AChangedLightIsOneRemovedAndOneAddedRecord)
{
    RecordingGIClient client(1, kGIUpdateLights);
    Manager().AddClient(&client);
    Light& lamp = MakeLight("lamp");
    m_FrameHook();
    ASSERT_EQ(1u, client.added.size());
    EXPECT_EQ(1u, client.lightCount);
    // Kept as a copy, because the next UpdateLights overwrites added.
    const Hash128 before = client.added[0].key;

    lamp.SetColor(ColorRGBAf{1.0f, 0.0f, 0.0f, 1.0f});
    client.calls.clear();
    m_FrameHook();
    EXPECT_EQ((std::vector<std::string>{"mask", "lights"}), client.calls);
    ASSERT_EQ(1u, client.removed.size());
    ASSERT_EQ(1u, client.added.size());
    EXPECT_EQ(before, client.removed[0].key);
    EXPECT_EQ(lamp.GetInstanceID(), client.removed[0].value);
    EXPECT_EQ(lamp.GetInstanceID(), client.added[0].value);

    // An x of 0.0003 leaves the key as it was, so the client is asked for its mask but told of no
    // change.
    lamp.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(0.0003f, 0.0f, 0.0f));
    client.calls.clear();
    m_FrameHook();
    EXPECT_EQ((std::vector<std::string>{"mask"}), client.calls) << "a move below the quantisation step";

    // Disabling counts as removal: one record removed, none added, and a light count of 0.
    lamp.SetEnabled(false);
    m_FrameHook();
    EXPECT_EQ(1u, client.removed.size());
    EXPECT_TRUE(client.added.empty());
    EXPECT_EQ(0u, client.lightCount);
}

TEST_F(GISceneManagerTest, TheLegacyWorkflowRunsNothingButTheReset)
{
    LocalManager<LightmapSettings> settings;
    settings->SetGIMode(kGILegacyWorkflowMode);
    // The manager finds the GI mode through this slot, which holds a plain pointer, so the
    // settings must outlive the calls below.
    SetManagerPtrInContext(kLightmapSettingsSlot, &*settings);
    RecordingGIClient client(1, kGIUpdateLights | kGIUpdateEnvironment | kGIUpdatePreUpdate | kGIUpdateUpdate);
    client.environment = Hash128(5, 5);
    Manager().AddClient(&client);
    MakeLight("lamp");
    m_FrameHook();
    Manager().NotifySceneLoaded("Store");
    // This callback is the one that reaches clients as OnEnterPlayMode, as the "enter" in the
    // second half shows; in the legacy mode it must not get through.
    GetGlobalCallbacks().beforeRuntimeManagersStop.Invoke();
    EXPECT_TRUE(client.calls.empty());
    Manager().ResetClients();
    EXPECT_EQ((std::vector<std::string>{"reset"}), client.calls);

    // The same manager and client go on, so the mode has to be read at each call and not once at
    // creation.
    settings->SetGIMode(1);
    client.calls.clear();
    Manager().NotifySceneLoaded("mainData");
    GetGlobalCallbacks().beforeRuntimeManagersStop.Invoke();
    GetGlobalCallbacks().exitPlayMode.Invoke();
    EXPECT_EQ((std::vector<std::string>{"loaded mainData", "enter", "exit"}), client.calls);
}

TEST_F(GISceneManagerTest, ResetForgetsTheLightsAndTheEnvironment)
{
    RecordingGIClient client(1, kGIUpdateLights | kGIUpdateEnvironment);
    client.environment = Hash128(7, 7);
    Manager().AddClient(&client);
    MakeLight("lamp");
    m_FrameHook();
    // Forgetting means an empty light set and a default hash. The unchanged lamp and the hash (7,
    // 7) then differ from what is remembered, so the next frame reports both again.
    Manager().ResetClients();
    EXPECT_TRUE(client.GetLights().Empty());
    EXPECT_EQ(Hash128(), client.GetLastEnvironmentHash());
    client.calls.clear();
    m_FrameHook();
    EXPECT_EQ((std::vector<std::string>{"mask", "lights", "environment"}), client.calls) << "reported afresh";
}

TEST_F(GISceneManagerTest, TheHooksDoNothingWithoutAManager)
{
    RecordingGIClient client(1, kGIUpdateUpdate);
    Manager().AddClient(&client);
    // The client asked for updates and wants them, so with a manager the frame hook would log
    // "update". The frame hook and both callbacks must find no manager and return.
    DestroyGISceneManager();
    EXPECT_FALSE(HasGISceneManager());
    m_FrameHook();
    GetGlobalCallbacks().beforeRuntimeManagersStop.Invoke();
    GetGlobalCallbacks().exitPlayMode.Invoke();
    EXPECT_TRUE(client.calls.empty());
}
