// The one place where the routines of every transfer kind are instantiated:
// the kinds' routine tables and the entry points.
#include "Runtime/Mono/Serialization/TransferScriptFields.h"

#include <type_traits>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/Serialization/ScriptFieldArrays.h"
#include "Runtime/Mono/Serialization/ScriptFieldBuilder.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandCache.h"
#include "Runtime/Mono/Serialization/ScriptFieldNested.h"

namespace
{
// Runs a script class's field commands against one managed instance, for each kind of transfer.
// The public overloads forward to TransferScriptFieldsOfKind, which takes the cached command list
// or builds a temporary one from the kind's routine table, then runs it on a target holding the
// instance and the transfer. The tables come from MakeKindRoutines, once per kind, and are also
// handed out by key. The converting read, which looks stored fields up by name, has two paths of
// its own: ReadUnderStoredName for renamed fields and ConvertNestedObjectArray for arrays of
// nested objects.
bool IsScriptFieldStored(ConvertingReadTransfer& transfer, const ScriptFieldPayload& payload, const char* name)
{
    // Any answer but absent counts as stored; what the field is stored as is left to the routine
    // that reads it.
    if (transfer.BeginField(name, payload.typeName, nullptr, true) == kStoredFieldAbsent)
        return false;
    // Closes the probe without reading, so the routine can open the same field again by name.
    transfer.EndField();
    return true;
}

// A renamed field's data is read from its former name only when the current
// one is not stored: data stored under both was last written by today's class.
void ReadUnderStoredName(const ScriptFieldPayload& payload, ScriptFieldTarget& target)
{
    MOXEL_ASSERT(payload.formerName != nullptr && payload.renamedFieldRoutine != nullptr);
    // The target does not carry the transfer's kind in its type. This cast holds because the
    // routine is put only into the converting read's table.
    ConvertingReadTransfer& transfer = target.Transfer<ConvertingReadTransfer>();
    // The former name is probed only when the current one is absent. With neither stored, the
    // routine still runs under the current name and treats the field as it would any absent one.
    if (IsScriptFieldStored(transfer, payload, payload.name) ||
        !IsScriptFieldStored(transfer, payload, payload.formerName))
    {
        payload.renamedFieldRoutine(payload, target);
        return;
    }
    // The payload is const and may belong to a cached command list, so the name is swapped in a
    // copy. Everything else, such as the class and the field's place, stays that of the current
    // field.
    ScriptFieldPayload former = payload;
    former.name = payload.formerName;
    payload.renamedFieldRoutine(former, target);
}

// Fills one table by folding over the value kinds. The sequence starts at 0 and each index is
// shifted by one, so with a kind count of 5 the indices 0 to 3 fill slots 1 to 4.
template <class TransferFunction, size_t... kKinds>
ScriptFieldKindRoutines MakeKindRoutines(std::index_sequence<kKinds...>)
{
    ScriptFieldKindRoutines routines{};
    // Index 0 (kNone) stays empty.
    ((routines.values[kKinds + 1] = &TransferScriptValueField<TransferFunction, static_cast<ScriptValueKind>(kKinds + 1)>),
     ...);
    ((routines.arrayElements[kKinds + 1] =
          &TransferScriptValueArray<TransferFunction, static_cast<ScriptValueKind>(kKinds + 1)>),
     ...);
    routines.executeArray = &ExecuteArrayFieldCommand<TransferFunction>;
    routines.nestedObject = &TransferNestedObjectCommand<TransferFunction>;
    routines.nestedObjectArray = &TransferNestedObjectArrayCommand<TransferFunction>;
    routines.callback = &ExecuteSerializationCallbackCommand<TransferFunction>;
    // The other kinds leave this entry as it was initialised, because ReadUnderStoredName can work
    // on a ConvertingReadTransfer alone.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        routines.formerName = &ReadUnderStoredName;
    return routines;
}

template <class TransferFunction>
const ScriptFieldKindRoutines& KindRoutines()
{
    // A function-local static: each transfer kind gets its own table, built on first use with the
    // language's thread-safe initialisation. The returned reference stays valid for later callers.
    static const ScriptFieldKindRoutines routines =
        MakeKindRoutines<TransferFunction>(std::make_index_sequence<ScriptFieldKindRoutines::kValueKindCount - 1>());
    return routines;
}

template <class TransferFunction>
void TransferScriptFieldsOfKind(TransferFunction& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                                MonoScriptCache* cache)
{
    constexpr TransferKey kKey = ScriptTransferKind<TransferFunction>::kKey;
    const ScriptingManager* manager = GetScriptingManager();
    // Without a class or a scripting manager nothing is transferred and nothing is logged. A null
    // instance is not a reason to stop, since a type tree can describe the class alone.
    if (klass == nullptr || manager == nullptr)
        return;
    // Passed to the cache lookup and then on to the temporary list, so a build for this call
    // starts from what the lookup has already reported.
    bool depthErrorReported = false;
    const ScriptFieldCommandArray* commands = GetScriptFieldCommandList(cache, kKey, depthErrorReported);
    // Declared outside the branch because commands may point into it until the run below has
    // finished.
    ScriptFieldCommandList temporary;
    if (commands == nullptr)
    {
        temporary.depthErrorReported = depthErrorReported;
        const ScriptFieldBuildContext context{klass, klass, &manager->GetCommonClasses(), 0, kKey};
        BuildScriptFieldCommands(KindRoutines<TransferFunction>(), context, temporary, false);
        commands = &temporary.commands;
    }
    ScriptFieldTarget target{true, instance, klass, nullptr, &transfer, nullptr};
    RunScriptFieldCommands(commands->begin(), commands->end(), target);
}
} // namespace

const ScriptFieldKindRoutines& GetScriptFieldKindRoutines(TransferKey key)
{
    switch (key)
    {
    case kTransferKeyRead:
        return KindRoutines<BinaryReadTransfer>();
    case kTransferKeySwappedRead:
        return KindRoutines<SwappedBinaryReadTransfer>();
    case kTransferKeyWrite:
        return KindRoutines<BinaryWriteTransfer>();
    case kTransferKeyConvertingRead:
        return KindRoutines<ConvertingReadTransfer>();
    case kTransferKeyTypeTree:
        return KindRoutines<TypeTreeTransfer>();
    // The remap kind has no case of its own, so any key not listed above gets its table. A new
    // transfer kind needs a case here.
    default:
        return KindRoutines<PPtrRemapTransfer>();
    }
}

void ConvertNestedObjectArray(ConvertingReadTransfer& transfer, const ScriptFieldPayload& payload,
                              ScriptArrayState& state, ScriptFieldCommandRunState& elements, ScriptFieldTarget& element)
{
    ConversionFunction converter = nullptr;
    const int found = transfer.BeginField(payload.name, payload.elementClassName, &converter, true);
    if (found == kStoredFieldAbsent)
        return;
    // An array stored as another type is closed unread and the state keeps the array it came with;
    // the converter is not called.
    if (found == kStoredFieldConvert)
    {
        transfer.EndField();
        return;
    }
    // A state without an array has length -1, which becomes 0 here, so a negative count is never
    // handed to BeginArray.
    int32_t size = state.length > 0 ? state.length : 0;
    if (transfer.BeginArray("Array", "Array", size))
    {
        // Data refused earlier reads as zeros: it must not resize the array.
        if (!IsTransferCorrupted(transfer) && transfer.AcceptArrayCount(size))
        {
            // Changes the state only; storing the array into its field is left to the caller. An
            // array of the right length is kept, and its elements are read in place.
            ResizeScriptingArray(state, payload.elementClass, size);
            if (state.array && size > 0)
            {
                // Elements are stored as "Generic Mono"; asked for under their
                // class's name, their fields' former names are found too.
                if (transfer.BeginField("data", payload.elementClassName, nullptr, true) == kStoredFieldFixed)
                {
                    // One positioned pass: every element at first + size × index.
                    const size_t first = transfer.GetCurrentPosition();
                    // With first at 100 and elements of 12 bytes, index 3 is read at 136. The loop
                    // stops at the first element that cannot be selected, and the rest keep what
                    // they held.
                    for (int32_t i = 0; i < size && transfer.SelectFixedArrayElement(first, i); ++i)
                        RunArrayElement(state, i, payload, elements, element);
                    transfer.EndField();
                }
                else
                {
                    transfer.EndField();
                    // The probe above counted as an element: without this the
                    // first read would take the second element's place.
                    transfer.RestartArrayElements();
                    for (int32_t i = 0; i < size && !IsTransferCorrupted(transfer); ++i)
                    {
                        const int elementFound =
                            transfer.BeginField("data", payload.elementClassName, &converter, true);
                        // An absent element leaves its slot as it is, and the index still moves
                        // on.
                        if (elementFound == kStoredFieldAbsent)
                            continue;
                        // An element stored as another type is not read, but it is closed like the
                        // others so that the next lookup can go on from it.
                        if (elementFound != kStoredFieldConvert)
                            RunArrayElement(state, i, payload, elements, element);
                        transfer.EndField();
                    }
                }
            }
        }
        transfer.EndArray();
    }
    transfer.EndField();
}

// Overloads instead of a public template keep the instantiations here; callers need only the
// header's forward declarations.
void TransferScriptFields(BinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache)
{
    TransferScriptFieldsOfKind(transfer, instance, klass, cache);
}
void TransferScriptFields(SwappedBinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache)
{
    TransferScriptFieldsOfKind(transfer, instance, klass, cache);
}
void TransferScriptFields(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache)
{
    TransferScriptFieldsOfKind(transfer, instance, klass, cache);
}
void TransferScriptFields(ConvertingReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache)
{
    TransferScriptFieldsOfKind(transfer, instance, klass, cache);
}
void TransferScriptFields(TypeTreeTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache)
{
    TransferScriptFieldsOfKind(transfer, instance, klass, cache);
}
void TransferScriptFields(PPtrRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache)
{
    TransferScriptFieldsOfKind(transfer, instance, klass, cache);
}
