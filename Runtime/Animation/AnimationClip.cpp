// The clip's life, its range and its answers as a motion.
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationEventInvocation.h"
#include "Runtime/Animation/Kinetra/BuiltinNames.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/EngineMessages.h"

namespace
{
// Prepares a loaded clip for playback, answers questions about its length and motion, and tells
// its users when it changes or goes away. AwakeFromLoad repairs the stored data first, dropping
// unusable keys and events and sorting the rest, because GetRange and event firing rely on that
// order. It then notifies motion users and the legacy hook. Speed, duration and looping come from
// the clip constant, while the range comes from keys and events and is cached. Destruction lets
// the users go before their lists are cleared.
constexpr uint64_t kClipArenaBlockSize = 4096;
constexpr int32_t kAnimatorClassID = 95;
// Shared by all clips and null until SetLegacyStateHook installs one, so both callers test it
// first.
AnimationClip::LegacyStateHook gLegacyStateHook = nullptr;

// The ends are inverted so that the first Widen sets both: a time of 2 gives (2, 2). The same
// value marks a cached range as not computed yet.
constexpr AnimationClip::Range kRangeNotComputed{std::numeric_limits<float>::infinity(),
                                                 -std::numeric_limits<float>::infinity()};

void Widen(AnimationClip::Range& range, float time)
{
    range.first = std::min(range.first, time);
    range.second = std::max(range.second, time);
}

// Whether times 0 to count − 1 are all finite and strictly rising.
template <class TimeAt> bool TimesRise(size_t count, TimeAt timeAt)
{
    // Starting below every finite number lets the first key pass at any finite time, negative ones
    // included. A curve without keys counts as rising.
    float previous = -std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < count; ++i)
    {
        const float time = timeAt(i);
        // Equal times fail too, so 0, 1, 1 is refused. The finite test is needed for NaN, which
        // would slip through the comparison.
        if (!std::isfinite(time) || time <= previous)
            return false;
        previous = time;
    }
    return true;
}

template <class Curve> bool KeyTimesRise(const Curve& curve)
{
    return TimesRise(static_cast<size_t>(curve.GetKeyCount()),
                     [&curve](size_t i) { return curve.GetKey(static_cast<int>(i)).time; });
}

// Object-reference curves are plain arrays without GetKeyCount or GetKey, so they need their own
// overloads here and in DropKeys.
bool KeyTimesRise(const DynamicArray<PPtrKeyframe>& keys)
{
    return TimesRise(keys.size(), [&keys](size_t i) { return keys[i].time; });
}

template <class Curve> void DropKeys(Curve& curve) { curve.Assign(nullptr, nullptr); }
void DropKeys(DynamicArray<PPtrKeyframe>& keys) { keys.clear(); }

// Stored keys out of order or at no finite time would break every reader
// that looks only at the first and last key, so such a curve is kept without
// keys.
template <class Records> void DropDisorderedKeys(const AnimationClip& clip, Records& records)
{
    for (auto& record : records)
    {
        if (KeyTimesRise(record.curve))
            continue;
        LogError(FormatString("AnimationClip '%s': the curve of '%s' has key times that are not finite or not rising; "
                              "it is used without keys",
                              clip.GetName(), record.path.c_str())
                     .c_str(),
                 0, clip.GetInstanceID());
        // Just the keys go; the record and its path stay in the list, so the positions of the
        // other curves do not shift.
        DropKeys(record.curve);
    }
}

template <class Records> void WidenByKeys(AnimationClip::Range& range, const Records& records)
{
    for (const auto& record : records)
    {
        const int count = record.curve.GetKeyCount();
        // Curves emptied by DropDisorderedKeys arrive here as well. They have no first key to read
        // and must not affect the range.
        if (count == 0)
            continue;
        Widen(range, record.curve.GetKey(0).time);
        Widen(range, record.curve.GetKey(count - 1).time);
    }
}
}  // namespace

void Motion::CleanupBeforeDestroy()
{
    // After this the motion has nobody left to notify, so a derived class has to send its last
    // notification before calling this method.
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
    // The constant lives in the arena and is not deleted on its own. Pointer and size are cleared
    // along with it so that nothing reaches into memory the reset gives up.
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipAllocator.Reset();
}

void AnimationClip::SortEvents()
{
    const size_t stored = m_Events.size();
    // This has to precede the ordering check, since NaN times would make the comparison
    // inconsistent.
    std::erase_if(m_Events, [](const AnimationEvent& event) { return !std::isfinite(event.time); });
    if (m_Events.size() != stored)
        LogError(FormatString("AnimationClip '%s': %d events at a time that is not finite are dropped", GetName(),
                              static_cast<int>(stored - m_Events.size()))
                     .c_str(),
                 0, GetInstanceID());
    // A strict comparison treats equal times as already in order, so events at 1, 1, 2 are left
    // alone without a warning.
    const auto earlier = [](const AnimationEvent& a, const AnimationEvent& b) {
        return a.time < b.time;
    };
    if (std::is_sorted(m_Events.begin(), m_Events.end(), earlier))
        return;
    LogWarning(FormatString("AnimationClip '%s': its events are not in time order and are sorted", GetName()).c_str(),
               0, GetInstanceID());
    std::stable_sort(m_Events.begin(), m_Events.end(), earlier);
}

void AnimationClip::RefuseDamagedKeyStream()
{
    // Clips without a constant, or whose constant holds no inner clip, have no key stream to
    // check.
    kinetra::Clip* clip = m_MuscleClip != nullptr ? m_MuscleClip->m_Clip.Get() : nullptr;
    if (clip == nullptr)
        return;
    const std::string fault = kinetra::CheckStreamedClip(clip->m_StreamedClip);
    if (fault.empty())
        return;
    LogError(FormatString("AnimationClip '%s': its streamed curves sample as 0, because %s", GetName(), fault.c_str())
                 .c_str(),
             0, GetInstanceID());
    // Without frames every streamed curve samples 0.
    clip->m_StreamedClip.data.count = 0;
    // The pointer is cleared together with the count so that the two agree; the words it pointed
    // to are not freed here.
    clip->m_StreamedClip.data.data = nullptr;
}

void AnimationClip::AwakeFromLoad(int)
{
    // Repairs come before the notification below, so users who read the clip in response find
    // ordered keys and events.
    DropDisorderedKeys(*this, m_RotationCurves);
    DropDisorderedKeys(*this, m_PositionCurves);
    DropDisorderedKeys(*this, m_ScaleCurves);
    DropDisorderedKeys(*this, m_FloatCurves);
    DropDisorderedKeys(*this, m_PPtrCurves);
    SortEvents();
    RefuseDamagedKeyStream();
    NotifyMotionUsers();
    // Replaces the initial (0, 0), or a range from an earlier load, so that the next GetRange
    // computes a new one.
    m_CachedRange = kRangeNotComputed;
    // The hook runs last, so a legacy state that asks for the range gets one computed from the
    // repaired curves.
    if (gLegacyStateHook != nullptr)
        gLegacyStateHook(this, m_LegacyStateUsers);
}

void AnimationClip::SetLegacyStateHook(LegacyStateHook hook) { gLegacyStateHook = hook; }

void AnimationClip::CleanupBeforeDestroy()
{
    // A null clip tells the playing states to let go of this one. It must happen while they are
    // still linked, as the list is how the hook finds them.
    if (gLegacyStateHook != nullptr)
        gLegacyStateHook(nullptr, m_LegacyStateUsers);
    // Detaches whatever nodes the hook left behind, so none stays linked to a list that is about
    // to disappear.
    m_LegacyStateUsers.UnlinkAll();
    // Must come before Motion::CleanupBeforeDestroy, which clears the list of users this goes to.
    NotifyMotionUsers();
    Motion::CleanupBeforeDestroy();
}

void AnimationClip::SetName(const char* name)
{
    // The old name is copied, since the pointer from GetName may not outlive the change. Comparing
    // the texts afterwards means that setting the same name again notifies nobody.
    const std::string oldName = GetName();
    Motion::SetName(name);
    if (oldName != GetName())
        NotifyMotionUsers();
}

void AnimationClip::CompressRotationCurves(std::vector<CompressedAnimationCurve>& out) const
{
    constexpr float kNegativeTimeTolerance = -0.00001f;
    out.resize(m_RotationCurves.size());
    bool reported = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const QuaternionCurve& record = m_RotationCurves[i];
        CompressedAnimationCurve& packed = out[i];
        // Resizing keeps elements the caller's vector already had, so each record is reset before
        // it is filled.
        packed = CompressedAnimationCurve();
        packed.m_Path = record.path;
        // The curve is first packed as it is. On failure a second attempt uses a copy with its
        // negative times raised to 0, leaving the clip's own curve unchanged.
        if (!packed.CompressQuaternionCurve(record.curve))
        {
            std::vector<AnimationCurveQuaternion::Key> keys;
            for (int k = 0; k < record.curve.GetKeyCount(); ++k)
            {
                keys.push_back(record.curve.GetKey(k));
                // Keys at −0.5, −0.2 and 1 become 0, 0 and 1. Their values stay, so several keys
                // can end up at time 0.
                keys.back().time = std::max(keys.back().time, 0.0f);
            }
            // Starting from a copy carries over what the curve holds besides its keys, which are
            // then replaced.
            AnimationCurveQuaternion fromZero = record.curve;
            fromZero.Assign(keys.data(), keys.data() + keys.size());
            const bool packedFromZero = packed.CompressQuaternionCurve(fromZero);
            MOXEL_ASSERT_MSG(packedFromZero, "key times from 0 always pack");
        }
        // The key count is tested before GetKey(0) is read. A start at −0.000005 lies within the
        // tolerance and is not reported, while −0.5 is, once per call however many curves are
        // affected.
        if (reported || record.curve.GetKeyCount() == 0 || !(record.curve.GetKey(0).time < kNegativeTimeTolerance))
            continue;
        LogMessage(FormatString("Animation Clip %s contains negative time keys. This may cause your animation to look "
                                "wrong, as negative time keys are not supported in compressed animation clips!",
                                GetName())
                       .c_str(),
                   0, "", 0, kLogModeLog, GetInstanceID());
        reported = true;
    }
}

void AnimationClip::DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& in)
{
    m_RotationCurves.clear();
    m_RotationCurves.reserve(in.size());
    for (const CompressedAnimationCurve& packed : in)
    {
        QuaternionCurve record;
        record.path = packed.m_Path;
        if (!packed.DecompressQuaternionCurve(record.curve))
        {
            LogError(FormatString("AnimationClip '%s': the compressed curve of '%s' holds counts that do not agree "
                                  "with its data; it is dropped",
                                  GetName(), packed.m_Path.c_str())
                         .c_str(),
                     0, GetInstanceID());
            // A dropped record leaves no placeholder, so the clip can end up with fewer rotation
            // curves than there were records, and later ones move up.
            continue;
        }
        m_RotationCurves.push_back(std::move(record));
    }
}

void AnimationClip::FireAnimationEvents(Moxel::Component& receiver, const AnimatorStateInfo& stateInfo,
                                        const AnimatorClipInfo& clipInfo, bool includeStart, bool reverse, float from,
                                        float to) const
{
    // A handler may not change the list, but the count is taken once all the same.
    const std::span<const AnimationEvent> events(m_Events.data(), m_Events.size());
    // FireEventsInStep decides which events the step crosses and calls back for each. The list it
    // gets is in the time order SortEvents established.
    FireEventsInStep(events, includeStart, reverse, from, to, [&](const AnimationEvent& event) {
        InvokeAnimationEvent(event, receiver, nullptr, &stateInfo, &clipInfo);
    });
}

DynamicArray<int32_t> AnimationClip::CollectClipInstanceIDs() const
{
    DynamicArray<int32_t> ids;
    ids.push_back(GetInstanceID());
    return ids;
}

const kinetra::ClipMuscleConstant* AnimationClip::GetRuntimeClipConstant() const
{
    // A constant whose recorded size is zero counts as none, even if the pointer is set.
    return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

float AnimationClip::GetAverageDuration() const
{
    const kinetra::ClipMuscleConstant* constant = m_MuscleClip;
    // A clip running from 0.5 to 2.5 lasts 2 seconds; without a constant the duration is 0.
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
    // Turning raises the speed by the square of half the angular speed: length 2 with angular
    // speed 1 gives 2 × (0.25 + 1) = 2.5. A clip that turns without moving still gets 0, because
    // the length is a factor.
    return static_cast<float>(length * (halfAngular * halfAngular + 1.0));
}

bool AnimationClip::IsLooping() const { return m_MuscleClip != nullptr && m_MuscleClip->m_LoopTime; }

bool AnimationClip::IsHumanMotion() const
{
    // One matching curve is enough. The class test keeps an attribute of the same name on another
    // component from counting.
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
        // With a last key at 2 and a rate of 60 the end is about 2.017; with a rate of 0 it stays
        // 2.
        Widen(range, curve.curve.back().time + (rateUsable ? 1.0f / m_SampleRate : 0.0f));
    }
    if (!m_Events.empty())
    {
        // Front and back are the earliest and latest events because loading sorted them. Keys from
        // 1 to 2 with events at 0.5 and 3 give (0.5, 3).
        Widen(range, m_Events.front().time);
        Widen(range, m_Events.back().time);
    }
    // Nothing widened the range. Substituting a real one also keeps the marker out of the cache,
    // so an empty clip is not scanned again on the next call.
    if (range == kRangeNotComputed)
        range = Range{0.0f, 1.0f};
    m_CachedRange = range;
    return range;
}
