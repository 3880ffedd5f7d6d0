// The routines of nested serializable objects, of arrays of them and of the
// serialization callbacks: each kind frames the nested commands its own
// way (type trees open a node, the converting read looks the field up).
#pragma once

#include "Platform/ScriptRuntime/Type.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Serialization/ScriptFieldKinds.h"
#include "Runtime/Mono/Serialization/ScriptManagedAccess.h"

// What a nested-object command transfers: a struct in place, or the field's
// object (created and stored when null). Without a holder a description
// runs on nothing (structs) or on an unconstructed throw-away instance.
inline ScriptFieldTarget GetNestedObjectTarget(const ScriptFieldPayload& payload, const ScriptFieldTarget& target,
                                               ScriptingObjectRef& keepAlive)
{
    ScriptFieldTarget nested = target;
    nested.holderClass = payload.fieldClass;
    nested.arrayState = nullptr;
    void* address = GetScriptFieldAddress(payload, target);
    if (payload.typeCode == ostrac::kTypeValueType)
    {
        nested.holderIsObject = address == nullptr;
        nested.holder = address;
        return nested;
    }
    keepAlive = address != nullptr ? GetOrCreateFieldObject(address, payload.fieldClass, true)
                                   : ScriptingInstantiateObject(payload.fieldClass);
    nested.holderIsObject = true;
    nested.holder = keepAlive.Get();
    return nested;
}

// The element at index: a struct in place, or the element object (created
// and stored when null).
inline void SelectArrayElement(const ScriptArrayState& state, int32_t index, ScriptingClassPtr elementClass,
                               ScriptFieldTarget& element, ScriptingObjectRef& keepAlive)
{
    void* slot = GetScriptArrayElementSlot(state, index);
    element.holderClass = elementClass;
    if (ScriptingClassIsValueType(elementClass))
    {
        element.holderIsObject = false;
        element.holder = slot;
        return;
    }
    keepAlive = GetOrCreateFieldObject(slot, elementClass, true);
    element.holderIsObject = true;
    element.holder = keepAlive.Get();
}

template <class TransferFunction>
void TransferNestedObjectCommand(const ScriptFieldPayload& payload, ScriptFieldTarget& target)
{
    TransferFunction& transfer = target.Transfer<TransferFunction>();
    ScriptFieldCommandRunState nested = ClaimNestedCommands(payload, target);
    ScriptingObjectRef keepAlive;
    ScriptFieldTarget nestedTarget = GetNestedObjectTarget(payload, target, keepAlive);
    const OpenedScriptField opened =
        OpenScriptField(transfer, payload.name, payload.typeName, GetScriptFieldAddress(payload, target), payload.metaFlags);
    if (!opened.Present())
        return;
    if (opened.Converts())
    {
        if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        {
            if (opened.converter != nullptr && nestedTarget.holder != nullptr)
                opened.converter(nestedTarget.holder, transfer);
        }
    }
    else
    {
        ScopedRemapMetaFlags<TransferFunction> scope(transfer, payload.metaFlags);
        RunNestedScriptFieldCommands(nested, nestedTarget);
    }
    CloseScriptField(transfer, opened);
}

// A count read from a stream: refused when negative or when its elements
// could not fit in the bytes left (each takes a byte at least, unless the
// element class stores nothing).
template <class TransferFunction>
bool ReadNestedArrayCount(TransferFunction& transfer, bool elementStoresBytes, int32_t& count)
{
    transfer.TransferBasicData(count);
    CachedBlockReader& reader = transfer.GetCachedReader();
    if (reader.IsOutOfBounds())
        return false;
    if (count >= 0 && (!elementStoresBytes || uint64_t(count) <= reader.GetBytesLeft()))
        return true;
    reader.MarkCorrupted();
    return false;
}

inline void RunArrayElement(const ScriptArrayState& state, int32_t index, const ScriptFieldPayload& payload,
                            ScriptFieldCommandRunState& elements, ScriptFieldTarget& element)
{
    ScriptingObjectRef keepAlive;
    SelectArrayElement(state, index, payload.elementClass, element, keepAlive);
    elements.current = elements.begin;
    RunNestedScriptFieldCommands(elements, element);
}

inline void DescribeNestedObjectArray(TypeTreeTransfer& transfer, const ScriptFieldPayload& payload,
                                      ScriptFieldCommandRunState& elements, ScriptFieldTarget& element)
{
    transfer.BeginField(payload.name, payload.elementClassName, nullptr, ToMetaFlags(payload.metaFlags));
    int32_t size = 0;
    transfer.BeginArray("Array", "Array", &size, kNoTransferMetaFlags);
    transfer.BeginField("data", "Generic Mono", nullptr, kNoTransferMetaFlags);
    element.holderIsObject = true;
    element.holder = nullptr;
    element.holderClass = nullptr;
    RunNestedScriptFieldCommands(elements, element);
    transfer.EndField();
    transfer.EndArray();
    transfer.EndField();
}

void ConvertNestedObjectArray(ConvertingReadTransfer& transfer, const ScriptFieldPayload& payload,
                              ScriptArrayState& state, ScriptFieldCommandRunState& elements, ScriptFieldTarget& element);

// The element routine of an array of nested objects.
template <class TransferFunction>
void TransferNestedObjectArrayCommand(const ScriptFieldPayload& payload, ScriptFieldTarget& target)
{
    TransferFunction& transfer = target.Transfer<TransferFunction>();
    ScriptFieldCommandRunState elements = ClaimNestedCommands(payload, target);
    ScriptArrayState& state = *target.arrayState;
    ScriptFieldTarget element = target;
    element.arrayState = nullptr;

    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        DescribeNestedObjectArray(transfer, payload, elements, element);
    else if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        ConvertNestedObjectArray(transfer, payload, state, elements, element);
    else
    {
        if constexpr (kIsBinaryRead<TransferFunction>)
        {
            int32_t count = 0;
            if (!ReadNestedArrayCount(transfer, payload.nestedCount > 0, count))
                return;
            ResizeScriptingArray(state, payload.elementClass, count);
            if (!state.array)
                return;
        }
        if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
            transfer.TransferBasicData(state.length);
        ScopedRemapMetaFlags<TransferFunction> scope(transfer, payload.metaFlags);
        for (int32_t i = 0; i < state.length; ++i)
        {
            if (IsTransferCorrupted(transfer))
                return;
            RunArrayElement(state, i, payload, elements, element);
        }
    }
}

template <class TransferFunction>
void ExecuteSerializationCallbackCommand(const ScriptFieldPayload& payload, ScriptFieldTarget& target)
{
    TransferFunction& transfer = target.Transfer<TransferFunction>();
    const bool runs = (payload.before && ScriptTransferKind<TransferFunction>::RunsBeforeSerialize(transfer)) ||
                      (payload.after && ScriptTransferKind<TransferFunction>::RunsAfterDeserialize(transfer));
    // A struct in place has no object to call the method on.
    if (!runs || target.holder == nullptr || !target.holderIsObject)
        return;
    ScriptingInvocationNoArgs invocation(payload.callback);
    invocation.target = static_cast<ScriptingObjectPtr>(target.holder);
    invocation.Invoke();
}
