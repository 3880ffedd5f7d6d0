// The synchronised kinds' values and thresholds. A body's state goes through
// the physics module; a transform's local position, rotation and scale are
// applied together, the rotation normalised. A received value that is not
// finite drops the whole state, so nothing a peer sends can carry a NaN into
// the physics kit or the renderer.
#include "Runtime/Networking/NetworkObservedState.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Networking/NetworkStateLayout.h"
#include "Runtime/Networking/NetworkStatePacker.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr int kRigidbodyClassID = 54;
constexpr float kPositionThreshold = 1e-5f;
constexpr float kRotationThreshold = 1e-4f;
constexpr float kVelocityThreshold = 1e-5f;

struct TransformNetworkState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

const NetworkStateLayout& TransformLayout()
{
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

template <class State>
bool AllFinite(const State& state)
{
    static_assert(sizeof(State) % sizeof(float) == 0, "a synchronised state is floats only");
    float values[sizeof(State) / sizeof(float)];
    std::memcpy(values, &state, sizeof state);
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

TransformNetworkState ReadTransform(const Transform& transform)
{
    return {transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetLocalScale()};
}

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
    if (observed.IsDerivedFrom(kRigidbodyClassID) && GetIPhysics() != nullptr)
        return NetworkObservedKind::kRigidbody;
    if (observed.IsDerivedFrom<Transform>())
        return NetworkObservedKind::kTransform;
    return NetworkObservedKind::kUnsupported;
}

void WriteObservedState(NetworkObservedKind kind, Object& observed, NetworkStatePacker& packer)
{
    MOXEL_ASSERT(packer.IsWriting() && kind != NetworkObservedKind::kUnsupported);
    if (kind == NetworkObservedKind::kRigidbody)
    {
        RigidbodyState state{};
        GetIPhysics()->GetRigidbodyState(observed, state);
        packer.Serialize(RigidbodyLayout(), state);
        return;
    }
    TransformNetworkState state = ReadTransform(static_cast<Transform&>(observed));
    packer.Serialize(TransformLayout(), state);
}

ObservedStateRead ReadObservedState(NetworkObservedKind kind, Object& observed, NetworkStatePacker& packer)
{
    MOXEL_ASSERT(packer.IsReading() && kind != NetworkObservedKind::kUnsupported);
    if (kind == NetworkObservedKind::kRigidbody)
    {
        RigidbodyState current{};
        GetIPhysics()->GetRigidbodyState(observed, current);
        return ReadAndApply(current, RigidbodyLayout(), packer,
                            [&](const RigidbodyState& state) { GetIPhysics()->SetRigidbodyState(observed, state); });
    }
    auto& transform = static_cast<Transform&>(observed);
    return ReadAndApply(ReadTransform(transform), TransformLayout(), packer, [&](const TransformNetworkState& state) {
        transform.SetLocalTRS(state.position, state.rotation, state.scale);
    });
}
