// The clip's stored form, class version 6: name; the legacy, compression and
// quality flags; rotation curves, then the compressed rotation curves; the
// position, scale, float and reference curves; sample rate, wrap mode and
// bounds; the constant's size and the constant; the curve bindings; the
// events. Every kind visits the same fields in this order.
#include <algorithm>
#include <new>
#include <type_traits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventTransfer.h"
#include "Runtime/Animation/ClipCurvesTransfer.h"
#include "Runtime/Animation/GenericBindingTransfer.h"
#include "Runtime/Animation/Kinetra/BuiltinNames.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Meshes/CompressedAnimationCurve.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Class IDs as curves and bindings name them.
constexpr uint16_t kAnimatorClass = 95;
constexpr uint16_t kTransformClass = 4;

// Serves the constant's transfer from the clip's arena and remembers a
// refused request, so that a constant missing parts is not kept.
class WatchedArena : public kinetra::memory::Allocator
{
public:
    explicit WatchedArena(kinetra::memory::Allocator& arena) : m_Arena(arena) {}

    void* Allocate(uint64_t size, uint64_t alignment) override
    {
        void* memory = m_Arena.Allocate(size, alignment);
        m_Refused = m_Refused || memory == nullptr;
        return memory;
    }
    void Deallocate(void* memory) override { m_Arena.Deallocate(memory); }
    bool Refused() const { return m_Refused; }

private:
    kinetra::memory::Allocator& m_Arena;
    bool m_Refused = false;
};

// A stored count larger than the data left stops a read there.
template <class TransferFunction> bool ReadPastTheData(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsReading)
        return transfer.GetCachedReader().IsOutOfBounds();
    else
        return false;
}
}  // namespace

template <class TransferFunction> void AnimationClip::TransferFlagsAndRotationCurves(TransferFunction& transfer)
{
    TRANSFER(m_Legacy);
    TRANSFER_WITH_FLAGS(m_Compressed, kMetaNotEditable);
    TRANSFER_WITH_FLAGS(m_UseHighQualityCurve, kMetaNotEditable);
    transfer.Align();
    if (!m_Compressed)
    {
        TRANSFER_WITH_FLAGS(m_RotationCurves, kMetaHidden);
        std::vector<CompressedAnimationCurve> droppedCompressedCurves;
        transfer.Transfer(droppedCompressedCurves, "m_CompressedRotationCurves", kMetaHidden);
        return;
    }
    std::vector<QuaternionCurve> droppedCurves;
    transfer.Transfer(droppedCurves, "m_RotationCurves", kMetaHidden);
    if ((transfer.GetFlags() & kTransferUnusedAssetScan) != 0)
    {
        if constexpr (TransferFunction::kIsReading)
            m_RotationCurves.clear();
        return;
    }
    std::vector<CompressedAnimationCurve> compressedCurves;
    if constexpr (!TransferFunction::kIsReading && !std::is_same_v<TransferFunction, TypeTreeTransfer>)
        CompressRotationCurves(compressedCurves);
    transfer.Transfer(compressedCurves, "m_CompressedRotationCurves", kMetaHidden);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Curves of data without the packed field stay as they were.
        if (!transfer.DidReadLastField())
            return;
    }
    if constexpr (TransferFunction::kIsReading)
        DecompressRotationCurves(compressedCurves);
}

template <class TransferFunction> void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    TRANSFER(m_MuscleClipSize);
    if constexpr (!TransferFunction::kIsReading && !std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        // The type tree and the reference remap see a default constant.
        kinetra::ClipMuscleConstant described;
        transfer.Transfer(described, "m_MuscleClip");
        return;
    }
    WatchedArena arena(m_ClipAllocator);
    transfer.SetAllocator(&arena);
    if (m_MuscleClip == nullptr)
    {
        if constexpr (TransferFunction::kIsReading)
            m_ClipAllocator.Reserve(std::min<uint64_t>(m_MuscleClipSize, transfer.GetCachedReader().GetBytesLeft()));
        void* memory =
            m_ClipAllocator.Allocate(sizeof(kinetra::ClipMuscleConstant), alignof(kinetra::ClipMuscleConstant));
        if (memory != nullptr)
            m_MuscleClip = new (memory) kinetra::ClipMuscleConstant();
    }
    kinetra::ClipMuscleConstant unplaced;
    transfer.Transfer(m_MuscleClip != nullptr ? *m_MuscleClip : unplaced, "m_MuscleClip");
    transfer.SetAllocator(nullptr);
    if (m_MuscleClip == nullptr || arena.Refused() || ReadPastTheData(transfer))
    {
        LogError(FormatString("AnimationClip '%s': its clip constant does not fit its stored data; the clip has no "
                              "constant",
                              GetName())
                     .c_str(),
                 0, GetInstanceID());
        DropConstant();
    }
}

template <class TransferFunction> void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(6);
    TransferFlagsAndRotationCurves(transfer);
    TRANSFER_WITH_FLAGS(m_PositionCurves, kMetaHidden);
    TRANSFER_WITH_FLAGS(m_ScaleCurves, kMetaHidden);
    TRANSFER_WITH_FLAGS(m_FloatCurves, kMetaHidden);
    TRANSFER_WITH_FLAGS(m_PPtrCurves, kMetaHidden);
    TRANSFER(m_SampleRate);
    TRANSFER(m_WrapMode);
    TRANSFER(m_Bounds);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        UpgradeStoredVersion(transfer);
    TransferMuscleClip(transfer);
    TRANSFER(m_ClipBindingConstant);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        AddBindingsOfValueConstants();
    TRANSFER_WITH_FLAGS(m_Events, kMetaHidden);
}

void AnimationClip::UpgradeStoredVersion(ConvertingReadTransfer& transfer)
{
    // Clips before version 5 named the root channels of generic clips after the motion.
    static constexpr std::pair<const char*, const char*> kRootRenames[] = {
        {"MotionT.x", "RootT.x"}, {"MotionT.y", "RootT.y"}, {"MotionT.z", "RootT.z"}, {"MotionQ.x", "RootQ.x"},
        {"MotionQ.y", "RootQ.y"}, {"MotionQ.z", "RootQ.z"}, {"MotionQ.w", "RootQ.w"},
    };
    if (transfer.IsStoredVersionAtMost(4) && !IsHumanMotion())
    {
        for (FloatCurve& curve : m_FloatCurves)
        {
            if (curve.classID != kAnimatorClass)
                continue;
            for (const auto& [motion, root] : kRootRenames)
                if (curve.attribute == motion)
                {
                    curve.attribute = root;
                    break;
                }
        }
    }
    // Before version 6 the kind of clip was an animation type, 1 for legacy.
    if (transfer.IsStoredVersionAtMost(5))
    {
        constexpr int32_t kLegacyAnimationType = 1;
        int32_t animationType = kLegacyAnimationType;
        transfer.Transfer(animationType, "m_AnimationType");
        m_Legacy = animationType == kLegacyAnimationType;
    }
}

void AnimationClip::AddBindingsOfValueConstants()
{
    if (m_MuscleClip == nullptr || m_MuscleClip->m_Clip.IsNull() || m_MuscleClip->m_Clip->m_Binding.IsNull())
        return;
    // Older clips held their bindings as the value constants of the clip
    // block: a transform's position, rotation or scale as one group of
    // components, any other value as one constant of the Animator.
    const uint32_t positionID = kinetra::GetBuiltinNameID(kinetra::kBuiltinPositionX);
    const uint32_t rotationID = kinetra::GetBuiltinNameID(kinetra::kBuiltinQuaternionX);
    const uint32_t scaleID = kinetra::GetBuiltinNameID(kinetra::kBuiltinScaleX);
    const auto& values = m_MuscleClip->m_Clip->m_Binding->m_ValueArray;
    for (uint32_t i = 0; i < values.size();)
    {
        const kinetra::ValueConstant& value = values[i];
        GenericBinding binding;
        if (value.m_TypeID == positionID || value.m_TypeID == rotationID || value.m_TypeID == scaleID)
        {
            binding.path = value.m_ID;
            binding.classID = kTransformClass;
            binding.attribute = value.m_TypeID == positionID ? 1 : value.m_TypeID == rotationID ? 2 : 3;
            i += value.m_TypeID == rotationID ? 4 : 3;
        }
        else
        {
            binding.attribute = value.m_ID;
            binding.classID = kAnimatorClass;
            i += 1;
        }
        m_ClipBindingConstant.genericBindings.push_back(binding);
    }
}

IMPLEMENT_OBJECT_TRANSFERS(Motion)
IMPLEMENT_OBJECT_TRANSFERS(AnimationClip)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AnimationClip);
