// An Animator's evaluated values written through its scene bindings: 600
// float properties on 30 components and 400 transform values (the local
// position and rotation of 200 transforms) per run, through ApplyFloatValues
// and ApplyTransformValues, beside a plain loop writing the same values into
// flat arrays of the same fields (rotations normalised alike), with a floor
// that copies the value arrays with memcpy. After the table, prints the
// apply's time as a ratio of the loop's and the floor's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorSceneValues.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
constexpr int kComponentCount = 30;
constexpr int kFieldsPerComponent = 20;
// 30 components of 20 fields make 600 floats, the size of the flat rows' float buffers.
constexpr int kFloatCount = kComponentCount * kFieldsPerComponent;
constexpr int kTransformCount = 200;
const char* const kOurs = "BM_ApplyAnimatorValues";
const char* const kPeer = "BM_FlatArrayWrites";
const char* const kFloor = "BM_MemcpyValueArrays";

// Transfer exposes the weights under these names, and AnimatedScene hashes the same strings into
// the bindings' attributes. Both have to use one list, or a binding would not find its field.
const char* const kFieldNames[kFieldsPerComponent] = {
    "m_F0",  "m_F1",  "m_F2",  "m_F3",  "m_F4",  "m_F5",  "m_F6",  "m_F7",  "m_F8",  "m_F9",
    "m_F10", "m_F11", "m_F12", "m_F13", "m_F14", "m_F15", "m_F16", "m_F17", "m_F18", "m_F19",
};
}  // namespace

// A component of twenty animated floats.
class PoseWeights : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(PoseWeights, Moxel::Component, 283, false)
public:
    PoseWeights(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    // Visits the base class's data first, then each weight under its own name, which is how a
    // single array appears as twenty separate properties.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        for (int i = 0; i < kFieldsPerComponent; ++i)
            transfer.Transfer(m_Weights[i], kFieldNames[i]);
    }
    float m_Weights[kFieldsPerComponent] = {};
};

IMPLEMENT_OBJECT_TRANSFERS(PoseWeights)

namespace
{
using namespace kinetra;

// Gives both the object's name and the text hashed as its binding path. The bones sit directly
// under the root, so the path is the bare name with no parent part.
std::string ChildName(int child) { return "Bone" + std::to_string(child); }

// Holds everything the bound animator data depends on. The set, the binding and the value arrays
// come from the allocator and the clip constants from the arena, so these have to stay alive as
// long as the rows run; the scene is allocated once and not freed.
struct Scene
{
    memory::ChainedAllocator arena{1 << 16};
    memory::KinetraAllocator allocator{kMemAnimationId};
    AnimationClipBindingConstant bindings;
    Transform* root = nullptr;
    ClipBindingSet* set = nullptr;
    AnimatorSceneBinding* binding = nullptr;
    // Two evaluations, alternated so that every run changes every value.
    ValueArray* values[2] = {};
};

// The first caller builds the scene and the other rows reuse it. The rows call it ahead of their
// timed loops, so building is not measured.
Scene& AnimatedScene()
{
    static Scene* scene = [] {
        ExecuteStaticInitializations();
        RegisterAllClasses();
        // This class is registered by hand after the program's own list and before
        // RunClassRegistration, so that it goes through registration and the callbacks together
        // with the others.
        RegisterClassInfoOf<PoseWeights>();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        Object::RunPostInitializeCallbacks();
        CreatePropertyBindingCache();
        auto* made = new Scene();
        Moxel::GameObject& root = CreateGameObject("Root", "Transform", nullptr);
        made->root = root.QueryTransform();
        for (int child = 0; child < kTransformCount; ++child)
        {
            Moxel::GameObject& bone = CreateGameObject(ChildName(child).c_str(), "Transform", nullptr);
            SetParent(*bone.QueryTransform(), made->root, false);
            const uint32_t path = ComputeBindingHash(ChildName(child));
            // The first 30 bones also carry a component with 20 bound floats, while all 200 get a
            // position and a rotation. That makes 600 + 400 = 1000 bindings in the list.
            if (child < kComponentCount)
            {
                AddComponent(bone, PoseWeights::kClassID, nullptr);
                for (int field = 0; field < kFieldsPerComponent; ++field)
                {
                    GenericBinding binding;
                    binding.path = path;
                    // The attribute is the hash of the field name, just as the path is the hash of
                    // the bone name; the binding itself stores no text.
                    binding.attribute = ComputeBindingHash(kFieldNames[field]);
                    binding.classID = PoseWeights::kClassID;
                    made->bindings.genericBindings.push_back(binding);
                }
            }
            for (uint32_t attribute : {uint32_t(kTransformBindingPosition), uint32_t(kTransformBindingRotation)})
            {
                GenericBinding binding;
                binding.path = path;
                binding.attribute = attribute;
                binding.classID = AnimationBindingClass::kTransform;
                made->bindings.genericBindings.push_back(binding);
            }
        }
        auto* constant = NewInArena<ClipMuscleConstant>(made->arena);
        auto* clip = NewInArena<Clip>(made->arena);
        // One curve for each float and seven for each transform, three for position and four for
        // rotation: 600 + 200 * 7 = 2000. The count has to follow the bindings listed above.
        clip->m_StreamedClip.curveCount = kFloatCount + kTransformCount * 7;
        constant->m_Clip = clip;
        auto* controller = NewInArena<ControllerConstant>(made->arena);
        // The source refers to the bindings by address, so the list is filled completely before
        // the set is created from it.
        made->set = CreateClipBindingSet(
            controller, std::vector<ClipBindingSource>{ClipBindingSource{constant, &made->bindings, "Pose"}},
            made->allocator);
        // Ties the set to the objects under the root. The value arrays below take their layout
        // from this result, so they cannot be made earlier.
        made->binding =
            BindAnimatorScene(*made->set, *made->root, AvatarConstant(), *controller, false, made->allocator);
        for (int v = 0; v < 2; ++v)
        {
            // Laid out from the binding's own value set, so the array has a slot for each value
            // that the apply calls will look up.
            ValueArray* values = MakeValueArray(*made->binding->valueSet->values, made->allocator);
            // The two arrays differ by 1 in each float: entry 250 is about 0.25 in the first and
            // 1.25 in the second.
            for (uint32_t i = 0; i < values->m_FloatValues.size(); ++i)
                values->m_FloatValues[i] = 0.001f * float(i) + float(v);
            // The arrays differ in y only, which is enough to change each position from run to
            // run. The fourth component is padding that the flat loop drops.
            for (uint32_t i = 0; i < values->m_PositionValues.size(); ++i)
                values->m_PositionValues[i] = {float(i), float(v), 0.5f, 0.0f};
            // These are deliberately not unit length: the squares add up to 0.94 in the first
            // array and 0.95 in the second, so normalising has real work to do.
            for (uint32_t i = 0; i < values->m_QuaternionValues.size(); ++i)
                values->m_QuaternionValues[i] = {0.1f * float(v), 0.2f, 0.3f, 0.9f};
            made->values[v] = values;
        }
        return made;
    }();
    return *scene;
}

void BM_ApplyAnimatorValues(benchmark::State& state)
{
    Scene& scene = AnimatedScene();
    size_t run = 0;
    for (auto _ : state)
    {
        // The low bit of the counter alternates between arrays 0 and 1, starting with 0; the other
        // two rows pick their input the same way.
        const ValueArray& values = *scene.values[run++ & 1];
        ApplyFloatValues(*scene.binding, values);
        ApplyTransformValues(*scene.binding, values, *scene.root);
        benchmark::ClobberMemory();
    }
    // Shows how much was really bound. Fewer than 600 floats would mean this row did less work
    // than the flat loop it is compared with.
    state.counters["floats"] = double(scene.binding->floatCount);
    state.counters["transforms"] = double(scene.binding->transformCount);
}

// The same fields as flat arrays: the components' floats, then each
// transform's position and rotation.
void BM_FlatArrayWrites(benchmark::State& state)
{
    Scene& scene = AnimatedScene();
    // The buffers are sized from the constants while the loops below run to the value arrays'
    // sizes, so the binding must not yield more than 600 floats, 200 positions and 200 rotations.
    std::vector<float> fields(kFloatCount);
    std::vector<Vector3f> positions(kTransformCount);
    std::vector<Quaternionf> rotations(kTransformCount);
    size_t run = 0;
    for (auto _ : state)
    {
        const ValueArray& values = *scene.values[run++ & 1];
        for (uint32_t i = 0; i < values.m_FloatValues.size(); ++i)
            fields[i] = values.m_FloatValues[i];
        for (uint32_t i = 0; i < values.m_PositionValues.size(); ++i)
        {
            const math::float4& p = values.m_PositionValues[i];
            positions[i] = Vector3f(p.x, p.y, p.z);
        }
        // Normalising here matches the work done on the transform path, so the ratio does not
        // count it as overhead of the bindings.
        for (uint32_t i = 0; i < values.m_QuaternionValues.size(); ++i)
            rotations[i] = NormalizeAnimatedRotation(values.m_QuaternionValues[i]);
        benchmark::DoNotOptimize(fields.data());
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(rotations.data());
        benchmark::ClobberMemory();
    }
}

// The lowest cost of moving the data at all: the same values are copied in bulk, with no
// conversion to three components and no normalising.
void BM_MemcpyValueArrays(benchmark::State& state)
{
    Scene& scene = AnimatedScene();
    std::vector<float> floats(kFloatCount);
    // Room for 400 four-component values, the positions first and the rotations after them.
    std::vector<math::float4> transforms(size_t(kTransformCount) * 2);
    size_t run = 0;
    for (auto _ : state)
    {
        const ValueArray& values = *scene.values[run++ & 1];
        std::memcpy(floats.data(), values.m_FloatValues.begin(), values.m_FloatValues.size() * sizeof(float));
        std::memcpy(transforms.data(), values.m_PositionValues.begin(),
                    values.m_PositionValues.size() * sizeof(math::float4));
        // Starts right behind the positions, at element 200, so the second copy does not overwrite
        // the first.
        std::memcpy(transforms.data() + values.m_PositionValues.size(), values.m_QuaternionValues.begin(),
                    values.m_QuaternionValues.size() * sizeof(math::float4));
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(transforms.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ApplyAnimatorValues);
BENCHMARK(BM_FlatArrayWrites);
BENCHMARK(BM_MemcpyValueArrays);

// Prints nothing unless all three times are above zero, which also keeps both divisions defined.
void PrintRatios(const RatioReporter& reporter)
{
    const double ours = reporter.Time(kOurs);
    const double peer = reporter.Time(kPeer);
    const double floor = reporter.Time(kFloor);
    if (ours > 0 && peer > 0 && floor > 0)
        std::printf("%s / flat writes: %.2f; / memcpy floor: %.2f\n", kOurs, ours / peer, ours / floor);
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
