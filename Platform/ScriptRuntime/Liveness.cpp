// The reachability walk over registered fields, arrays and boxes, with an
// explicit stack so that long chains of objects cannot overflow the call stack.
#include "Platform/ScriptRuntime/Liveness.h"

#include <unordered_set>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassRegistry.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace ostrac
{
// Walks the object graph depth first from given roots and static fields. Reach puts each object it
// meets for the first time on `pending`; Drain pops it, adds it to `batch` when it passes the
// filter, and scans its slots, which lead back to Reach. Both trace functions share one state from
// LivenessBegin to LivenessEnd, so an object reached by several traces is reported once. The state
// holds plain pointers and no references: an object must not be freed while a walk that met it
// goes on.
struct LivenessState
{
    LivenessState(Class* filterClass, int32_t batchSize, LivenessCallback report, void* reportData)
        : filter(filterClass), maxBatch(batchSize), callback(report), userData(reportData)
    {
    }

    Class* filter;
    int32_t maxBatch;
    LivenessCallback callback;
    void* userData;
    std::unordered_set<Object*, std::hash<Object*>, std::equal_to<Object*>,
                       stl_allocator<Object*, kMemScriptingNativeRuntimeId>>
        visited;
    MetadataVector<Object*> pending;
    MetadataVector<Object*> batch;
};

namespace
{
void Reach(LivenessState& state, Object* object)
{
    // Marked when pushed, not when popped, so a cycle ends and an object waits in `pending` at
    // most once.
    if (object != nullptr && state.visited.insert(object).second)
        state.pending.push_back(object);
}

void FlushBatch(LivenessState& state)
{
    if (state.batch.empty())
        return;
    state.callback(state.batch.data(), static_cast<int32_t>(state.batch.size()), state.userData);
    state.batch.clear();
}

// The reference slots of an object, in the order the walk follows them.
// `holder` is where offsets count from: the object, or a value's address less the header.
template <class Visit> void VisitValueSlots(Class* valueClass, void* value, Visit& visit);

template <class Visit> void VisitFieldSlots(const Field* field, char* holder, Visit& visit)
{
    Class* type = field->GetType()->klass;
    void* address = field->IsStatic() ? field->GetAddress(nullptr) : holder + field->GetOffset();
    if (type->IsValueType())
        VisitValueSlots(type, address, visit);
    else
        visit(address);
}

template <class Visit> void VisitValueSlots(Class* valueClass, void* value, Visit& visit)
{
    // Offsets inside a value count as if the object header stood before it: for a value at address
    // 1000 the holder is 984, and a field at offset 24 lies at 1008.
    char* holder = static_cast<char*>(value) - sizeof(Object);
    for (Field* field : valueClass->GetFields())
    {
        // Following statics here would never end for a value type with a static field of its own
        // type.
        if (!field->IsStatic())
            VisitFieldSlots(field, holder, visit);
    }
}

template <class Visit> void VisitObjectSlots(Object* object, Visit& visit)
{
    Class* klass = object->GetClass();
    if (klass->IsArray())
    {
        ArrayBase* array = static_cast<ArrayBase*>(object);
        Class* elementClass = array->GetElementClass();
        for (int32_t i = 0; i < array->GetLength(); ++i)
        {
            if (elementClass->IsValueType())
                VisitValueSlots(elementClass, array->GetElementAddress(i), visit);
            else
                visit(array->GetElementAddress(i));
        }
        return;
    }
    // An object of a value type is a box, so its fields are read from the value inside it.
    if (klass->IsValueType())
    {
        VisitValueSlots(klass, static_cast<BoxedValue*>(object)->GetValue(), visit);
        return;
    }
    // Each level adds its own class's fields; inherited ones count their offsets from the same
    // object start.
    for (Class* level = klass; level != nullptr; level = level->GetParent())
    {
        for (Field* field : level->GetFields())
        {
            if (!field->IsStatic())
                VisitFieldSlots(field, reinterpret_cast<char*>(object), visit);
        }
    }
}

struct ReachThroughSlot
{
    LivenessState& state;
    void operator()(void* slot) const { Reach(state, LoadReference(slot)); }
};

void ScanObject(LivenessState& state, Object* object)
{
    ReachThroughSlot reach{state};
    VisitObjectSlots(object, reach);
}

void Drain(LivenessState& state)
{
    while (!state.pending.empty())
    {
        Object* object = state.pending.back();
        state.pending.pop_back();
        if (state.filter == nullptr || object->GetClass()->IsSubclassOf(state.filter))
        {
            state.batch.push_back(object);
            if (static_cast<int32_t>(state.batch.size()) >= state.maxBatch)
                FlushBatch(state);
        }
        // Objects that fail the filter are scanned too, since a match may be reachable only
        // through them.
        ScanObject(state, object);
    }
}
} // namespace

LivenessState* LivenessBegin(Class* filter, int32_t maxBatch, LivenessCallback callback, void* userData)
{
    if (callback == nullptr)
    {
        LogError("The liveness walk needs a callback");
        return nullptr;
    }
    // A batch size of zero or less becomes 1, so each match is reported on its own.
    return LabelNewObject<LivenessState>(kMemScriptingNativeRuntime, filter, maxBatch > 0 ? maxBatch : 1, callback,
                                         userData);
}

void LivenessFromRoot(Object* root, LivenessState* state)
{
    if (state == nullptr)
        return;
    // A null root, or one an earlier trace already reached, adds nothing to the walk.
    Reach(*state, root);
    Drain(*state);
    FlushBatch(*state);
}

void LivenessFromStatics(LivenessState* state)
{
    ClassRegistry* registry = ClassRegistry::Get();
    if (state == nullptr || registry == nullptr)
        return;
    for (Class* klass : registry->GetClasses())
    {
        for (Field* field : klass->GetFields())
        {
            if (field->IsStatic() && (field->GetFlags() & kFieldLiteral) == 0)
            {
                ReachThroughSlot reach{*state};
                // The null holder is never used: a static field's address comes from GetAddress.
                VisitFieldSlots(field, nullptr, reach);
            }
        }
    }
    Drain(*state);
    FlushBatch(*state);
}

// Goes one object deep and needs no state: the visitor also gets slots that hold null, and the
// object itself must not be null.
void VisitReferenceSlots(Object* object, ReferenceSlotVisitor visit, void* userData)
{
    auto call = [visit, userData](void* slot) {
        visit(slot, userData);
    };
    VisitObjectSlots(object, call);
}

void LivenessEnd(LivenessState* state)
{
    if (state == nullptr)
        return;
    FlushBatch(*state);
    LabelDeleteObject(state, kMemScriptingNativeRuntime);
}

} // namespace ostrac
