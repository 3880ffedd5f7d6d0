// Loading a generated scene of 10,000 game objects (a transform and two
// components each, in groups of ten under a parent) through the preload
// thread and the main thread's integration, beside reading the file's bytes
// from disk. Objects per second for both; the ratio is the load's cost over
// the bare read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Tests/Support/SceneFileSupport.h"

namespace
{
constexpr int kGameObjectCount = 10000;
constexpr int kGroupSize = 10;

std::string g_ScenePath;

void WriteGeneratedScene()
{
    std::vector<Object*> objects;
    Moxel::GameObject* parent = nullptr;
    for (int i = 0; i < kGameObjectCount; ++i)
    {
        Moxel::GameObject& gameObject =
            CreateGameObject("Generated", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        if (i % kGroupSize == 0)
            parent = &gameObject;
        else
            SetParent(*gameObject.QueryTransform(), parent->QueryTransform(), false);
        objects.push_back(&gameObject);
        for (int c = 0; c < gameObject.GetComponentCount(); ++c)
            objects.push_back(gameObject.GetComponentPtrAtIndex(c));
    }
    g_ScenePath = (std::filesystem::temp_directory_path() / "pellmora-scene-benchmark").string();
    if (!WriteSceneFile(g_ScenePath, objects))
        std::fprintf(stderr, "The generated scene could not be written\n");
}

void DestroyLoadedGameObjects()
{
    InstanceIDList instanceIDs;
    Object::FindAllDerivedObjectIDs(Moxel::GameObject::kClassID, &instanceIDs, false);
    for (int32_t instanceID : instanceIDs)
    {
        auto* gameObject = static_cast<Moxel::GameObject*>(Object::IDToPointer(instanceID));
        if (gameObject != nullptr && gameObject->QueryTransform()->GetParent() == nullptr)
            DestroyObjectWithChecks(gameObject, false);
    }
}

using Clock = std::chrono::steady_clock;

// The file's bytes in one read, as the fastest loader would take them.
size_t ReadSceneBytes()
{
    std::ifstream in(g_ScenePath, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
    return static_cast<size_t>(in.gcount());
}

// Each iteration loads the scene, blocking as the player does for a scene
// that must be there next frame, then reads its bytes (untimed) for the ratio.
void LoadGeneratedScene(benchmark::State& state)
{
    double loadSeconds = 0;
    double readSeconds = 0;
    size_t size = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        LoadSceneOperation* operation =
            CreateLoadSceneOperation(g_ScenePath, "", -1, LoadSceneOperation::kLoadAdditive, false);
        GetPreloadManager().WaitForAllOperationsToComplete();
        operation->Release();
        const Clock::time_point loaded = Clock::now();
        state.PauseTiming();
        size = ReadSceneBytes();
        readSeconds += std::chrono::duration<double>(Clock::now() - loaded).count();
        loadSeconds += std::chrono::duration<double>(loaded - start).count();
        DestroyLoadedGameObjects();
        state.ResumeTiming();
    }
    state.counters["gameObjects/s"] =
        benchmark::Counter(static_cast<double>(kGameObjectCount), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["readFromDisk/s"] = benchmark::Counter(static_cast<double>(kGameObjectCount) *
                                                          static_cast<double>(state.iterations()) / readSeconds);
    state.counters["loadOverRead"] = loadSeconds / readSeconds;
}
BENCHMARK(LoadGeneratedScene)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    PlayerPreInitialize();
    CreatePersistentManager();
    InitializeEngine();
    WriteGeneratedScene();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DeletePreloadManager();
    std::remove(g_ScenePath.c_str());
    return 0;
}
