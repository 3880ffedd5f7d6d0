// The synchronised kinds' values and thresholds. A body's state goes through
// the physics module and a legacy animation's states through the animation
// module's provider (none without one); a transform's local position,
// rotation and scale are applied together, the rotation normalised. A received value that is not
// finite drops the whole state, so nothing a peer sends can carry a NaN into
// the physics kit or the renderer.
#include "Runtime/Networking/NetworkObservedState.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Networking/NetworkScriptState.h"
#include "Runtime/Networking/NetworkStateLayout.h"
#include "Runtime/Networking/NetworkStatePacker.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Bodies and legacy animations are recognised by these class numbers, while transforms and script
// components are recognised by their C++ type in FindObservedKind.
constexpr int kRigidbodyClassID = 54;
constexpr int kAnimationClassID = 111;
// Shared by a transform's position and scale and by a body's position.
constexpr float kPositionThreshold = 1e-5f;
constexpr float kRotationThreshold = 1e-4f;
constexpr float kVelocityThreshold = 1e-5f;
// Applies to an animation state's weight and its time alike.
constexpr float kAnimationThreshold = 0.01f;

// A transform's state as one plain block of floats. TransformLayout reaches the fields by offset
// and AllFinite copies the block as a float array, so a field added here must be made of floats
// and needs its own entry in the layout.
struct TransformNetworkState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

const NetworkStateLayout& TransformLayout()
{
    // Built on the first call and shared from then on. Writing and reading both go through this
    // one object, which keeps the two directions agreed on the fields, their order and their
    // thresholds.
    static const NetworkStateLayout layout =
        NetworkStateLayout()
            .AddVector3(offsetof(TransformNetworkState, position), kPositionThreshold)
            .AddQuaternion(offsetof(TransformNetworkState, rotation), kRotationThreshold)
            .AddVector3(offsetof(TransformNetworkState, scale), kPositionThreshold);
    return layout;
}

const NetworkStateLayout& RigidbodyLayout()
{
    static const NetworkStateLayout layout =
        NetworkStateLayout()
            .AddVector3(offsetof(RigidbodyState, position), kPositionThreshold)
            .AddQuaternion(offsetof(RigidbodyState, rotation), kRotationThreshold)
            .AddVector3(offsetof(RigidbodyState, velocity), kVelocityThreshold)
            .AddVector3(offsetof(RigidbodyState, angularVelocity), kVelocityThreshold);
    return layout;
}

// Looks at the state as an array of floats, so it needs no knowledge of the fields. The assertion
// checks only that the size is a multiple of a float's. A struct with a bool and padding, such as
// AnimationNetworkState, could satisfy it too, so animation values are tested by name in
// SerializeAnimationRecords instead.
template <class State>
bool AllFinite(const State& state)
{
    static_assert(sizeof(State) % sizeof(float) == 0, "a synchronised state is floats only");
    float values[sizeof(State) / sizeof(float)];
    // Copying the bytes avoids reading the struct through a float pointer, which the language's
    // aliasing rules do not allow for a whole struct.
    std::memcpy(values, &state, sizeof state);
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// One animation state as it travels: the enabled flag is a single bit.
struct AnimationNetworkState
{
    bool enabled;
    float weight;
    float time;
};

const NetworkStateLayout& AnimationLayout()
{
    static const NetworkStateLayout layout = NetworkStateLayout()
                                                 .AddBool(offsetof(AnimationNetworkState, enabled))
                                                 .AddFloat(offsetof(AnimationNetworkState, weight), kAnimationThreshold)
                                                 .AddFloat(offsetof(AnimationNetworkState, time), kAnimationThreshold);
    return layout;
}

// The observed animation's records, in the provider's state order.
std::vector<AnimationStateNetworkRecord> ReadAnimationRecords(IAnimationStateNetworkProvider& provider,
                                                              Object& animation)
{
    // A negative count becomes an empty list; cast straight to size_t, -1 would ask for an
    // enormous vector.
    std::vector<AnimationStateNetworkRecord> records(
        static_cast<size_t>(std::max(0, provider.GetNetworkAnimationStateCount(animation))));
    provider.GetNetworkAnimationStates(animation, records.data(), static_cast<int>(records.size()));
    return records;
}

// Every record through the packer in turn; false when a received value is
// not finite, so that none of them is applied.
bool SerializeAnimationRecords(std::vector<AnimationStateNetworkRecord>& records, NetworkStatePacker& packer)
{
    // With no records the answer stays true: an empty set has nothing to refuse.
    bool finite = true;
    for (AnimationStateNetworkRecord& record : records)
    {
        // Any non-zero byte counts as enabled, so 255 goes in as true and is stored back as 1.
        AnimationNetworkState state{record.enabled != 0, record.weight, record.time};
        // Runs for every record, even after a value that is not finite, so the packer still passes
        // over the whole animation. Only the verdict is remembered.
        packer.Serialize(AnimationLayout(), state);
        finite = finite && std::isfinite(state.weight) && std::isfinite(state.time);
        record = {static_cast<uint8_t>(state.enabled ? 1 : 0), state.weight, state.time};
    }
    return finite;
}

TransformNetworkState ReadTransform(const Transform& transform)
{
    return {transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetLocalScale()};
}

// The state arrives by value, holding what the object has now. A field the packer could not read
// therefore keeps its present value: if only the position arrives, apply sets the new position
// with the old rotation and scale, and the result is kShort. The finite test comes before apply,
// so a refused state leaves the object untouched.
template <class State, class Apply>
ObservedStateRead ReadAndApply(State state, const NetworkStateLayout& layout, NetworkStatePacker& packer, Apply apply)
{
    packer.Serialize(layout, state);
    if (!AllFinite(state))
        return ObservedStateRead::kNotFinite;
    apply(state);
    return packer.IsOk() ? ObservedStateRead::kApplied : ObservedStateRead::kShort;
}
}  // namespace

NetworkObservedKind FindObservedKind(const Object& observed)
{
    // A body counts as one only while the physics module is present; otherwise it falls through to
    // the later tests. WriteObservedState and ReadObservedState use GetIPhysics() unchecked on the
    // strength of this, so their kind must come from here.
    if (observed.IsDerivedFrom(kRigidbodyClassID) && GetIPhysics() != nullptr)
        return NetworkObservedKind::kRigidbody;
    if (observed.IsDerivedFrom<Transform>())
        return NetworkObservedKind::kTransform;
    if (observed.IsDerivedFrom(kAnimationClassID))
        return NetworkObservedKind::kAnimation;
    if (observed.IsDerivedFrom<MonoBehaviour>())
        return NetworkObservedKind::kScript;
    return NetworkObservedKind::kUnsupported;
}

void WriteObservedState(NetworkObservedKind kind, Object& observed, NetworkStatePacker& packer,
                        const NetworkMessageInfo& info)
{
    MOXEL_ASSERT(packer.IsWriting() && kind != NetworkObservedKind::kUnsupported);
    if (kind == NetworkObservedKind::kScript)
    {
        // The result can be ignored: a script's value is refused only while reading, so a write
        // returns true.
        SerializeScriptState(static_cast<MonoBehaviour&>(observed), packer, info);
        return;
    }
    if (kind == NetworkObservedKind::kRigidbody)
    {
        RigidbodyState state{};
        // Filled by the physics module; the zeroed state is only its starting point.
        GetIPhysics()->GetRigidbodyState(observed, state);
        packer.Serialize(RigidbodyLayout(), state);
        return;
    }
    if (kind == NetworkObservedKind::kAnimation)
    {
        if (IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider())
        {
            std::vector<AnimationStateNetworkRecord> records = ReadAnimationRecords(*provider, observed);
            // The verdict is not used when writing; the receiving side tests the values before it
            // applies them.
            SerializeAnimationRecords(records, packer);
        }
        return;
    }
    TransformNetworkState state = ReadTransform(static_cast<Transform&>(observed));
    packer.Serialize(TransformLayout(), state);
}

ObservedStateRead ReadObservedState(NetworkObservedKind kind, Object& observed, NetworkStatePacker& packer,
                                    const NetworkMessageInfo& info)
{
    MOXEL_ASSERT(packer.IsReading() && kind != NetworkObservedKind::kUnsupported);
    if (kind == NetworkObservedKind::kScript)
    {
        // The script has stored its own values by the time this returns, so what follows only
        // reports how the read went.
        if (!SerializeScriptState(static_cast<MonoBehaviour&>(observed), packer, info))
            return ObservedStateRead::kNotFinite;
        return packer.IsOk() ? ObservedStateRead::kApplied : ObservedStateRead::kShort;
    }
    if (kind == NetworkObservedKind::kRigidbody)
    {
        RigidbodyState current{};
        // Taken before reading, so that values missing from the message keep the body's current
        // ones.
        GetIPhysics()->GetRigidbodyState(observed, current);
        return ReadAndApply(current, RigidbodyLayout(), packer,
                            [&](const RigidbodyState& state) { GetIPhysics()->SetRigidbodyState(observed, state); });
    }
    if (kind == NetworkObservedKind::kAnimation)
    {
        IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
        // Without a provider the packer is left where it was and the state counts as applied,
        // though nothing changes.
        if (provider == nullptr)
            return ObservedStateRead::kApplied;
        // The number of records comes from the local animation, not from the message: with three
        // local states, three records are read. They are matched by position alone, so both sides
        // need the same state order.
        std::vector<AnimationStateNetworkRecord> records = ReadAnimationRecords(*provider, observed);
        if (!SerializeAnimationRecords(records, packer))
            return ObservedStateRead::kNotFinite;
        // A short read is applied too, since records that did not arrive still hold the values
        // read from the animation just above.
        provider->SetNetworkAnimationStates(observed, records.data(), static_cast<int>(records.size()));
        return packer.IsOk() ? ObservedStateRead::kApplied : ObservedStateRead::kShort;
    }
    auto& transform = static_cast<Transform&>(observed);
    // The lambda holds the transform by reference, which is sound because ReadAndApply calls it
    // before returning and does not keep it.
    return ReadAndApply(ReadTransform(transform), TransformLayout(), packer, [&](const TransformNetworkState& state) {
        transform.SetLocalTRS(state.position, state.rotation, state.scale);
    });
}
