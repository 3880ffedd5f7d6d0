// One sample of a legacy Animation component whose two playing states
// drive 120 bound curves (the position, rotation and scale of 40
// transforms), beside a plain loop that evaluates the same keys from flat
// arrays (binary search for the segment, Hermite, the two weights, the
// rotation normalised) into flat outputs, with a floor that evaluates the
// precomputed cubics of known segments without search or blend. After the
// table, prints the sample's time as a ratio of the loop's and the floor's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Tests/Runtime/Animation/StoredClipLayout.h"

namespace
{
// Every row here is sized by these numbers: 40 transforms with 3 curves each make 120 curves, over
// two clips 240 flat records, and 40 * 10 = 400 output floats. kKeyCount must stay at least 2,
// since KeyTime divides by kKeyCount - 1.
constexpr int kTransformCount = 40;
constexpr int kKeyCount = 8;
constexpr float kClipLength = 2.0f;
// The weights add up to 1, so BM_FlatArrayLoop can sum weighted positions and scales without
// dividing by the total. A pair with another sum would need that division there.
constexpr float kWeights[2] = {0.7f, 0.3f};
// These strings must equal the function names given to BENCHMARK, because PrintRatios looks the
// times up by them.
const char* const kOurs = "BM_AnimationSample";
const char* const kPeer = "BM_FlatArrayLoop";
const char* const kFloor = "BM_KnownCubicFloor";

// The value of key k of a curve: a smooth wave per curve and per clip.
float KeyValue(int curve, int clip, int key, int component)
{
    // The result depends on the arguments alone, so MakeClip and Flat can build the same keys
    // separately.
    return std::sin(0.37f * float(curve) + 0.9f * float(key) + 0.5f * float(clip) + 1.3f * float(component));
}

// Keys are evenly spaced, 2 / 7 = 0.286 s apart; key 0 falls on 0 and key 7 on the clip's end.
float KeyTime(int key) { return kClipLength * float(key) / float(kKeyCount - 1); }

// Slopes of a Catmull-Rom-like curve through the values.
template <class Value, class MakeValue> std::vector<KeyframeTpl<Value>> Keys(MakeValue value)
{
    std::vector<KeyframeTpl<Value>> keys;
    for (int k = 0; k < kKeyCount; ++k)
    {
        KeyframeTpl<Value> key(KeyTime(k), value(k));
        // The neighbours are clamped to the curve, so an end key takes a one-sided slope. Key 3
        // divides the change from key 2 to key 4 by 4/7 s, while key 0 divides the change to key 1
        // by 2/7 s. The two indices never coincide, so the divisor is not zero.
        const int before = std::max(k - 1, 0);
        const int after = std::min(k + 1, kKeyCount - 1);
        const Value slope = (value(after) - value(before)) * (1.0f / (KeyTime(after) - KeyTime(before)));
        key.inSlope = slope;
        key.outSlope = slope;
        keys.push_back(key);
    }
    return keys;
}

Vector3f VectorAt(int curve, int clip, int key)
{
    return Vector3f(KeyValue(curve, clip, key, 0), KeyValue(curve, clip, key, 1), KeyValue(curve, clip, key, 2));
}

Quaternionf RotationAt(int curve, int clip, int key)
{
    // The quaternions are left at their own length. With w between 1 and 3 that length is at least
    // 1, so no key comes near zero.
    return Quaternionf(KeyValue(curve, clip, key, 0), KeyValue(curve, clip, key, 1), KeyValue(curve, clip, key, 2),
                       2.0f + KeyValue(curve, clip, key, 3));
}

// The same string names a child object in SampledAnimation and the path of its curves in MakeClip,
// which is how a curve finds its transform.
std::string BonePath(int bone) { return "Bone" + std::to_string(bone); }

AnimationClip* MakeClip(int clip)
{
    // The clip is filled as a stored layout, written to bytes and read back into a real
    // AnimationClip, so its curves arrive by the serialized route.
    StoredClip stored;
    stored.name = "Clip" + std::to_string(clip);
    stored.wrapMode = kWrapModeLoop;
    for (int bone = 0; bone < kTransformCount; ++bone)
    {
        QuaternionCurve rotation;
        rotation.path = BonePath(bone);
        auto rotationKeys = Keys<Quaternionf>([&](int k) { return RotationAt(bone, clip, k); });
        rotation.curve.Assign(rotationKeys.data(), rotationKeys.data() + rotationKeys.size());
        stored.rotationCurves.push_back(rotation);
        for (auto* list : {&stored.positionCurves, &stored.scaleCurves})
        {
            Vector3Curve track;
            track.path = BonePath(bone);
            // Shifting scale curves by 100 gives them other values than the position curves, as
            // bones only reach 39. Flat uses the same shift and must change with it.
            const int offset = list == &stored.positionCurves ? 0 : 100;
            auto keys = Keys<Vector3f>([&](int k) { return VectorAt(bone + offset, clip, k); });
            track.curve.Assign(keys.data(), keys.data() + keys.size());
            list->push_back(track);
        }
    }
    // The bytes outlive the inner block, which completes and destroys the writer before the reader
    // opens them.
    DynamicArray<uint8_t> bytes;
    {
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer(0);
        transfer.GetCachedWriter().InitWrite(writer);
        transfer.Transfer(stored, "Base");
        transfer.GetCachedWriter().CompleteWriting();
    }
    AnimationClip* made = ProduceObject<AnimationClip>();
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(0, kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    made->VirtualTransferRead(transfer);
    transfer.GetCachedReader().End();
    // Called after the read has ended, so it works on the filled fields.
    made->AwakeFromLoad(0);
    return made;
}

Animation& SampledAnimation()
{
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count. The static keeps startup and scene building to a single run, and later
    // calls get the same component.
    static Animation* animation = [] {
        // Classes are registered and their callbacks run before the first object is made;
        // everything below depends on that order.
        ExecuteStaticInitializations();
        RegisterAllClasses();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        Object::RunPostInitializeCallbacks();
        InitializeAnimationClass();
        Moxel::GameObject& root = CreateGameObject("Root", "Transform", nullptr);
        for (int bone = 0; bone < kTransformCount; ++bone)
        {
            Moxel::GameObject& child = CreateGameObject(BonePath(bone).c_str(), "Transform", nullptr);
            // Bones hang directly under the root that carries the Animation, so a path is just the
            // child's name, such as "Bone7".
            SetParent(*child.QueryTransform(), root.QueryTransform(), false);
        }
        auto* made = static_cast<Animation*>(AddComponent(root, Animation::kClassID, nullptr));
        made->SetClips(
            {PPtr<AnimationClip>(MakeClip(0)->GetInstanceID()), PPtr<AnimationClip>(MakeClip(1)->GetInstanceID())});
        for (int state = 0; state < 2; ++state)
        {
            AnimationState& playing = made->GetStateAtIndex(state);
            playing.SetEnabled(true);
            // State i takes kWeights[i], and the flat loop gives clip i the same weight, so both
            // sides blend in the same proportions.
            playing.SetWeightImmediate(false, kWeights[state]);
        }
        // One sample before any timing keeps whatever Sample does only the first time out of the
        // measured loop.
        made->Sample();
        return made;
    }();
    return *animation;
}

// The sample times: stepped through the clip, one a run.
float TimeOfRun(size_t run) { return std::fmod(0.0137f * float(run), kClipLength); }

void BM_AnimationSample(benchmark::State& state)
{
    Animation& animation = SampledAnimation();
    size_t run = 0;
    for (auto _ : state)
    {
        // Run 145 samples at 1.9865 s and run 146 wraps from 2.0002 to 0.0002, so about 146 runs
        // pass through all seven segments.
        const float time = TimeOfRun(run++);
        // Both states get the same time because the flat loop evaluates both clips at one time.
        animation.GetStateAtIndex(0).SetTime(time);
        animation.GetStateAtIndex(1).SetTime(time);
        animation.Sample();
        benchmark::ClobberMemory();
    }
    // Shown beside the time so that a reader can check that the curves were bound: 40 * 3 = 120
    // are expected.
    state.counters["curves"] = double(animation.GetBoundCurves().size());
}

// Flat arrays: per curve and clip, the key times and, per component, values
// and slopes.
struct FlatCurves
{
    // [curve][clip] -> keys of up to four components.
    struct Curve
    {
        float times[kKeyCount];
        float values[kKeyCount][4];
        float inSlopes[kKeyCount][4];
        float outSlopes[kKeyCount][4];
    };
    std::vector<Curve> curves;  // index: (bone * 3 + kind) * 2 + clip
};

const FlatCurves& Flat()
{
    static const FlatCurves flat = [] {
        FlatCurves made;
        // The push order defines the index: bone outermost, then kind (0 rotation, 1 position, 2
        // scale), then clip. Bone 2's position in clip 1 is record (2 * 3 + 1) * 2 + 1 = 15.
        // Reordering these loops would hand BM_FlatArrayLoop the wrong curves.
        for (int bone = 0; bone < kTransformCount; ++bone)
            for (int kind = 0; kind < 3; ++kind)
                for (int clip = 0; clip < 2; ++clip)
                {
                    FlatCurves::Curve curve{};
                    const int components = kind == 0 ? 4 : 3;
                    for (int c = 0; c < components; ++c)
                    {
                        auto value = [&](int k) {
                            if (kind == 0)
                            {
                                const Quaternionf q = RotationAt(bone, clip, k);
                                // Component c is reached by stepping from x, which relies on the
                                // members lying one after another as floats.
                                return (&q.x)[c];
                            }
                            const Vector3f v = VectorAt(bone + (kind == 1 ? 0 : 100), clip, k);
                            return (&v.x)[c];
                        };
                        // Slopes are linear in the values, so building keys per component gives
                        // the numbers that the vector and quaternion keys hold.
                        auto keys = Keys<float>(value);
                        for (int k = 0; k < kKeyCount; ++k)
                        {
                            curve.times[k] = keys[size_t(k)].time;
                            curve.values[k][c] = keys[size_t(k)].value;
                            curve.inSlopes[k][c] = keys[size_t(k)].inSlope;
                            curve.outSlopes[k][c] = keys[size_t(k)].outSlope;
                        }
                    }
                    made.curves.push_back(curve);
                }
        return made;
    }();
    return flat;
}

void EvaluateFlat(const FlatCurves::Curve& curve, float time, int components, float* out)
{
    // Finds the first key later than the time, so a time exactly on a key belongs to the segment
    // starting there. At 0.5 s that is key 2 (0.571), giving lhs 1 and t = (0.5 - 0.286) / 0.286 =
    // 0.75. The clamp to 1..7 keeps both ends valid for times outside the keys.
    const float* found = std::upper_bound(curve.times, curve.times + kKeyCount, time);
    const int rhs = std::clamp(int(found - curve.times), 1, kKeyCount - 1);
    const int lhs = rhs - 1;
    const float span = curve.times[rhs] - curve.times[lhs];
    const float t = std::clamp((time - curve.times[lhs]) / span, 0.0f, 1.0f);
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Hermite weights of the two values and two slopes. At t = 0.75, h00 is 0.156 and h01 is
    // 0.844, which add up to 1. The slopes are per second while t runs from 0 to 1, hence the
    // factor span on their terms.
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    for (int c = 0; c < components; ++c)
        out[c] = h00 * curve.values[lhs][c] + h10 * span * curve.outSlopes[lhs][c] + h01 * curve.values[rhs][c] +
                 h11 * span * curve.inSlopes[rhs][c];
}

void BM_FlatArrayLoop(benchmark::State& state)
{
    const FlatCurves& flat = Flat();
    std::vector<float> outputs(size_t(kTransformCount) * 10);
    size_t run = 0;
    for (auto _ : state)
    {
        const float time = TimeOfRun(run++);
        for (int bone = 0; bone < kTransformCount; ++bone)
        {
            float* out = outputs.data() + size_t(bone) * 10;
            for (int kind = 0; kind < 3; ++kind)
            {
                const int components = kind == 0 ? 4 : 3;
                float sum[4] = {0, 0, 0, 0};
                for (int clip = 0; clip < 2; ++clip)
                {
                    float sample[4];
                    EvaluateFlat(flat.curves[size_t((bone * 3 + kind) * 2 + clip)], time, components, sample);
                    // A quaternion and its negation are the same rotation, so a sample pointing
                    // away from the sum is flipped; otherwise the two would partly cancel. For the
                    // first clip the sum is still zero, the dot product is not negative and the
                    // sign stays 1.
                    float sign = 1.0f;
                    if (kind == 0 &&
                        sum[0] * sample[0] + sum[1] * sample[1] + sum[2] * sample[2] + sum[3] * sample[3] < 0)
                        sign = -1.0f;
                    for (int c = 0; c < components; ++c)
                        sum[c] += sign * sample[c] * kWeights[clip];
                }
                if (kind == 0)
                {
                    const float length =
                        std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2] + sum[3] * sum[3]);
                    for (float& value : sum)
                        value /= length;
                }
                // Each transform's ten floats hold rotation at 0, position at 4 and scale at 7.
                std::copy(sum, sum + components, out + (kind == 0 ? 0 : (kind == 1 ? 4 : 7)));
            }
        }
        benchmark::DoNotOptimize(outputs.data());
        benchmark::ClobberMemory();
    }
}

// The cubic of each curve's segment, known in advance.
void BM_KnownCubicFloor(benchmark::State& state)
{
    struct Cubic
    {
        float start;
        float coefficients[4][4];
    };
    // The elements are value-initialised, so every start is 0 and dt equals the time.
    std::vector<Cubic> cubics(size_t(kTransformCount) * 3);
    // The coefficients are filler numbers, not taken from the clips. This row's outputs therefore
    // differ from the others', and only its time is meant to be compared.
    for (size_t i = 0; i < cubics.size(); ++i)
        for (int c = 0; c < 4; ++c)
            for (int p = 0; p < 4; ++p)
                cubics[i].coefficients[c][p] = 0.01f * float(i + size_t(c) + size_t(p));
    std::vector<float> outputs(size_t(kTransformCount) * 10);
    size_t run = 0;
    for (auto _ : state)
    {
        const float time = TimeOfRun(run++);
        for (size_t i = 0; i < cubics.size(); ++i)
        {
            const Cubic& cubic = cubics[i];
            const float dt = time - cubic.start;
            const int components = i % 3 == 0 ? 4 : 3;
            // Cubic 7 is bone 2, kind 1, and writes from float 2 * 10 + 4 = 24, the same layout as
            // in BM_FlatArrayLoop.
            float* out = outputs.data() + i / 3 * 10 + (i % 3 == 0 ? 0 : (i % 3 == 1 ? 4 : 7));
            for (int c = 0; c < components; ++c)
            {
                const float* k = cubic.coefficients[c];
                // Horner's form evaluates the cubic with three multiplications and three
                // additions; k[0] is the constant term.
                out[c] = k[0] + (k[1] + (k[2] + k[3] * dt) * dt) * dt;
            }
        }
        benchmark::DoNotOptimize(outputs.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_AnimationSample);
BENCHMARK(BM_FlatArrayLoop);
BENCHMARK(BM_KnownCubicFloor);

void PrintRatios(const RatioReporter& reporter)
{
    const double ours = reporter.Time(kOurs);
    const double peer = reporter.Time(kPeer);
    const double floor = reporter.Time(kFloor);
    // The line is printed only when all three times are positive, which also keeps the divisions
    // away from zero.
    if (ours > 0 && peer > 0 && floor > 0)
        std::printf("%s / flat loop: %.2f; / known cubic floor: %.2f\n", kOurs, ours / peer, ours / floor);
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
