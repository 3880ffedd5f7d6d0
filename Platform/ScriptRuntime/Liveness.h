// The liveness walk: which objects of a class (the engine's object wrapper
// class, to learn which engine objects script code still reaches) can be
// reached from given roots and from static fields, through registered
// fields, array elements, list items and boxed values. Unloading unused
// assets runs it, and the cycle collector marks what its roots reach with
// it. Object pointers in C++ locals and unregistered members are not seen:
// anything that must keep an engine object alive is a registered field.
#pragma once

#include <cstdint>

namespace ostrac
{
class Class;
class Object;
struct LivenessState;

// Receives a batch of reached objects (borrowed for the call).
using LivenessCallback = void (*)(Object** objects, int32_t count, void* userData);

// Objects whose class is the filter or derives from it (every object for a
// null filter) are reported, in batches of at most maxBatch objects; each
// trace reports all it reached before it returns, so that the caller can
// follow those objects while the walk goes on.
LivenessState* LivenessBegin(Class* filter, int32_t maxBatch, LivenessCallback callback, void* userData);
void LivenessFromRoot(Object* root, LivenessState* state);
void LivenessFromStatics(LivenessState* state);
// Reports anything left and frees the state.
void LivenessEnd(LivenessState* state);

// Runtime-internal: calls `visit` with the address of each reference slot
// of the object that the walk follows (static fields aside).
using ReferenceSlotVisitor = void (*)(void* slot, void* userData);
void VisitReferenceSlots(Object* object, ReferenceSlotVisitor visit, void* userData);

} // namespace ostrac
