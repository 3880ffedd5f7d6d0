// One frame of 100 on-screen cameras over an empty scene (each culls, sets
// the device and its shader values up and clears) through the render
// manager, beside the same clears made straight to GL in the same device
// state, on Mesa's surfaceless context. The floor row is the clears alone
// through the device; after the table the frame's time is printed as a
// ratio of the raw-GL peer's and of the floor's.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kCameraCount = 100;
constexpr int kWidth = 1136;
constexpr int kHeight = 640;
constexpr float kBackground[4] = {0.2f, 0.3f, 0.4f, 1.0f};

// The device, a screen-sized framebuffer every row draws into, and the
// cameras, made once for the process.
struct Scene : HeadlessGLES
{
    Scene()
    {
        ExecuteStaticInitializations();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Camera>(&Camera::InitializeClass);
        StartObjectModel();
        // Culling runs in jobs, as in the player.
        CreateJobQueue();
        if (!Start())
            return;
        CreateDrawFramebuffer(*device, kWidth, kHeight, renderbuffers, framebuffer);
        GetRenderManager().SetWindowRect(
            RenderWindowRect{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)});
        for (int i = 0; i < kCameraCount; ++i)
        {
            Moxel::GameObject& gameObject = CreateGameObject("Camera", "Transform", nullptr);
            auto* camera = static_cast<Camera*>(AddComponent(gameObject, Camera::kClassID, nullptr));
            camera->SetClearFlags(Camera::kSolidColor);
            camera->SetBackgroundColor(ColorRGBAf{kBackground[0], kBackground[1], kBackground[2], kBackground[3]});
            camera->SetDepth(static_cast<float>(i));
            camera->AwakeFromLoad(0);
        }
        ready = GetRenderManager().GetOnscreenCameras().size() == static_cast<size_t>(kCameraCount);
    }

    GLuint renderbuffers[2] = {};
    GLuint framebuffer = 0;
    bool ready = false;
};

Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

template <class Frame> void RunCameraFrames(benchmark::State& state, Frame&& frame)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready, "no OpenGL ES context or cameras"))
        return;
    for (auto _ : state)
    {
        scene.device->BeginFrame();
        frame(scene);
        scene.device->EndFrame();
        scene.device->GetDispatch().gl.glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kCameraCount);
}

void BM_CameraFrame(benchmark::State& state)
{
    RunCameraFrames(state, [](Scene&) { GetRenderManager().RenderCameras(); });
}

// Per camera what its clear sets on GL: viewport, scissor, clear values, the clear.
void BM_RawGLClears(benchmark::State& state)
{
    RunCameraFrames(state, [](Scene& scene) {
        const GLEntryPoints& gl = scene.device->GetDispatch().gl;
        for (int i = 0; i < kCameraCount; ++i)
        {
            gl.glViewport(0, 0, kWidth, kHeight);
            gl.glScissor(0, 0, kWidth, kHeight);
            gl.glEnable(GL_SCISSOR_TEST);
            gl.glClearColor(kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
            gl.glClearDepthf(1.0f);
            gl.glClearStencil(0);
            gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            gl.glDisable(GL_SCISSOR_TEST);
        }
    });
}

// The floor: the clears alone, through the device.
void BM_DeviceClearsFloor(benchmark::State& state)
{
    RunCameraFrames(state, [](Scene& scene) {
        const RectInt screen{0, 0, kWidth, kHeight};
        for (int i = 0; i < kCameraCount; ++i)
        {
            scene.device->SetViewport(screen);
            scene.device->SetScissorRect(screen);
            scene.device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, kBackground, 1.0f, 0);
            scene.device->DisableScissor();
        }
    });
}

BENCHMARK(BM_CameraFrame);
BENCHMARK(BM_RawGLClears);
BENCHMARK(BM_DeviceClearsFloor);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        reporter.PrintTimeRatios(
            {{"100 cameras over raw GL clears", "BM_CameraFrame", "BM_RawGLClears"},
             {"100 cameras over the device's clears (floor)", "BM_CameraFrame", "BM_DeviceClearsFloor"}});
    });
}
