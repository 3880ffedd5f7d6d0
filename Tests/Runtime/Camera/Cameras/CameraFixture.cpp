/*
 * Runs cameras without a GPU by installing a recording null device and a set of fake camera
 * services before each test and taking them out afterwards. The service lambdas capture nothing,
 * so what they see goes into function-local statics that a test reads through the fixture's
 * accessors. Those statics outlive a test, which is why SetUp empties them. Fake textures exist
 * only as entries in a table of sizes: an ID resolves while its entry is there and stops resolving
 * once the texture is released.
 */
#include "CameraFixture.h"

#include <map>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"

IMPLEMENT_OBJECT_TRANSFERS(CameraProbe)

void CameraProbe::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnPreCull,
        [](Object* receiver, int, MessageData&) {
            auto& probe = *static_cast<CameraProbe*>(receiver);
            // Calling an empty std::function throws, so a probe whose test set no code is passed
            // over.
            if (probe.onPreCull)
                probe.onPreCull();
        },
        kMessageNoParameter);
}

namespace
{
struct FakeTexture
{
    int width;
    int height;
};

std::map<int32_t, FakeTexture>& Textures()
{
    static std::map<int32_t, FakeTexture> s_Textures;
    return s_Textures;
}

// Fake textures are addressed by their ID, stored in the pointer.
RenderTexture* AsTexture(int32_t id) { return reinterpret_cast<RenderTexture*>(static_cast<intptr_t>(id)); }
// Only the address is converted back to the ID. No object lies behind the reference, so its
// members must not be read.
int32_t FakeTextureID(const RenderTexture& texture)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(&texture));
}

// Shared by MakeTexture and the temporary pool and not reset between tests, so the two never hand
// out the same ID. The first one is 900001.
int32_t g_NextTemporary = 900000;
}  // namespace

std::vector<int32_t>& CameraTest::Drawn()
{
    static std::vector<int32_t> s_Drawn;
    return s_Drawn;
}

std::vector<std::string>& CameraTest::Temporaries()
{
    static std::vector<std::string> s_Names;
    return s_Names;
}

int& CameraTest::BlitCopies()
{
    static int s_Copies = 0;
    return s_Copies;
}

std::function<void(Camera&)>& CameraTest::OnRenderLoop()
{
    static std::function<void(Camera&)> s_Hook;
    return s_Hook;
}

void CameraTest::SetUp()
{
    m_Device = LabelNewObject<RecordingDevice>(kMemGfxDeviceId);
    SetGfxDevice(m_Device);
    m_PreviousWindow = GetRenderManager().GetWindowRect();
    GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, 200, 100});
    Drawn().clear();
    Temporaries().clear();
    BlitCopies() = 0;
    OnRenderLoop() = nullptr;
    CameraServices services;
    services.resolveRenderTexture = [](int32_t id) -> RenderTexture* {
        // Looked up with count, because operator[] would add an entry and make a released ID
        // resolve again.
        return Textures().count(id) != 0 ? AsTexture(id) : nullptr;
    };
    services.renderTextureSize = [](const RenderTexture& texture, int* width, int* height) {
        const FakeTexture& fake = Textures()[FakeTextureID(texture)];
        *width = fake.width;
        *height = fake.height;
    };
    services.textureInstanceID = &FakeTextureID;
    services.getTemporaryTexture = [](const CameraTemporaryTextureDesc& desc) -> RenderTexture* {
        // Releasing a texture leaves its name here, so the list counts textures handed out and not
        // those still held.
        Temporaries().push_back(desc.name);
        const int32_t id = ++g_NextTemporary;
        Textures()[id] = FakeTexture{desc.width, desc.height};
        return AsTexture(id);
    };
    services.releaseTemporaryTexture = [](RenderTexture* texture) {
        Textures().erase(FakeTextureID(*texture));
    };
    services.blitCopy = [](RenderTexture*, RenderTexture*) {
        ++BlitCopies();
    };
    // Render loops clear the target and draw the skybox as the real one does.
    services.renderLoop = [](Camera& camera, CullResults&, ShaderPassContext&, int) {
        camera.ClearNoSkybox(false);
        camera.RenderSkybox();
        // Recorded before the hook runs, so a hook already finds the current camera at the end of
        // the list.
        Drawn().push_back(camera.GetInstanceID());
        if (OnRenderLoop())
            OnRenderLoop()(camera);
    };
    SetCameraServices(services);
}

void CameraTest::TearDown()
{
    // The scene goes first, while the fake services are still installed: a destroyed camera gives
    // its image-filter temporaries back through releaseTemporaryTexture.
    GameObjectScene::TearDown();
    SetCameraServices(CameraServices());
    Textures().clear();
    GetRenderManager().SetWindowRect(m_PreviousWindow);
    SetGfxDevice(nullptr);
}

Camera& CameraTest::MakeCamera(const char* name, float depth)
{
    Moxel::GameObject& gameObject = Make(name);
    auto& camera = *static_cast<Camera*>(AddComponent(gameObject, Camera::kClassID, nullptr));
    camera.SetDepth(depth);
    // Re-sorted by its depth, as a loaded camera is.
    camera.AwakeFromLoad(0);
    return camera;
}

CameraProbe& CameraTest::AddProbe(Moxel::GameObject& gameObject)
{
    return *static_cast<CameraProbe*>(AddComponent(gameObject, CameraProbe::kClassID, nullptr));
}

int32_t CameraTest::MakeTexture(int width, int height)
{
    const int32_t id = ++g_NextTemporary;
    Textures()[id] = FakeTexture{width, height};
    return id;
}
