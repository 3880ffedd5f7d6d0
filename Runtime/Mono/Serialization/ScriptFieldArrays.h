// The routines of array and List`1 fields: the execute routine every array
// command of a kind shares, and one element routine per value kind that
// moves the managed elements through a temporary native buffer.
#pragma once

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Mono/Serialization/ScriptFieldValues.h"

// The native elements of one array for the length of one command.
template <class Native>
using ScriptElementBuffer = std::vector<Native, stl_allocator<Native, kMemTempAllocId, 16>>;

// Every managed element is converted into the matching native entry of the buffer, which ends up
// exactly as long as the array. The value category picks the conversion at compile time: a byte
// copy, UTF-8 text, an instance ID, or a copy of the native object behind a wrapper. A wrapper
// without a native object leaves its entry as resize created it.
template <ScriptValueKind kKind>
void ScriptingArrayToElementBuffer(const ScriptArrayState& state,
                                   ScriptElementBuffer<typename ScriptNativeValue<kKind>::Type>& buffer)
{
    using Native = typename ScriptNativeValue<kKind>::Type;
    constexpr ScriptValueCategory kCategory = ScriptNativeValue<kKind>::kCategory;
    // Without an array state.length is -1, which would turn into a huge size_t in the resize, so
    // the length is forced to 0.
    const int32_t length = state.array ? state.length : 0;
    buffer.resize(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i)
    {
        void* slot = GetScriptArrayElementSlot(state, i);
        Native& element = buffer[static_cast<size_t>(i)];
        if constexpr (kCategory == ScriptValueCategory::kPlain)
            std::memcpy(&element, slot, sizeof(Native));
        else if constexpr (kCategory == ScriptValueCategory::kString)
        {
            const std::string utf8 = ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(LoadScriptReference(slot)));
            element.assign(utf8.data(), utf8.size());
        }
        else if constexpr (kCategory == ScriptValueCategory::kReference)
            element.instanceID = GetScriptReferenceInstanceID(LoadScriptReference(slot));
        else if (const Native* native = GetScriptWrapperNative<Native>(LoadScriptReference(slot)))
            element = *native;
    }
}

// The reverse of ScriptingArrayToElementBuffer: sizes the managed array to the buffer, then fills
// it slot by slot. The state is both input and output, because the resize acts on the caller's
// copy; the field itself sees a new array only once ExecuteArrayFieldCommand stores the state.
template <ScriptValueKind kKind>
void ElementBufferToScriptingArray(const ScriptElementBuffer<typename ScriptNativeValue<kKind>::Type>& buffer,
                                   ScriptArrayState& state, ScriptingClassPtr elementClass, uint32_t transferFlags)
{
    using Native = typename ScriptNativeValue<kKind>::Type;
    constexpr ScriptValueCategory kCategory = ScriptNativeValue<kKind>::kCategory;
    // Has to come before any slot is taken: the loop below runs to state.length but indexes the
    // buffer, so the two lengths must agree.
    ResizeScriptingArray(state, elementClass, static_cast<int32_t>(buffer.size()));
    if (!state.array)
        return;
    for (int32_t i = 0; i < state.length; ++i)
    {
        void* slot = GetScriptArrayElementSlot(state, i);
        const Native& element = buffer[static_cast<size_t>(i)];
        if constexpr (kCategory == ScriptValueCategory::kPlain)
            std::memcpy(slot, &element, sizeof(Native));
        else if constexpr (kCategory == ScriptValueCategory::kString)
            StoreScriptReference(slot, CreateScriptingString(element.c_str()).Get());
        else if constexpr (kCategory == ScriptValueCategory::kReference)
            StoreScriptReference(slot, ResolveScriptReference(element.instanceID, transferFlags, elementClass).Get());
        else
        {
            // Declared outside the condition so that it lives until the copy through the native
            // pointer is done. A null pointer skips the element.
            ScriptingObjectRef wrapper;
            if (Native* native = GetOrCreateSpecialValue<Native>(slot, elementClass, wrapper))
                *native = element;
        }
    }
}

// A separate pass after the whole array is filled, so each callback runs with all elements already
// in place. A missing array makes it do nothing.
inline void CallGUIStyleAfterDeserializeOnElements(const ScriptArrayState& state)
{
    for (int32_t i = 0; state.array && i < state.length; ++i)
        CallGUIStyleAfterDeserialize(LoadScriptReference(GetScriptArrayElementSlot(state, i)));
}

// The description of an array of references names the element class.
inline void DescribeReferenceArray(TypeTreeTransfer& transfer, const ScriptFieldPayload& payload)
{
    transfer.BeginField(payload.name, "vector", nullptr, ToMetaFlags(payload.metaFlags));
    // Only a placeholder: the description never looks at the managed array, so it comes out the
    // same for a null, an empty or a filled field.
    int32_t size = 0;
    transfer.BeginArray("Array", "Array", &size, kNoTransferMetaFlags);
    CoreString typeName;
    MakePPtrTypeName(typeName, payload.elementClass);
    // One element is described whatever the length. typeName is a local of the whole function, so
    // the pointer passed here stays valid until the closing calls have run.
    transfer.BeginField("data", typeName.c_str(), nullptr, kNoTransferMetaFlags);
    int32_t instanceID = 0;
    transfer.TransferPPtr(instanceID);
    transfer.EndField();
    transfer.EndArray();
    transfer.EndField();
}

template <ScriptValueKind kKind>
void RemapArrayElements(PPtrRemapTransfer& transfer, const ScriptFieldPayload& payload, ScriptArrayState& state)
{
    using Native = typename ScriptNativeValue<kKind>::Type;
    // For the other value kinds the body compiles to nothing and the array stays untouched.
    if constexpr (kKind == ScriptValueKind::kReference || kKind == ScriptValueKind::kGUIStyle)
    {
        ScriptElementBuffer<Native> buffer;
        ScriptingArrayToElementBuffer<kKind>(state, buffer);
        {
            // The inner braces end the scope, and with it the pushed meta flags, before the
            // managed array is filled again.
            ScopedRemapMetaFlags<PPtrRemapTransfer> scope(transfer, payload.metaFlags);
            for (Native& element : buffer)
                transfer.Transfer(element, "data");
        }
        // Runs whether or not the transfer is writing back; IsWritingBack only decides later, in
        // ExecuteArrayFieldCommand, whether the state is stored into the field.
        ElementBufferToScriptingArray<kKind>(buffer, state, payload.elementClass, transfer.GetFlags());
        if constexpr (kKind == ScriptValueKind::kGUIStyle)
            CallGUIStyleAfterDeserializeOnElements(state);
    }
}

// The element routine of an array of one value kind.
template <class TransferFunction, ScriptValueKind kKind>
void TransferScriptValueArray(const ScriptFieldPayload& payload, ScriptFieldTarget& target)
{
    using Native = typename ScriptNativeValue<kKind>::Type;
    TransferFunction& transfer = target.Transfer<TransferFunction>();
    // Dereferenced unchecked: the routine may only be called through an array command, which
    // points arrayState at its own local state first.
    ScriptArrayState& state = *target.arrayState;
    const TransferMetaFlags metaFlags = ToMetaFlags(payload.metaFlags);
    ScriptElementBuffer<Native> buffer;

    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        RemapArrayElements<kKind>(transfer, payload, state);
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer> && kKind == ScriptValueKind::kReference)
        DescribeReferenceArray(transfer, payload);
    else if constexpr (!TransferFunction::kIsReading)
    {
        // Only the binary writer needs real elements. A type tree passes the empty buffer, since
        // its description depends on the element type and not on the contents.
        if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
            ScriptingArrayToElementBuffer<kKind>(state, buffer);
        transfer.Transfer(buffer, payload.name, metaFlags);
        if constexpr (kAlignsAfter<Native>)
            transfer.Align();
    }
    else
    {
        // Elements the stored data lacks keep the array's values.
        if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
            ScriptingArrayToElementBuffer<kKind>(state, buffer);
        // The alignment that follows uses the same condition as the writing branch, which keeps
        // reader and writer at the same position after the array.
        transfer.Transfer(buffer, payload.name, metaFlags);
        if constexpr (kAlignsAfter<Native>)
            transfer.Align();
        // A refused count leaves the field's array as it was.
        if (!DidReadScriptField(transfer) || IsTransferCorrupted(transfer))
            return;
        // A stored count of 0 gets here as well and sizes the array to 0.
        ElementBufferToScriptingArray<kKind>(buffer, state, payload.elementClass, transfer.GetFlags());
        if constexpr (kKind == ScriptValueKind::kGUIStyle)
            CallGUIStyleAfterDeserializeOnElements(state);
    }
}

// The execute routine of every array command: the field's array (or a
// List`1's item array and count) handed to the element routine, and stored
// back by the kinds that produce a new one.
template <class TransferFunction>
void ExecuteArrayFieldCommand(const ScriptFieldPayload& payload, ScriptFieldTarget& target)
{
    [[maybe_unused]] TransferFunction& transfer = target.Transfer<TransferFunction>();
    ScriptArrayFieldAccessor accessor(payload, target);
    ScriptArrayState state = accessor.GetArray();
    constexpr bool kNeedsArray = std::is_same_v<TransferFunction, BinaryWriteTransfer> ||
                                 std::is_same_v<TransferFunction, PPtrRemapTransfer>;
    if constexpr (kNeedsArray)
    {
        // A null field is handled as an empty array. On a binary write this changes the local
        // state only, because storesBack is false there and the field stays null.
        if (state.length == -1)
            ResizeScriptingArray(state, payload.elementClass, 0);
    }
    // A copy, so the caller's target never keeps a pointer to the local state. The runState
    // pointer is shared, so nested commands claimed through the copy still advance the caller's
    // run.
    ScriptFieldTarget elementTarget = target;
    elementTarget.arrayState = &state;
    payload.elementRoutine(payload, elementTarget);

    bool storesBack = TransferFunction::kIsReading;
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        storesBack = transfer.IsWritingBack();
    // A length of -1 means that there is still no array, as when a converting read finds no stored
    // field for a null one; the field is then left alone.
    if (storesBack && state.length != -1)
        accessor.StoreArray(state);
}
