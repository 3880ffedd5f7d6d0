// The kinds of component a network view can synchronise, tried in their
// order on the observed object, and how each one's state passes through the
// packer: its values, their thresholds, where they are read and applied. A
// script component's state is what its own OnSerializeNetworkView writes.
#pragma once

class NetworkStatePacker;
class Object;
struct NetworkMessageInfo;

enum class NetworkObservedKind
{
    kRigidbody,
    kTransform,
    kAnimation,
    kScript,
    kUnsupported,
};

NetworkObservedKind FindObservedKind(const Object& observed);

// Writes the observed object's state through the packer; a script hears info.
void WriteObservedState(NetworkObservedKind kind, Object& observed, NetworkStatePacker& packer,
                        const NetworkMessageInfo& info);

// What came of reading a state.
enum class ObservedStateRead
{
    kApplied,
    // Some value did not read; the ones that did were applied.
    kShort,
    // A value was not finite: nothing was applied.
    kNotFinite,
};

// Reads a state through the packer and applies it to the observed object. A
// script reads and applies its values itself; a value of its that is not
// finite is kept from it and the state reads as not finite.
ObservedStateRead ReadObservedState(NetworkObservedKind kind, Object& observed, NetworkStatePacker& packer,
                                    const NetworkMessageInfo& info);
