// AnimationClip: the animation asset. Keyframed curves for the rotation,
// position and scale of a hierarchy's transforms, for float properties and
// for object references, the clip's timed events and, for clips made for the
// Animator, the clip constant in the clip's own arena with the bindings of
// its curves. Clips come from stored data only; nothing edits them after
// loading. The stored form is in AnimationClipTransfer.cpp.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/ClipCurves.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Meshes/CompressedAnimationCurve.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/LinkedList.h"

class AnimationState;
class ConvertingReadTransfer;

namespace Moxel
{
class Component;
}

// The bindings of the clip constant's curves and the objects its
// object-reference curves select from.
struct AnimationClipBindingConstant
{
    DECLARE_SERIALIZE(AnimationClipBindingConstant)

    DynamicArray<GenericBinding> genericBindings;
    DynamicArray<PPtr<Object>> pptrCurveMapping;
};

class AnimationClip : public Motion
{
    DECLARE_OBJECT_CLASS(AnimationClip, Motion, 74, false)
public:
    // Start and stop time in seconds.
    using Range = std::pair<float, float>;
    using LegacyStateList = List<AnimationState>;
    // Told of a loaded clip, and of a destroyed one with no clip, with the
    // legacy states playing it; a destroyed clip's states are to let go of it.
    using LegacyStateHook = void (*)(AnimationClip* clip, LegacyStateList& states);

    // One hook for the process; null removes it.
    static void SetLegacyStateHook(LegacyStateHook hook);

    AnimationClip(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AnimationClip() override;
    // Keys and events are used in rising time order: a curve whose stored
    // key times are not finite or not rising is used without keys, events
    // are sorted and those at no finite time dropped, each logged.
    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;
    void SetName(const char* name) override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    float GetAverageDuration() const override;
    float GetAverageAngularSpeed() const override;
    Vector3f GetAverageSpeed() const override;
    float GetApparentSpeed() const override;
    bool IsLooping() const override;
    // Whether a float curve of the Animator animates a goal, muscle or
    // finger channel; motion and root channels do not count.
    bool IsHumanMotion() const override;
    bool IsLegacy() const override { return m_Legacy; }

    // The first and last key of every curve and the first and last event;
    // (0, 1) for a clip with neither, (0, 0) before the clip is loaded.
    Range GetRange();
    bool HasEvents() const { return !m_Events.empty(); }
    // Fires the events the animator's step from `from` to `to` crosses
    // (FireEventsInStep) into the receiver's scripts, with the animator's
    // information.
    void FireAnimationEvents(Moxel::Component& receiver, const AnimatorStateInfo& stateInfo,
                             const AnimatorClipInfo& clipInfo, bool includeStart, bool reverse, float from,
                             float to) const;
    // The clips this motion is made of: this one.
    virtual DynamicArray<int32_t> CollectClipInstanceIDs() const;
    // The legacy states playing this clip; each links and unlinks its own node.
    LegacyStateList& GetLegacyStateUsers() { return m_LegacyStateUsers; }
    // The constant when the clip has a usable one, else null.
    const kinetra::ClipMuscleConstant* GetRuntimeClipConstant() const;

    const std::vector<QuaternionCurve>& GetRotationCurves() const { return m_RotationCurves; }
    const std::vector<Vector3Curve>& GetPositionCurves() const { return m_PositionCurves; }
    const std::vector<Vector3Curve>& GetScaleCurves() const { return m_ScaleCurves; }
    const std::vector<FloatCurve>& GetFloatCurves() const { return m_FloatCurves; }
    const std::vector<PPtrCurve>& GetPPtrCurves() const { return m_PPtrCurves; }
    const std::vector<AnimationEvent>& GetEvents() const { return m_Events; }
    const AnimationClipBindingConstant& GetBindingConstant() const { return m_ClipBindingConstant; }
    float GetSampleRate() const { return m_SampleRate; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    bool IsCompressed() const { return m_Compressed; }
    const AABB& GetBounds() const { return m_Bounds; }

    // The rotation curves in packed form, one record per curve. Keys before
    // 0 cannot be packed and are stored at 0; the first curve that starts
    // before -0.00001 is reported once.
    void CompressRotationCurves(std::vector<CompressedAnimationCurve>& out) const;
    // Replaces the rotation curves by the unpacked records; a record whose
    // counts or data do not agree is dropped with an error naming it.
    void DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& in);

private:
    template <class TransferFunction> void TransferFlagsAndRotationCurves(TransferFunction& transfer);
    template <class TransferFunction> void TransferMuscleClip(TransferFunction& transfer);
    // Older data: the root channels' former names and the animation type.
    void UpgradeStoredVersion(ConvertingReadTransfer& transfer);
    // The bindings of a constant's value constants, as older data kept them.
    void AddBindingsOfValueConstants();
    void DropConstant();
    // A constant whose key stream is damaged (frames past its words, no
    // keys, curves outside the part, times going back, no closing frame)
    // keeps its streamed curves at 0, with one error naming the clip.
    void RefuseDamagedKeyStream();
    // Drops events at no finite time and sorts the rest by time, keeping
    // the stored order of equal times.
    void SortEvents();

    kinetra::memory::ChainedAllocator m_ClipAllocator;
    LegacyStateList m_LegacyStateUsers;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int32_t m_WrapMode = 0;
    std::vector<QuaternionCurve> m_RotationCurves;
    std::vector<Vector3Curve> m_PositionCurves;
    std::vector<Vector3Curve> m_ScaleCurves;
    std::vector<FloatCurve> m_FloatCurves;
    std::vector<PPtrCurve> m_PPtrCurves;
    std::vector<AnimationEvent> m_Events;
    bool m_Legacy = false;
    kinetra::ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;
    Range m_CachedRange{0.0f, 0.0f};
    // Zero until computed: a built clip stores it, so it is never left uninitialised.
    AABB m_Bounds = kZeroAABB;
};
