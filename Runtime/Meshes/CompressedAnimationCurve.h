// CompressedAnimationCurve: a rotation curve of an animation clip in packed
// form: key times in hundredths of a second as packed differences, values
// as 32-bit quaternions, slopes as 6-bit floats (only the in-slopes when
// every key's two slopes agree), with the wrap modes and the curve's path.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Meshes/PackedBitVector.h"
#include "Runtime/Meshes/PackedBitVectorTransfer.h"
#include "Runtime/Numerics/AnimationCurveTpl.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

class CompressedAnimationCurve
{
public:
    DECLARE_SERIALIZE(CompressedAnimationCurve)

    static constexpr int kSlopeBits = 6;
    // Stored key times count hundredths of a second.
    static constexpr float kTimeSteps = 100.0f;

    // Fills this record from the curve. Times are counted from 0, so a
    // curve with a key before 0 cannot be stored this way: false, nothing
    // packed, and the caller keeps the curve uncompressed.
    bool CompressQuaternionCurve(const AnimationCurveQuaternion& curve);
    // Replaces the curve's keys and wrap modes; false, the curve unchanged,
    // when the counts of times, values and slopes disagree or the data is short.
    bool DecompressQuaternionCurve(AnimationCurveQuaternion& curve) const;

    std::string m_Path;
    PackedBitVector m_Times;
    PackedBitVector m_Values;
    PackedBitVector m_Slopes;
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;
};

template <class TransferFunction> void CompressedAnimationCurve::Transfer(TransferFunction& transfer)
{
    using enum PackedBitVectorShape;
    TRANSFER_AS(m_Path, "m_Path");
    TransferPackedBitVector<kInts>(transfer, m_Times, "m_Times");
    TransferPackedBitVector<kQuaternions>(transfer, m_Values, "m_Values");
    TransferPackedBitVector<kFloats>(transfer, m_Slopes, "m_Slopes");
    TRANSFER_AS(m_PreInfinity, "m_PreInfinity");
    TRANSFER_AS(m_PostInfinity, "m_PostInfinity");
}
