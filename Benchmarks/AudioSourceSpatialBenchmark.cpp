// The per-frame 3D update of 256 playing audio sources (position, velocity,
// cone orientation, the rolloff the kit asks for, pan level, spread and
// reverb send from the sources' curves), as the audio manager runs it each
// frame with the kit placing the channels, beside a plain loop that
// computes the same distances, velocities, gains and curve values over flat
// arrays of positions, and a floor computing the distances alone. After the
// table, prints the update's time as a ratio of the loop's and of the floor's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioPlayerQueries.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioSpace.h"
#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Audio/AudioTestClips.h"

namespace
{
// Measures how long the audio manager's Update takes for a fixed crowd of moving sources, against
// two loops over plain vectors. PositionOf drives all three benchmarks, so for the same frame
// number they see the same positions. Scene() builds the engine objects once and keeps them
// between runs, while the flat loops own their data and make it anew in each run. Every benchmark
// moves its sources with the timer paused, so only the update or the arithmetic is timed.
// PrintRatios then finds the times by the names held in kOurs, kPeer and kFloor.
constexpr int kSources = 256;
constexpr float kMaxDistance = 100.0f;
// Used both as the frame time given to the audio code and as the divisor of the flat loop's
// velocities, so the two sides agree on speed.
constexpr float kDeltaTime = 1.0f / 30.0f;
const char* const kOurs = "BM_SourcesUpdate3D";
const char* const kPeer = "BM_FlatArraysLoop";
const char* const kFloor = "BM_DistancesFloor";

// The curves every source holds: pan level, spread and reverb send over
// the normalized distance, each of two keys, so each is evaluated.
struct SourceCurves
{
    SourceCurves()
    {
        // Assign takes a begin and end pointer, so the 2 must follow the number of keys in the
        // array.
        const Keyframe pan[] = {Keyframe(0.0f, 0.2f), Keyframe(1.0f, 1.0f)};
        panLevel.Assign(pan, pan + 2);
        const Keyframe wide[] = {Keyframe(0.0f, 0.5f), Keyframe(1.0f, 0.0f)};
        spread.Assign(wide, wide + 2);
        const Keyframe send[] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.1f)};
        reverb.Assign(send, send + 2);
    }
    AnimationCurve panLevel, spread, reverb;
};

// Places a source on a circle around the vertical axis, as a pure function of index and frame.
// Radii run from 2 to 65 and heights from 0 to 2; source 65 has radius 3, height 0 and a start
// angle of 4.55 radians. A frame adds 0.01 radians, so at 30 frames a second the farthest sources
// move about 19.5 units a second. Distances from the origin stay below 66, well inside
// kMaxDistance.
Vector3f PositionOf(int index, int frame)
{
    const float angle = 0.01f * static_cast<float>(index * 7 + frame);
    const float radius = 2.0f + static_cast<float>(index % 64);
    return Vector3f(radius * std::cos(angle), 0.5f * static_cast<float>(index % 5), radius * std::sin(angle));
}

// The audio manager's kit with a listener and the playing sources; the mix
// clock stands still, so an update places the channels and mixes nothing.
struct SourceScene
{
    SourceScene()
    {
        FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE_HEADLESS);
        FMOD_SetMixClock(+[] { return 0.0; });
        // Only the fourth query is supplied; it reports the constant frame time.
        SetAudioPlayerQueries({nullptr, nullptr, nullptr, +[] {
                                   return kDeltaTime;
                               }});
        StartRuntime();
        // The classes are registered between StartRuntime and StartObjectModel, and objects are
        // produced only after both.
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<AudioManager>();
        RegisterClassCallbacksOf<SampleClip>();
        RegisterClassCallbacksOf<AudioClip>();
        RegisterClassCallbacksOf<AudioBehaviour>();
        RegisterClassCallbacksOf<AudioSource>(&AudioSource::InitializeClass);
        RegisterClassCallbacksOf<AudioListener>(&AudioListener::InitializeClass);
        StartObjectModel();
        manager = ProduceObject<AudioManager>();
        SetManagerPtrInContext(AudioManager::kManagerContextSlot, manager);
        // Starts from the manager's own configuration and changes one field, so the other settings
        // keep their values. 1024 virtual voices leave room for all 256 sources, and the change
        // must precede AwakeFromLoad.
        AudioManager::Configuration configuration = manager->GetRequestedConfiguration();
        configuration.virtualVoiceCount = 1024;
        manager->SetRequestedConfiguration(configuration);
        manager->AwakeFromLoad(0);
        if (!manager->IsKitRunning())
            std::fprintf(stderr, "the audio kit did not start: %s\n", manager->GetLastErrorString().c_str());
        // Dereferences the kit's system, so it has to follow AwakeFromLoad.
        clips.Install(*manager->GetFMODSystem(), 4800);
        // One clip serves all the sources.
        AudioClip& clip = clips.Make();
        TempString error;
        Moxel::GameObject& ears = CreateGameObject("Listener", "Transform", nullptr);
        AddComponent(ears, AudioListener::kClassID, &error);
        const SourceCurves curves;
        for (int i = 0; i < kSources; ++i)
        {
            Moxel::GameObject& gameObject = CreateGameObject("Source", "Transform", nullptr);
            // Frame 0 is the starting place; the timed loop begins with frame 1.
            gameObject.QueryTransform()->SetPosition(PositionOf(i, 0));
            auto* source = static_cast<AudioSource*>(AddComponent(gameObject, AudioSource::kClassID, &error));
            source->SetMaxDistance(kMaxDistance);
            source->GetPanLevelCurve() = curves.panLevel;
            source->GetSpreadCurve() = curves.spread;
            source->GetReverbZoneMixCurve() = curves.reverb;
            source->SetClip(&clip);
            source->SetLoop(true);
            source->Play(0.0);
            sources.push_back(source);
        }
        // One update before any timing, so the work of the first update after Play falls into the
        // set-up.
        manager->Update();
    }

    AudioManager* manager = nullptr;
    AudioTestClips clips;
    std::vector<AudioSource*> sources;
};

SourceScene& Scene()
{
    static SourceScene scene;
    return scene;
}

void BM_SourcesUpdate3D(benchmark::State& state)
{
    SourceScene& scene = Scene();
    // The frame count restarts whenever the library calls this function again, while the scene
    // keeps the positions of the previous run.
    int frame = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ++frame;
        for (int i = 0; i < kSources; ++i)
            scene.sources[static_cast<size_t>(i)]->GetGameObject().QueryTransform()->SetPosition(PositionOf(i, frame));
        state.ResumeTiming();
        scene.manager->Update();
    }
    // Counts sources rather than updates: 10 iterations report 2560 items.
    state.SetItemsProcessed(state.iterations() * kSources);
}

// The same work over flat arrays: velocity, cone orientation, distance,
// logarithmic gain, the three curve values, the room level, and the mix's
// gain, pan and Doppler factor from them, of each source.
struct FlatSources
{
    FlatSources()
        : curves(kSources), rotations(kSources, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)), positions(kSources),
          last(kSources), velocities(kSources), orientations(kSources), gains(kSources), panLevels(kSources),
          spreads(kSources), pans(kSources), dopplers(kSources), rooms(kSources)
    {}
    // Each source has its own copy of the curves, so the loop reads 256 sets of keys instead of
    // one set that stays in the cache.
    std::vector<SourceCurves> curves;
    // Set to the identity in the constructor and only read afterwards.
    std::vector<Quaternionf> rotations;
    std::vector<Vector3f> positions, last, velocities, orientations;
    std::vector<float> gains, panLevels, spreads, pans, dopplers;
    std::vector<int> rooms;
};

constexpr float kSpeedOfSound = 340.0f;
constexpr float kDegreesPerRadian = 57.29577951f;
constexpr float kConeOutsideVolume = 1.0f;

void BM_FlatArraysLoop(benchmark::State& state)
{
    FlatSources flat;
    const Vector3f listener(0.0f, 0.0f, 0.0f);
    int frame = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ++frame;
        for (int i = 0; i < kSources; ++i)
            flat.positions[static_cast<size_t>(i)] = PositionOf(i, frame);
        state.ResumeTiming();
        for (size_t i = 0; i < kSources; ++i)
        {
            // Needs the previous position, so it must run before the next line overwrites it.
            flat.velocities[i] = VelocityFromMove(flat.positions[i], flat.last[i], kDeltaTime);
            flat.last[i] = flat.positions[i];
            flat.orientations[i] = UnitOrZero(QuaternionToEuler(flat.rotations[i]));
            const Vector3f toListener = listener - flat.positions[i];
            const float distance = Magnitude(toListener);
            // Full volume within one unit, then the inverse of the distance: 0.5 at 2 units, about
            // 0.015 at 65. The inner max keeps a source on top of the listener from dividing by
            // zero.
            const float rolloff = std::min(1.0f, 1.0f / std::max(distance, 0.000001f));
            // The curves are keyed from 0 to 1, so 65 units read them at 0.65.
            const float normalized = std::clamp(distance / kMaxDistance, 0.0f, 1.0f);
            const float level = flat.curves[i].panLevel.Evaluate(normalized);
            flat.panLevels[i] = level;
            flat.spreads[i] = flat.curves[i].spread.Evaluate(normalized) * kAudioFullCircle;
            flat.rooms[i] = ReverbRoomLevel(flat.curves[i].reverb.Evaluate(normalized));
            const Vector3f line = UnitOrZero(toListener);
            const float axis = Dot(UnitOrZero(flat.orientations[i]), line);
            // The clamp keeps rounding from pushing the dot product outside the range of acos,
            // which would give NaN.
            const float coneAngle = 2.0f * std::acos(std::clamp(axis, -1.0f, 1.0f)) * kDegreesPerRadian;
            // With kConeOutsideVolume at 1 both branches give 1, so the cone costs its computation
            // but does not change the gain.
            const float cone = coneAngle <= kAudioFullCircle ? 1.0f : kConeOutsideVolume;
            // Blends between an unplaced sound and a placed one. A level of 0 gives gain 1
            // whatever the distance; a level of 0.5 with a rolloff of 0.5 gives 1 + 0.5 * (0.5 -
            // 1) = 0.75.
            flat.gains[i] = 1.0f + level * (rolloff * cone - 1.0f);
            // The line points from source to listener, so its x is negated to get the side the
            // source is on. A source straight along +x with a spread value of 0.5 gives 1 * (1 -
            // 0.5) = 0.5; a full-circle spread gives 0, the centre.
            const float side = -line.x * (1.0f - flat.spreads[i] / kAudioFullCircle);
            flat.pans[i] = level * side;
            // The dot product is the speed towards the listener: approaching at 34 gives 340 /
            // 306, about 1.11. The max keeps the divisor positive at or above the speed of sound.
            const float doppler = kSpeedOfSound / std::max(kSpeedOfSound - Dot(flat.velocities[i], line), 0.00001f);
            flat.dopplers[i] = 1.0f + level * (std::clamp(doppler, 0.1f, 10.0f) - 1.0f);
        }
        // Handing over the result arrays and clobbering memory makes the compiler treat the stores
        // as used, so it cannot drop the loop.
        benchmark::DoNotOptimize(flat.gains.data());
        benchmark::DoNotOptimize(flat.pans.data());
        benchmark::DoNotOptimize(flat.dopplers.data());
        benchmark::DoNotOptimize(flat.rooms.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSources);
}

void BM_DistancesFloor(benchmark::State& state)
{
    std::vector<Vector3f> positions(kSources);
    std::vector<float> distances(kSources);
    const Vector3f listener(0.0f, 0.0f, 0.0f);
    int frame = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ++frame;
        for (int i = 0; i < kSources; ++i)
            positions[static_cast<size_t>(i)] = PositionOf(i, frame);
        state.ResumeTiming();
        // Only the subtraction and the length are timed, the least that any distance-based update
        // must do.
        for (size_t i = 0; i < kSources; ++i)
            distances[i] = Magnitude(positions[i] - listener);
        benchmark::DoNotOptimize(distances.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSources);
}

BENCHMARK(BM_SourcesUpdate3D);
BENCHMARK(BM_FlatArraysLoop);
BENCHMARK(BM_DistancesFloor);

void PrintRatios(const RatioReporter& reporter)
{
    const double ours = reporter.Time(kOurs);
    const double peer = reporter.Time(kPeer);
    const double floor = reporter.Time(kFloor);
    // Prints nothing unless all three times are positive. The update's ratio to the floor is the
    // product of the two printed ratios.
    if (ours > 0 && peer > 0 && floor > 0)
        std::printf("256 sources' 3D update %.0f ns, flat-array loop %.0f ns, distances floor %.0f ns: "
                    "update/loop %.2f, loop/floor %.2f\n",
                    ours, peer, floor, ours / peer, peer / floor);
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
