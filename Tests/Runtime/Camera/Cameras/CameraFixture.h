// The camera tests' fixture: game objects with cameras on a recording null
// device, the camera services faked where a test needs them (render
// textures as sizes, the temporary pool as names handed out, the render
// loop as a list of the cameras it drew), and a probe component that runs a
// test's code when its game object gets "OnPreCull".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Support/GameObjectScene.h"

class CameraProbe : public Behaviour
{
    DECLARE_OBJECT_CLASS(CameraProbe, Behaviour, 291, false)
public:
    CameraProbe(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    static void InitializeClass();

    std::function<void()> onPreCull;
};

// Clears, viewports and validity as a test sets them.
class RecordingDevice : public GfxDeviceNull
{
public:
    struct ClearRecord
    {
        uint32_t flags;
        float color[4];
    };
    void Clear(uint32_t flags, const float* color, float, int) override
    {
        clears.push_back(ClearRecord{flags, {color[0], color[1], color[2], color[3]}});
    }
    bool IsValidState() override { return valid; }

    std::vector<ClearRecord> clears;
    bool valid = true;
};

class CameraTest : public GameObjectScene
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An enabled camera on an active game object, reset to its defaults.
    Camera& MakeCamera(const char* name, float depth = 0.0f);
    CameraProbe& AddProbe(Moxel::GameObject& gameObject);

    // A render texture of the given size under a made-up instance ID.
    int32_t MakeTexture(int width, int height);

    // The instance IDs of the cameras the render loop drew, in order.
    static std::vector<int32_t>& Drawn();
    // Names of the temporary textures handed out.
    static std::vector<std::string>& Temporaries();
    // Copies into image-filter textures.
    static int& BlitCopies();
    // Called with each camera the render loop draws.
    static std::function<void(Camera&)>& OnRenderLoop();

    RecordingDevice* m_Device = nullptr;
    RenderWindowRect m_PreviousWindow;
};
