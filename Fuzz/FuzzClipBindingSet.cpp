// Fuzz target: a controller's binding set built over clips read from stored
// files. Seeds are clips with a constant of streamed, dense and constant
// curves and bindings of every kind (transforms, floats, an Animator
// parameter, references), in both byte orders; the selector picks the seed
// and the rest is laid over it, so bindings, curve counts and constant
// values all come from the input. The read clip enters the list twice with
// a missing one between; the set keeps its promises: animated transforms
// within the transforms, constant values only for constant ones, and every
// curve map entry inside its clip's curves.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipBindingSet.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Animation/StoredClipLayout.h"

namespace
{
// Builds a controller's binding set from a damaged clip and checks the set's counts and curve
// indexes. FuzzSetUp makes one controller and two stored clip files, kept behind globals that are
// assigned nowhere else, so it has to run before the first input. FuzzOneInput copies one of the
// files, lays the input over the copy and reads it into a new clip. CheckSet then wakes that clip,
// builds the set against the shared controller, tests it and destroys it.
constexpr int kClipBindingSetFileVersion = 15;

std::vector<DynamicArray<uint8_t>>* g_ClipBindingSetSeeds = nullptr;
// Owns the memory of g_Controller, its layers, masks and parameter array, so it has to last as
// long as inputs are run.
kinetra::memory::ChainedAllocator* g_ControllerArena = nullptr;
kinetra::ControllerConstant* g_Controller = nullptr;

// The object written is a StoredClip, but it goes in under AnimationClip's class ID, so its layout
// has to match what AnimationClip reads.
DynamicArray<uint8_t> ClipBindingSetStoredFile(StoredClip& clip, bool bigEndian)
{
    SerializedFileWriter writer(kClipBindingSetFileVersion, bigEndian);
    writer.AddObject(clip, static_cast<uint16_t>(AnimationClip::kClassID));
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}

GenericBinding Binding(uint16_t classID, uint32_t path, uint32_t attribute, bool isPPtr = false)
{
    GenericBinding binding;
    binding.classID = classID;
    binding.path = path;
    binding.attribute = attribute;
    binding.isPPtrCurve = isPPtr;
    return binding;
}

// Two layers, the second masked to one path, and one parameter.
kinetra::ControllerConstant* MakeController(kinetra::memory::ChainedAllocator& arena)
{
    auto* controller = NewInArena<kinetra::ControllerConstant>(arena);
    controller->m_LayerArray.Resize(arena, 2);
    for (uint32_t layer = 0; layer < 2; ++layer)
    {
        auto* constant = NewInArena<kinetra::LayerConstant>(arena);
        auto* mask = NewInArena<kinetra::SkeletonMask>(arena);
        // Layer 0 keeps an empty mask. Layer 1 lists "Arm", a path the seed clip animates, and
        // leaves out "Leg", which the clip animates too.
        if (layer == 1)
        {
            mask->m_Data.Resize(arena, 1);
            mask->m_Data[0] = {ComputeBindingHash("Arm"), 1.0f};
        }
        constant->m_SkeletonMask = mask;
        controller->m_LayerArray[layer] = constant;
    }
    kinetra::ValueArrayConstant* parameters = kinetra::MakeValueArrayConstant(kinetra::kFloatValueType, 1, arena);
    // The same number as the attribute of the seed's Animator binding, so the unaltered clip
    // drives this parameter.
    parameters->m_ValueArray[0].m_ID = 300;
    controller->m_Values = parameters;
    return controller;
}

void CheckSet(AnimationClip& clip)
{
    // Runs before the constant is fetched, so the set is built from the clip as loading leaves it.
    clip.AwakeFromLoad(0);
    const kinetra::ClipMuscleConstant* constant = clip.GetRuntimeClipConstant();
    // Holds pointers into the clip, which therefore has to outlive the source and its copies in
    // the list.
    const ClipBindingSource source{constant, &clip.GetBindingConstant(), clip.GetName()};
    kinetra::memory::KinetraAllocator allocator(kMemAnimationId);
    ClipBindingSet* set = CreateClipBindingSet(
        g_Controller, std::vector<ClipBindingSource>{source, ClipBindingSource(), source}, allocator);
    FuzzCheck(set != nullptr);
    FuzzCheck(set->animatedTransformCount <= set->transformBindingCount);
    // A transform binding has at most four values, as a rotation does: with 4 bindings of which 1
    // is animated, up to 12 constant values pass. The check above comes first so that the
    // subtraction cannot drop below zero.
    FuzzCheck(set->constantValueCount <= 4 * (set->transformBindingCount - set->animatedTransformCount));
    const kinetra::ControllerClipBindings& bindings = *set->clipBindings;
    for (uint32_t i = 0; i < bindings.clipCount; ++i)
    {
        const kinetra::ClipCurveMap& map = bindings.clips[i];
        // The empty source in the middle of the list has no constant, so there are no curves to
        // measure its map against.
        if (map.clipConstant == nullptr || map.clipConstant->m_Clip.IsNull())
            continue;
        const kinetra::Clip& curves = *map.clipConstant->m_Clip;
        // For the unaltered seed this is 3 + 5 + 7 = 15, so an entry may be -1, meaning no curve,
        // or 0 to 14.
        const uint32_t total =
            curves.m_StreamedClip.curveCount + curves.m_DenseClip.m_CurveCount + curves.m_ConstantClip.data.size();
        for (uint32_t slot = 0; slot < kinetra::kValueArraySlotCount; ++slot)
            for (uint32_t value = 0; value < map.curveIndexCount[slot]; ++value)
                FuzzCheck(map.curveIndex[slot][value] == -1 ||
                          (map.curveIndex[slot][value] >= 0 && uint32_t(map.curveIndex[slot][value]) < total));
    }
    // Takes the allocator the set was created with.
    DestroyClipBindingSet(set, allocator);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<AnimationClip>();
    StartObjectModel();
    g_ClipBindingSetSeeds = new std::vector<DynamicArray<uint8_t>>();
    g_ControllerArena = new kinetra::memory::ChainedAllocator(4096);
    g_Controller = MakeController(*g_ControllerArena);

    // Needed only until the seeds are written, since they are plain bytes. It is declared before
    // the stored clip, which points into it, and so is destroyed after it.
    kinetra::memory::ChainedAllocator arena(4096);
    StoredClip stored;
    stored.name = "Wave";
    stored.legacy = false;
    stored.muscleClipSize = 4096;
    stored.constant.m_StopTime = 1.0f;
    kinetra::Clip* block = NewInArena<kinetra::Clip>(arena);
    stored.constant.m_Clip = block;
    block->m_StreamedClip.curveCount = 3;
    block->m_StreamedClip.data.Resize(arena, 3);
    block->m_DenseClip.m_CurveCount = 5;
    block->m_DenseClip.m_FrameCount = 2;
    // One sample per curve and frame: 5 curves over 2 frames make 10.
    block->m_DenseClip.m_SampleArray.Resize(arena, 10);
    block->m_ConstantClip.data.Resize(arena, 7);
    for (uint32_t i = 0; i < 7; ++i)
        block->m_ConstantClip.data[i] = 0.25f * float(i);
    const uint32_t arm = ComputeBindingHash("Arm");
    const uint32_t leg = ComputeBindingHash("Leg");
    // Four of the seven bindings are transforms, a position and a rotation for each path, with
    // other kinds placed between them.
    for (const GenericBinding& binding : {Binding(AnimationBindingClass::kTransform, arm, kTransformBindingPosition),
                                          Binding(AnimationBindingClass::kTransform, leg, kTransformBindingRotation),
                                          Binding(AnimationBindingClass::kAnimator, 0, 300), Binding(25, arm, 1234),
                                          Binding(AnimationBindingClass::kTransform, leg, kTransformBindingPosition),
                                          Binding(AnimationBindingClass::kTransform, arm, kTransformBindingRotation),
                                          Binding(AnimationBindingClass::kMonoBehaviour, arm, 99, true)})
        stored.bindings.genericBindings.push_back(binding);
    for (bool bigEndian : {false, true})
        g_ClipBindingSetSeeds->push_back(ClipBindingSetStoredFile(stored, bigEndian));
}

void FuzzOneInput(const FuzzInput& input)
{
    // A copy, so that one input's changes do not reach the next. Seed 0 is little-endian and seed
    // 1 big-endian; selector 5 gives 5 % 2 = 1.
    DynamicArray<uint8_t> bytes = (*g_ClipBindingSetSeeds)[input.selector % g_ClipBindingSetSeeds->size()];
    XorInputInto(bytes, input);
    // Made anew for each input, so nothing read from an earlier one remains in it.
    AnimationClip clip(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(bytes, clip, [&clip] { CheckSet(clip); });
}
