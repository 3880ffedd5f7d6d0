// The first level's screen overlays on the built data: one frame of the
// HUD's Update and the LateUpdate of 30 customers' hearts and balloons,
// which place their screen textures from the main camera's screen point of
// each head, beside a plain loop that projects the same 30 points with the
// camera's view-projection matrix and writes the 60 pixel rectangles. The
// floor row is the projections alone. The level's engine is started once
// (BuiltLevel.h).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Benchmarks/BuiltLevel.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/GUITexture.h"
#include "Managed/Engine/Matrix4x4.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Engine/Vector4.h"
#include "Managed/Game/Customers/NPCEmotion.h"
#include "Managed/Game/Customers/NPCHeart.h"
#include "Managed/Game/Level/GuiGameControl.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::GUITexture;
using MoxelEngine::Rect;
using MoxelEngine::Vector3;
using ostrac::Ref;

constexpr int kCustomers = 30;
// How far above a customer's feet its heart and its balloon sit.
constexpr float kHeartHeight = 0.5f;
constexpr float kBalloonHeight = 3.2f;

struct Overlay
{
    Ref<GameObject> customer;
    Ref<bookstore::NPCHeart> heart;
    Ref<bookstore::NPCEmotion> emotion;
};

struct Level
{
    bool started = false;
    Ref<bookstore::GuiGameControl> hud;
    Ref<MoxelEngine::Camera> camera;
    std::vector<Overlay> overlays;
};

Ref<GameObject> Made(const char* name) { return GameObject::Create(ostrac::String::Create(name)); }

Ref<GUITexture> ScreenTexture(const Ref<GameObject>& object, const Rect& inset)
{
    const Ref<GUITexture> texture = object->AddComponent<GUITexture>();
    texture->set_pixelInset(inset);
    return texture;
}

// Thirty customers standing about the shop floor, each with a heart and an
// emoticon in its balloon, started by two frames.
Level& TheLevel()
{
    static Level level = [] {
        Level made;
        if (!builtlevel::StartLevel1("overlay-benchmark"))
            return made;
        made.hud = level1::Find("UI_Game_Root")->GetComponent<bookstore::GuiGameControl>();
        made.camera = level1::Find("Main Camera")->GetComponent<MoxelEngine::Camera>();
        for (int i = 0; i < kCustomers; ++i)
        {
            Overlay overlay;
            overlay.customer = Made("Customer");
            overlay.customer->transform()->set_position(Vector3(-5.0f + 0.35f * i, 0.0f, -3.0f + 0.3f * i));
            const Ref<GameObject> heart = Made("Heart");
            ScreenTexture(heart, Rect(-12.0f, 40.0f, 24.0f, 24.0f));
            overlay.heart = heart->AddComponent<bookstore::NPCHeart>();
            overlay.heart->npc = overlay.customer->transform();
            const Ref<GameObject> emoticon = Made("Emoticon");
            ScreenTexture(emoticon, Rect(-10.0f, 66.0f, 20.0f, 20.0f));
            overlay.emotion = emoticon->AddComponent<bookstore::NPCEmotion>();
            overlay.emotion->balloon = ScreenTexture(Made("Balloon"), Rect(-20.0f, 60.0f, 40.0f, 32.0f));
            overlay.emotion->npc = overlay.customer->transform();
            for (int32_t t = 0; t < overlay.emotion->tex.Length(); ++t)
                overlay.emotion->tex[t] = MoxelEngine::Texture2D::Create(4, 4);
            made.overlays.push_back(overlay);
        }
        level1::Frames(2);
        made.started = made.hud && made.camera;
        return made;
    }();
    return level;
}

// The head points the overlays follow, in the world.
std::vector<Vector3> HeadPoints(const Level& level)
{
    std::vector<Vector3> points;
    for (const Overlay& overlay : level.overlays)
    {
        const Vector3 feet = overlay.customer->transform()->position();
        points.push_back(feet + Vector3(0.0f, kHeartHeight, 0.0f));
        points.push_back(feet + Vector3(0.0f, kBalloonHeight, 0.0f));
    }
    return points;
}

struct ScreenRect
{
    float x, y, width, height;
};

// The camera's view-projection matrix from its lens and its transform; the
// camera looks down its negative z in view space.
MoxelEngine::Matrix4x4 ViewProjection(const MoxelEngine::Camera& camera)
{
    using MoxelEngine::Matrix4x4;
    const Ref<MoxelEngine::Transform> at = camera.transform();
    const Matrix4x4 view = Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) *
                           Matrix4x4::TRS(at->position(), at->rotation(), Vector3(1.0f, 1.0f, 1.0f)).inverse();
    return Matrix4x4::Perspective(camera.fieldOfView(), camera.aspect(), camera.nearClipPlane(),
                                  camera.farClipPlane()) *
           view;
}

// Projects a world point to pixels through the view-projection matrix and
// the screen's size.
inline Vector3 Project(const MoxelEngine::Matrix4x4& viewProjection, const Vector3& world, float width, float height)
{
    const MoxelEngine::Vector4 clip = viewProjection * MoxelEngine::Vector4(world.x, world.y, world.z, 1.0f);
    const float inverseW = 1.0f / clip.w;
    return Vector3((clip.x * inverseW * 0.5f + 0.5f) * width, (clip.y * inverseW * 0.5f + 0.5f) * height, clip.w);
}

void BM_HudAndOverlaysFrame(benchmark::State& state)
{
    Level& level = TheLevel();
    if (!level.started)
    {
        state.SkipWithError("the level did not start");
        return;
    }
    for (auto _ : state)
    {
        level.hud->Update();
        for (const Overlay& overlay : level.overlays)
        {
            overlay.heart->LateUpdate();
            overlay.emotion->LateUpdate();
        }
    }
    state.SetItemsProcessed(state.iterations() * kCustomers);
}

void BM_PlainProjectionAndRectangles(benchmark::State& state)
{
    Level& level = TheLevel();
    if (!level.started)
    {
        state.SkipWithError("the level did not start");
        return;
    }
    const std::vector<Vector3> points = HeadPoints(level);
    const float width = static_cast<float>(level.camera->pixelWidth());
    const float height = static_cast<float>(level.camera->pixelHeight());
    std::vector<ScreenRect> rects(points.size());
    for (auto _ : state)
    {
        const MoxelEngine::Matrix4x4 viewProjection = ViewProjection(*level.camera);
        for (size_t i = 0; i < points.size(); ++i)
        {
            const Vector3 screen = Project(viewProjection, points[i], width, height);
            rects[i] = ScreenRect{screen.x - 12.0f, screen.y + 40.0f, 24.0f, 24.0f};
        }
        benchmark::DoNotOptimize(rects.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCustomers);
}

void BM_ProjectionsAlone(benchmark::State& state)
{
    Level& level = TheLevel();
    if (!level.started)
    {
        state.SkipWithError("the level did not start");
        return;
    }
    const std::vector<Vector3> points = HeadPoints(level);
    const float width = static_cast<float>(level.camera->pixelWidth());
    const float height = static_cast<float>(level.camera->pixelHeight());
    for (auto _ : state)
    {
        const MoxelEngine::Matrix4x4 viewProjection = ViewProjection(*level.camera);
        for (const Vector3& point : points)
        {
            Vector3 screen = Project(viewProjection, point, width, height);
            benchmark::DoNotOptimize(screen);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCustomers);
}
}  // namespace

BENCHMARK(BM_HudAndOverlaysFrame);
BENCHMARK(BM_PlainProjectionAndRectangles);
BENCHMARK(BM_ProjectionsAlone);
BENCHMARK_MAIN();
