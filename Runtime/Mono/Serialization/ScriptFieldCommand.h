// The command model of script field serialization: a script class's
// serializable fields compiled, per transfer kind, into a flat list of
// fixed-size commands (an execute routine and its payload). A nested object
// or an array of nested objects keeps the commands of its class inline
// right after its own command, so a whole class is one contiguous array.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Array.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Mono/ScriptingTypes.h"

// Low byte the transfer kind, high byte set for lists that keep only the
// fields that can hold engine-object references.
using TransferKey = uint16_t;
enum : TransferKey
{
    kTransferKeyRead = 1,
    kTransferKeySwappedRead = 2,
    kTransferKeyWrite = 3,
    kTransferKeyConvertingRead = 5,
    kTransferKeyTypeTree = 6,
    kTransferKeyReferencesOnly = 0x100,
    kTransferKeyRemap = 7 | kTransferKeyReferencesOnly,
};
inline bool IsReferencesOnlyKey(TransferKey key) { return (key & kTransferKeyReferencesOnly) != 0; }

// Meta flags the builder gives every script field, and those the choosers add.
constexpr uint32_t kScriptFieldMetaFlags = 0x800;
constexpr uint32_t kBooleanFieldMetaFlag = 0x100;
constexpr uint32_t kCharFieldMetaFlag = 0x2000000;

// Nesting deeper than this is taken for a composition cycle.
constexpr int32_t kScriptFieldDepthLimit = 8;

struct ScriptFieldPayload;
struct ScriptFieldTarget;
using ScriptFieldRoutine = void (*)(const ScriptFieldPayload& payload, ScriptFieldTarget& target);

struct ScriptFieldPayload
{
    ScriptingFieldPtr field;
    const char* name;
    // The name of the field type's class.
    const char* typeName;
    ScriptingClassPtr fieldClass;
    int32_t typeCode;
    // From the start of a managed object, header included.
    int32_t offset;
    uint32_t metaFlags;
    // The field's class and code, or for arrays the element's.
    ScriptingClassPtr elementClass;
    int32_t elementTypeCode;
    // Arrays of nested objects only.
    const char* elementClassName;
    // Arrays: the routine of one element type, called with the array state.
    ScriptFieldRoutine elementRoutine;
    // Nested objects and arrays of nested objects: the commands that follow.
    int32_t nestedCount;
    // The name a renamed field was stored under before, or null. Converting
    // reads run such a field's own routine through the former-name routine.
    const char* formerName;
    ScriptFieldRoutine renamedFieldRoutine;
    // Callback commands only.
    ScriptingMethodPtr callback;
    uint8_t before;
    uint8_t after;
};

struct ScriptFieldCommand
{
    ScriptFieldRoutine routine;
    ScriptFieldPayload payload;
};

using ScriptFieldCommandArray = DynamicArray<ScriptFieldCommand>;

struct ScriptFieldCommandList
{
    ScriptFieldCommandArray commands;
    // Set once the depth-limit error was logged while building this list.
    bool depthErrorReported = false;
};

struct ScriptFieldCommandRunState
{
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* current;
    const ScriptFieldCommand* end;
    int32_t remaining;
};

// The managed array of an array field (a List`1's item array) and its
// length (the list's count); -1 when there is no array.
struct ScriptArrayState
{
    ostrac::Ref<ostrac::ArrayBase> array;
    int32_t length = -1;
};

// What a command acts on. A field lives at holder + offset, less 16 when the
// holder is a value embedded in place (no object header).
struct ScriptFieldTarget
{
    bool holderIsObject;
    void* holder;
    ScriptingClassPtr holderClass;
    ScriptFieldCommandRunState* runState;
    void* transfer;
    // Set for the element routines of array commands.
    ScriptArrayState* arrayState;

    template <class TransferFunction>
    TransferFunction& Transfer() const
    {
        return *static_cast<TransferFunction*>(transfer);
    }
};

constexpr int32_t kScriptObjectHeaderSize = 16;

// Null without a holder.
inline void* GetScriptFieldAddress(const ScriptFieldPayload& payload, const ScriptFieldTarget& target)
{
    if (target.holder == nullptr)
        return nullptr;
    return static_cast<char*>(target.holder) + payload.offset - (target.holderIsObject ? 0 : kScriptObjectHeaderSize);
}

// Runs the commands in list order, once each; a command that owns nested
// commands moves the run state past them.
void RunScriptFieldCommands(const ScriptFieldCommand* begin, const ScriptFieldCommand* end, ScriptFieldTarget& target);
void RunNestedScriptFieldCommands(ScriptFieldCommandRunState& runState, ScriptFieldTarget& target);
// Claims the nested commands that follow the running command.
ScriptFieldCommandRunState ClaimNestedCommands(const ScriptFieldPayload& payload, ScriptFieldTarget& target);
