// Fuzz target: the animation clip read from a stored file. Seeds are files
// the tools' writer makes of clips the builder's way (curves of every kind
// with events), of a compressed clip, of a clip with a filled constant and
// of a clip of class version 4; each as the clip's own layout in both byte
// orders (the plain and swapped reads) and as its stored layout with that
// tree (the converting read). The selector picks the seed and the rest is
// laid over it. Whatever was read, the loaded clip keeps its promises: a
// constant only with a size, keys and events in rising finite time.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/BuiltinNames.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Animation/StoredClipLayout.h"

namespace
{
constexpr int kAnimationClipFileVersion = 15;

std::vector<DynamicArray<uint8_t>>* g_AnimationClipSeeds = nullptr;

template <class T>
DynamicArray<uint8_t> AnimationClipStoredFile(T& value, bool bigEndian)
{
    SerializedFileWriter writer(kAnimationClipFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(AnimationClip::kClassID));
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}

template <class Curve> Curve TwoKeys(float first, float second)
{
    std::vector<typename Curve::Key> keys(2);
    keys[0].time = first;
    keys[1].time = second;
    Curve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

// Curves of every kind and two events at one time, as the builder writes clips.
void FillAsBuilt(StoredClip& clip)
{
    clip.rotationCurves.resize(1);
    clip.rotationCurves[0].path = "Entrance/Door";
    clip.rotationCurves[0].curve = TwoKeys<AnimationCurveQuaternion>(0.0f, 1.0f);
    clip.positionCurves.resize(1);
    clip.positionCurves[0].curve = TwoKeys<AnimationCurveVec3>(0.0f, 0.5f);
    clip.floatCurves.resize(1);
    clip.floatCurves[0].attribute = "m_Intensity";
    clip.floatCurves[0].classID = 108;
    clip.floatCurves[0].curve = TwoKeys<AnimationCurve>(0.0f, 2.0f);
    clip.pptrCurves.resize(1);
    clip.pptrCurves[0].curve.push_back(PPtrKeyframe{0.25f, PPtr<Object>()});
    AnimationEvent event;
    event.time = 1.0f;
    event.functionName = "DoorOpened";
    event.data = "creak";
    clip.events = {event, event};
}

void CheckAnimationClipLoaded(AnimationClip& clip)
{
    clip.AwakeFromLoad(0);
    const AnimationClip::Range range = clip.GetRange();
    FuzzCheck(!(range.first > range.second));
    float previous = -INFINITY;
    for (const AnimationEvent& event : clip.GetEvents())
    {
        FuzzCheck(std::isfinite(event.time) && event.time >= previous);
        previous = event.time;
    }
    for (const QuaternionCurve& curve : clip.GetRotationCurves())
        for (int i = 1; i < curve.curve.GetKeyCount(); ++i)
            FuzzCheck(curve.curve.GetKey(i - 1).time < curve.curve.GetKey(i).time);
    clip.IsHumanMotion();
    clip.GetApparentSpeed();
    if (const kinetra::ClipMuscleConstant* constant = clip.GetRuntimeClipConstant())
    {
        if (!constant->m_Clip.IsNull() && !constant->m_Clip->m_Binding.IsNull())
            // Each value is read, so that a binding pointing astray shows.
            for (const kinetra::ValueConstant& value : constant->m_Clip->m_Binding->m_ValueArray)
            {
                const volatile uint32_t index = value.m_Index;
                (void)index;
            }
    }
}

// The seed in every form: its stored layout, and the clip's own once read.
void AddAnimationClipSeeds(StoredClip& stored)
{
    for (bool bigEndian : {false, true})
        g_AnimationClipSeeds->push_back(AnimationClipStoredFile(stored, bigEndian));
    AnimationClip clip(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(g_AnimationClipSeeds->back(), clip, [] {});
    for (bool bigEndian : {false, true})
        g_AnimationClipSeeds->push_back(AnimationClipStoredFile(clip, bigEndian));
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<AnimationClip>();
    StartObjectModel();
    g_AnimationClipSeeds = new std::vector<DynamicArray<uint8_t>>();

    StoredClip plain;
    FillAsBuilt(plain);
    AddAnimationClipSeeds(plain);

    StoredClip compressed;
    FillAsBuilt(compressed);
    compressed.compressed = true;
    compressed.compressedCurves.resize(2);
    compressed.compressedCurves[0].m_Path = "Entrance/Door";
    compressed.compressedCurves[0].CompressQuaternionCurve(TwoKeys<AnimationCurveQuaternion>(0.0f, 0.5f));
    compressed.compressedCurves[1].CompressQuaternionCurve(TwoKeys<AnimationCurveQuaternion>(0.25f, 0.75f));
    AddAnimationClipSeeds(compressed);

    kinetra::memory::ChainedAllocator arena(4096);
    StoredClip withConstant;
    FillAsBuilt(withConstant);
    withConstant.legacy = false;
    withConstant.muscleClipSize = 4096;
    withConstant.constant.m_StopTime = 1.0f;
    kinetra::Clip* block = NewInArena<kinetra::Clip>(arena);
    withConstant.constant.m_Clip = block;
    block->m_DenseClip.m_CurveCount = 2;
    block->m_DenseClip.m_SampleArray.Resize(arena, 4);
    block->m_StreamedClip.data.Resize(arena, 3);
    block->m_ConstantClip.data.Resize(arena, 1);
    kinetra::ValueArrayConstant* values = NewInArena<kinetra::ValueArrayConstant>(arena);
    block->m_Binding = values;
    values->m_ValueArray.Resize(arena, 4);
    values->m_ValueArray[0].m_TypeID = kinetra::GetBuiltinNameID(kinetra::kBuiltinPositionX);
    values->m_ValueArray[3].m_TypeID = 555;
    withConstant.constant.m_ValueArrayDelta.Resize(arena, 1);
    AddAnimationClipSeeds(withConstant);

    StoredClip older;
    FillAsBuilt(older);
    older.version = 4;
    older.animationType = 2;
    older.floatCurves[0].classID = 95;
    older.floatCurves[0].attribute = "MotionQ.w";
    AddAnimationClipSeeds(older);
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = (*g_AnimationClipSeeds)[input.selector % g_AnimationClipSeeds->size()];
    XorInputInto(bytes, input);
    AnimationClip clip(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(bytes, clip, [&clip] { CheckAnimationClipLoaded(clip); });
}
