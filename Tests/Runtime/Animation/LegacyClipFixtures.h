// Legacy clips made in tests: curves of straight segments between keys (so
// a sampled value is easy to foresee), events at times, and the clip read
// from its stored form and awoken as loading leaves it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Tests/Runtime/Animation/StoredClipLayout.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace legacyclips
{
// Keys joined by straight segments: each key's slopes are those of its segments.
template <class Curve, class Value> Curve Straight(std::initializer_list<std::pair<float, Value>> points)
{
    std::vector<std::pair<float, Value>> keys(points);
    std::vector<typename Curve::Key> made;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        typename Curve::Key key(keys[i].first, keys[i].second);
        const size_t next = i + 1 < keys.size() ? i + 1 : i;
        const size_t previous = i > 0 ? i - 1 : i;
        if (next != i)
            key.outSlope = (keys[next].second - keys[i].second) * (1.0f / (keys[next].first - keys[i].first));
        if (previous != i)
            key.inSlope = (keys[i].second - keys[previous].second) * (1.0f / (keys[i].first - keys[previous].first));
        made.push_back(key);
    }
    Curve curve = MakeClampedCurve<Curve>();
    curve.Assign(made.data(), made.data() + made.size());
    return curve;
}

inline FloatCurve FloatTrack(const char* path, int32_t classID, const char* attribute,
                             std::initializer_list<std::pair<float, float>> keys, int32_t scriptID = 0)
{
    FloatCurve track;
    track.path = path;
    track.classID = classID;
    track.attribute = attribute;
    track.script = PPtr<MonoScript>(scriptID);
    track.curve = Straight<AnimationCurve, float>(keys);
    return track;
}

inline Vector3Curve VectorTrack(const char* path, std::initializer_list<std::pair<float, Vector3f>> keys)
{
    Vector3Curve track;
    track.path = path;
    track.curve = Straight<AnimationCurveVec3, Vector3f>(keys);
    return track;
}

inline QuaternionCurve RotationTrack(const char* path, std::initializer_list<std::pair<float, Quaternionf>> keys)
{
    QuaternionCurve track;
    track.path = path;
    track.curve = Straight<AnimationCurveQuaternion, Quaternionf>(keys);
    return track;
}

inline AnimationEvent EventAt(float time, const char* function = "TakeFloat")
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    event.floatParameter = time;
    return event;
}

// Makes `stored` a legacy clip of that name whose range is [start, end]
// (kept by a float curve of the game object's attribute "range", which binds
// nothing), with the wrap mode and the events given.
inline void SetRange(StoredClip& stored, const char* name, float start, float end, int32_t wrapMode = 0,
                     std::vector<AnimationEvent> events = {})
{
    stored.name = name;
    stored.wrapMode = wrapMode;
    stored.floatCurves.push_back(FloatTrack("", 1, "range", {{start, 0.0f}, {end, 0.0f}}));
    stored.events = std::move(events);
}

// The clip read from `stored` and awoken; the caller destroys it.
inline AnimationClip& LoadClip(StoredClip& stored)
{
    AnimationClip* clip = ProduceObject<AnimationClip>();
    const DynamicArray<uint8_t> bytes = WriteToBytes(stored);
    const ReadResult result = ReadFromBytes<StreamedBinaryRead<false>>(*clip, bytes);
    EXPECT_FALSE(result.outOfBounds);
    clip->AwakeFromLoad(0);
    return *clip;
}

inline AnimationClip& LoadRangeClip(const char* name, float start, float end, int32_t wrapMode = 0,
                                    std::vector<AnimationEvent> events = {})
{
    StoredClip stored;
    SetRange(stored, name, start, end, wrapMode, std::move(events));
    return LoadClip(stored);
}
}  // namespace legacyclips
