// The memory an animator keeps from frame to frame: the avatar's root and
// feet transforms and, once a controller is bound, the controller memory
// (each state machine's memory, each layer's two blending states and weight,
// the parameters). It starts as a tree of separate allocations; its flat
// copy is one block of the same records whose pointers are all
// self-relative, so a copy can be laid into another block and used there.
// Creation frees what it had and gives null when the allocator refuses.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/StateMachineRecords.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
struct ControllerConstant;

// A root motion result: the deltas and velocities of one evaluation and the
// transforms it was taken from. Every transform starts as the identity.
struct MotionOutput
{
    DECLARE_SERIALIZE(MotionOutput)

    float m_DeltaTime = 0.0f;
    math::float4 m_Velocity;
    math::float4 m_AngularVelocity;
    math::xform m_PrevMotionX;
    math::xform m_MotionX;
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    math::xform m_PrevRootX;
    math::xform m_PrevLeftFootX;
    math::xform m_PrevRightFootX;
    math::xform m_TargetX;
    float m_GravityWeight = 0.0f;
    float m_PivotXZWeight = 0.0f;
};

// One layer's blend result; motion and pose only where the binding has them.
struct BlendingState
{
    DECLARE_SERIALIZE(BlendingState)

    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionOutput> m_MotionBlending;
    OffsetPtr<HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0.0f;
};

// How far the animator has advanced with time moving.
enum ControllerFirstEval : uint32_t
{
    kControllerNotAdvanced = 0,
    kControllerAdvancingNow = 1,
    kControllerAdvanced = 2,
};

struct ControllerMemory
{
    DECLARE_SERIALIZE(ControllerMemory)

    // One per state machine of the constant, in index order.
    OffsetPtrArray<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    // One per layer: the snapshot of an interrupted transition.
    OffsetPtrArray<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    // One per layer: its persistent blend result.
    OffsetPtrArray<BlendingState> m_BlendingStateArray;
    OffsetPtrArray<float> m_LayerWeights;
    // The parameters, laid out by the constant's value constant.
    OffsetPtr<ValueArray> m_Values;
    uint32_t m_FirstEval = kControllerNotAdvanced;

    uint32_t GetLayerCount() const { return m_BlendingStateArray.size(); }
};

struct alignas(16) AvatarMemory
{
    DECLARE_SERIALIZE(AvatarMemory)

    OffsetPtr<ControllerMemory> m_ControllerMemory;
    math::xform m_AvatarX;
    math::xform m_LeftFootX;
    math::xform m_RightFootX;
    math::float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator);

// The parameters at their defaults, each layer's weight at its default and
// its blending states laid out by `animatedValues`; a motion record per
// blending state when `motionNeeded`, a pose when `humanoid`.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const ValueArrayConstant& animatedValues,
                                         bool motionNeeded, bool humanoid, memory::Allocator& allocator);
// Accepts null and a memory that creation left half made.
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);

// `blobSize` 0: the memory is a tree and every record of it is freed; else
// it is one flat block and freed as one.
void DestroyAvatarMemory(AvatarMemory* memory, uint64_t blobSize, memory::Allocator& allocator);

// The bytes the memory's flat copy takes.
uint64_t GetAvatarMemoryFlatSize(const AvatarMemory& memory);

// The whole memory (tree or flat) as one flat block of `allocator`, 16-byte
// aligned; `size` receives the block's size also when the allocator
// refuses, in which case the answer is null.
AvatarMemory* CopyAvatarMemory(const AvatarMemory& memory, memory::Allocator& allocator, uint64_t& size);

// Replaces a tree memory by its flat copy in `allocator` and frees the whole
// old tree; `blobSize` becomes the copy's size. A flat memory stays as it
// is. When the copy is refused the memory is gone (null, size 0), so that
// its owner binds again, and the answer is false.
bool FlattenAvatarMemory(AvatarMemory*& memory, uint64_t& blobSize, memory::Allocator& allocator);

// Lays a copy of `frame` into the flat `memory` block of `blobSize` bytes,
// or, when it does not fit there, into a new block of the size it needs
// (the old one freed). False, with the memory gone, when that is refused.
bool RestoreAvatarMemory(const AvatarMemory& frame, AvatarMemory*& memory, uint64_t& blobSize,
                         memory::Allocator& allocator);

template <class TransferFunction>
void MotionOutput::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_DeltaTime);
    TRANSFER(m_Velocity);
    TRANSFER(m_AngularVelocity);
    TRANSFER(m_PrevMotionX);
    TRANSFER(m_MotionX);
    TRANSFER(m_MotionStartX);
    TRANSFER(m_MotionStopX);
    TRANSFER(m_PrevRootX);
    TRANSFER(m_PrevLeftFootX);
    TRANSFER(m_PrevRightFootX);
    TRANSFER(m_TargetX);
    TRANSFER(m_GravityWeight);
    TRANSFER(m_PivotXZWeight);
}

template <class TransferFunction>
void BlendingState::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_DynamicValuesBlending);
    TRANSFER(m_DynamicValuesBlendingMask);
    TRANSFER(m_MotionBlending);
    TRANSFER(m_HumanPoseBlending);
    TRANSFER(m_BlendFactor);
}

template <class TransferFunction>
void ControllerMemory::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_StateMachineMemory);
    TRANSFER(m_InteruptedTransitionsBlendingStateArray);
    TRANSFER(m_BlendingStateArray);
    TRANSFER(m_LayerWeights);
    TRANSFER(m_Values);
    TRANSFER(m_FirstEval);
}

template <class TransferFunction>
void AvatarMemory::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ControllerMemory);
    TRANSFER(m_AvatarX);
    TRANSFER(m_LeftFootX);
    TRANSFER(m_RightFootX);
    TRANSFER(m_Pivot);
    TRANSFER(m_PivotWeight);
    TRANSFER(m_FirstEval);
    TRANSFER(m_SkeletonPoseOutputReady);
}
}  // namespace kinetra
