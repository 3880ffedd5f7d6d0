/*
 * Turns a rotation curve into packed bit vectors and back. Compression copies the keys into plain
 * arrays and packs times, values and slopes separately; decompression unpacks the three vectors
 * into arrays, joins them key by key and then assigns the curve. Both directions rely on one slope
 * layout: the in-slopes of the keys in order, four floats each, followed by the out-slopes when
 * those are stored.
 */
#include "Runtime/Meshes/CompressedAnimationCurve.h"

#include <vector>

namespace
{
float* Components(Quaternionf& q) { return &q.x; }
const float* Components(const Quaternionf& q) { return &q.x; }
}  // namespace

bool CompressedAnimationCurve::CompressQuaternionCurve(const AnimationCurveQuaternion& curve)
{
    const int keyCount = curve.GetKeyCount();
    for (int j = 0; j < keyCount; ++j)
    {
        // Written as a negated test so that a NaN time, for which the comparison is false, is
        // refused too.
        if (!(curve.GetKey(j).time >= 0.0f))
            return false;
    }
    std::vector<uint32_t> timeSteps(static_cast<size_t>(keyCount));
    std::vector<Quaternionf> values(static_cast<size_t>(keyCount));
    uint32_t previous = 0;
    bool slopesAgree = true;
    for (int j = 0; j < keyCount; ++j)
    {
        const AnimationCurveQuaternion::Key& key = curve.GetKey(j);
        const uint32_t u = static_cast<uint32_t>(key.time * kTimeSteps);
        // Keys at 0, 0.5 and 1.25 seconds count 0, 50 and 125 steps and store 0, 50 and 75. The
        // cast drops any part of a step.
        timeSteps[static_cast<size_t>(j)] = u - previous;
        previous = u;
        values[static_cast<size_t>(j)] = key.value;
        for (int c = 0; c < 4; ++c)
            slopesAgree = slopesAgree && Components(key.inSlope)[c] == Components(key.outSlope)[c];
    }
    m_Times.PackInts(timeSteps.data(), keyCount);
    m_Values.PackQuaternions(values.data(), keyCount);
    std::vector<float> slopes;
    slopes.reserve(static_cast<size_t>(keyCount) * (slopesAgree ? 4 : 8));
    for (int j = 0; j < keyCount; ++j)
        slopes.insert(slopes.end(), Components(curve.GetKey(j).inSlope), Components(curve.GetKey(j).inSlope) + 4);
    if (!slopesAgree)
    {
        for (int j = 0; j < keyCount; ++j)
            slopes.insert(slopes.end(), Components(curve.GetKey(j).outSlope), Components(curve.GetKey(j).outSlope) + 4);
    }
    m_Slopes.PackFloats(slopes.data(), static_cast<int>(slopes.size()), 0, 1, kSlopeBits, false);
    m_PreInfinity = curve.GetPreInfinity();
    m_PostInfinity = curve.GetPostInfinity();
    return true;
}

bool CompressedAnimationCurve::DecompressQuaternionCurve(AnimationCurveQuaternion& curve) const
{
    const uint64_t keyCount = m_Times.numItems;
    if (m_Values.numItems != keyCount || (m_Slopes.numItems != 4 * keyCount && m_Slopes.numItems != 8 * keyCount))
        return false;
    std::vector<uint32_t> timeSteps(keyCount);
    std::vector<Quaternionf> values(keyCount);
    std::vector<float> slopes(m_Slopes.numItems);
    // An empty curve has no slopes, so their unpacking is skipped.
    if (!m_Times.UnpackInts(timeSteps.data()) || !m_Values.UnpackQuaternions(values.data()) ||
        (keyCount > 0 && !m_Slopes.UnpackFloats(slopes.data(), 1, sizeof(float), 0, -1)))
        return false;
    const bool separateOutSlopes = m_Slopes.numItems == 8 * keyCount;
    std::vector<AnimationCurveQuaternion::Key> keys(keyCount);
    uint32_t steps = 0;
    for (size_t j = 0; j < keyCount; ++j)
    {
        steps += timeSteps[j];
        keys[j].time = static_cast<float>(steps * 0.01);
        keys[j].value = values[j];
        // With 3 keys and 24 floats, the out-slope of key 1 starts at 12 + 4 = 16; with 12 floats
        // it is read from 4, the same place as its in-slope.
        const size_t outFirst = separateOutSlopes ? 4 * keyCount + 4 * j : 4 * j;
        for (size_t c = 0; c < 4; ++c)
        {
            Components(keys[j].inSlope)[c] = slopes[4 * j + c];
            Components(keys[j].outSlope)[c] = slopes[outFirst + c];
        }
    }
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(m_PreInfinity);
    curve.ResetCache();
    curve.SetPostInfinity(m_PostInfinity);
    curve.ResetCache();
    return true;
}
