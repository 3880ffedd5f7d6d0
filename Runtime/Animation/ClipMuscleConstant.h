// The clip constant: the sampling-ready form of an animation clip that the
// animation runtime evaluates. The clip's curves baked into a streamed, a
// dense and a constant block (numbered in that order), the index from the
// runtime's muscle curves to them, the humanoid delta pose, the foot and
// root start transforms and the loop settings. It lives in its clip's arena;
// every pointer inside it is self-relative.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/Kinetra/BlobTransfers.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/MathRecords.h"

namespace kinetra
{
// Entries of the runtime's muscle-curve name table.
constexpr size_t kMuscleCurveCount = 134;

// Frames of (time, key count, keys of curve index and four coefficients).
struct StreamedClip
{
    DECLARE_SERIALIZE(StreamedClip)

    OffsetPtrArray<uint32_t> data;
    uint32_t curveCount = 0;
};

// m_FrameCount frames of m_CurveCount samples, frame-major.
struct DenseClip
{
    DECLARE_SERIALIZE(DenseClip)

    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    OffsetPtrArray<float> m_SampleArray;
};

// One value per constant curve.
struct ConstantClip
{
    DECLARE_SERIALIZE(ConstantClip)

    OffsetPtrArray<float> data;
};

struct ValueConstant
{
    DECLARE_SERIALIZE(ValueConstant)

    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = 10;
    uint32_t m_Index = 0;
};

// The value bindings old clips kept; empty in current ones.
struct ValueArrayConstant
{
    DECLARE_SERIALIZE(ValueArrayConstant)

    OffsetPtrArray<ValueConstant> m_ValueArray;
};

struct Clip
{
    DECLARE_SERIALIZE(Clip)

    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;
};

struct ValueDelta
{
    DECLARE_SERIALIZE(ValueDelta)

    float m_Start = 0.0f;
    float m_Stop = 0.0f;
};

struct alignas(16) ClipMuscleConstant
{
    DECLARE_SERIALIZE(ClipMuscleConstant)

    ClipMuscleConstant();

    HumanPose m_DeltaPose;
    math::xform m_StartX;
    math::xform m_LeftFootStartX;
    math::xform m_RightFootStartX;
    math::float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    // Per muscle curve, the clip curve animating it; −1 for none.
    StaticArray<int32_t, kMuscleCurveCount> m_IndexArray;
    OffsetPtrArray<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;
};

template <class TransferFunction> void StreamedClip::Transfer(TransferFunction& transfer)
{
    TRANSFER(data);
    TRANSFER(curveCount);
}

template <class TransferFunction> void DenseClip::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_FrameCount);
    TRANSFER(m_CurveCount);
    TRANSFER(m_SampleRate);
    TRANSFER(m_BeginTime);
    TRANSFER(m_SampleArray);
}

template <class TransferFunction> void ConstantClip::Transfer(TransferFunction& transfer) { TRANSFER(data); }

template <class TransferFunction> void ValueConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ID);
    TRANSFER(m_TypeID);
    TRANSFER(m_Type);
    TRANSFER(m_Index);
}

template <class TransferFunction> void ValueArrayConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ValueArray);
}

template <class TransferFunction> void Clip::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_StreamedClip);
    TRANSFER(m_DenseClip);
    TRANSFER(m_ConstantClip);
    TRANSFER(m_Binding);
}

template <class TransferFunction> void ValueDelta::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Start);
    TRANSFER(m_Stop);
}

template <class TransferFunction> void ClipMuscleConstant::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER(m_DeltaPose);
    TRANSFER(m_StartX);
    TRANSFER(m_LeftFootStartX);
    TRANSFER(m_RightFootStartX);
    TRANSFER(m_AverageSpeed);
    TRANSFER(m_Clip);
    TRANSFER(m_StartTime);
    TRANSFER(m_StopTime);
    TRANSFER(m_OrientationOffsetY);
    TRANSFER(m_Level);
    TRANSFER(m_CycleOffset);
    TRANSFER(m_AverageAngularSpeed);
    TRANSFER(m_IndexArray);
    TRANSFER(m_ValueArrayDelta);
    TRANSFER(m_Mirror);
    TRANSFER(m_LoopTime);
    TRANSFER(m_LoopBlend);
    // Version 1 had no loop-time flag: blending the loop implied it.
    if (transfer.IsVersionOlderThan(2))
        m_LoopTime = m_LoopBlend;
    TRANSFER(m_LoopBlendOrientation);
    TRANSFER(m_LoopBlendPositionY);
    TRANSFER(m_LoopBlendPositionXZ);
    TRANSFER(m_KeepOriginalOrientation);
    TRANSFER(m_KeepOriginalPositionY);
    TRANSFER(m_KeepOriginalPositionXZ);
    TRANSFER(m_HeightFromFeet);
    transfer.Align();
}
}  // namespace kinetra
