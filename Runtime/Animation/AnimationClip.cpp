// The clip's life, its range and its answers as a motion.
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/Kinetra/BuiltinNames.h"
#include "Runtime/Objects/EngineMessages.h"

namespace
{
constexpr uint64_t kClipArenaBlockSize = 4096;
constexpr int32_t kAnimatorClassID = 95;
constexpr AnimationClip::Range kRangeNotComputed{std::numeric_limits<float>::infinity(),
                                                 -std::numeric_limits<float>::infinity()};

void Widen(AnimationClip::Range& range, float time)
{
    range.first = std::min(range.first, time);
    range.second = std::max(range.second, time);
}

template <class Records> void WidenByKeys(AnimationClip::Range& range, const Records& records)
{
    for (const auto& record : records)
    {
        const int count = record.curve.GetKeyCount();
        if (count == 0)
            continue;
        Widen(range, record.curve.GetKey(0).time);
        Widen(range, record.curve.GetKey(count - 1).time);
    }
}
}  // namespace

void Motion::CleanupBeforeDestroy()
{
    m_MotionUsers.Clear();
    NamedObject::CleanupBeforeDestroy();
}

void Motion::NotifyMotionUsers() { m_MotionUsers.NotifyAll(kOnDidModifyMotion); }

AnimationClip::AnimationClip(MemLabelIdentifier label, ObjectCreationMode mode)
    : Motion(label, mode), m_ClipAllocator(kClipArenaBlockSize)
{}

AnimationClip::~AnimationClip() { DropConstant(); }

void AnimationClip::DropConstant()
{
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipAllocator.Reset();
}

void AnimationClip::ClearContents()
{
    DropConstant();
    m_Legacy = false;
    m_Compressed = false;
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    m_Events.clear();
    m_ClipBindingConstant.genericBindings.clear();
    m_ClipBindingConstant.pptrCurveMapping.clear();
}

void AnimationClip::AwakeFromLoad(int)
{
    NotifyMotionUsers();
    m_CachedRange = kRangeNotComputed;
}

void AnimationClip::CleanupBeforeDestroy()
{
    NotifyMotionUsers();
    Motion::CleanupBeforeDestroy();
}

void AnimationClip::SetName(const char* name)
{
    const std::string oldName = GetName();
    Motion::SetName(name);
    if (oldName != GetName())
        NotifyMotionUsers();
}

const kinetra::ClipMuscleConstant* AnimationClip::GetRuntimeClipConstant() const
{
    return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

float AnimationClip::GetAverageDuration() const
{
    const kinetra::ClipMuscleConstant* constant = m_MuscleClip;
    return constant != nullptr ? constant->m_StopTime - constant->m_StartTime : 0.0f;
}

float AnimationClip::GetAverageAngularSpeed() const
{
    return m_MuscleClip != nullptr ? m_MuscleClip->m_AverageAngularSpeed : 0.0f;
}

Vector3f AnimationClip::GetAverageSpeed() const
{
    if (m_MuscleClip == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    const kinetra::math::float4& speed = m_MuscleClip->m_AverageSpeed;
    return Vector3f(speed.x, speed.y, speed.z);
}

float AnimationClip::GetApparentSpeed() const
{
    const Vector3f speed = GetAverageSpeed();
    const float length = std::sqrt(speed.x * speed.x + speed.y * speed.y + speed.z * speed.z);
    const double halfAngular = static_cast<double>(GetAverageAngularSpeed() * 0.5f);
    return static_cast<float>(length * (halfAngular * halfAngular + 1.0));
}

bool AnimationClip::IsLooping() const { return m_MuscleClip != nullptr && m_MuscleClip->m_LoopTime; }

bool AnimationClip::IsHumanMotion() const
{
    for (const FloatCurve& curve : m_FloatCurves)
        if (curve.classID == kAnimatorClassID &&
            kinetra::GetMuscleCurveIndex(curve.attribute) >= kinetra::kFirstGoalAttribute)
            return true;
    return false;
}

AnimationClip::Range AnimationClip::GetRange()
{
    if (m_CachedRange != kRangeNotComputed)
        return m_CachedRange;
    Range range = kRangeNotComputed;
    WidenByKeys(range, m_RotationCurves);
    WidenByKeys(range, m_PositionCurves);
    WidenByKeys(range, m_ScaleCurves);
    WidenByKeys(range, m_FloatCurves);
    // A reference key holds for one sample; a rate that is no positive
    // finite number would make the end infinite or NaN, so it adds nothing.
    const bool rateUsable = std::isfinite(m_SampleRate) && m_SampleRate > 0.0f;
    for (const PPtrCurve& curve : m_PPtrCurves)
    {
        if (curve.curve.empty())
            continue;
        Widen(range, curve.curve[0].time);
        Widen(range, curve.curve.back().time + (rateUsable ? 1.0f / m_SampleRate : 0.0f));
    }
    if (!m_Events.empty())
    {
        Widen(range, m_Events.front().time);
        Widen(range, m_Events.back().time);
    }
    if (range == kRangeNotComputed)
        range = Range{0.0f, 1.0f};
    m_CachedRange = range;
    return range;
}
