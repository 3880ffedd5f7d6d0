// Which managed fields get commands and what kind of value each holds:
// the rules every transfer kind's builder shares.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"
#include "Runtime/Support/CoreString.h"

struct CommonScriptingClasses;

// What the class walker knows of one field while a list is built.
struct ScriptFieldInfo
{
    ScriptingFieldPtr field;
    ScriptingClassPtr fieldClass;
    ScriptingTypePtr fieldType;
    int32_t typeCode;
    uint32_t attributes;
    const char* name;
    TransferKey key;
    uint32_t metaFlags;
    int32_t depth;
    const CommonScriptingClasses* common;
};

struct ScriptFieldBuildContext
{
    // The class whose fields are walked, and the script class itself.
    ScriptingClassPtr klass;
    ScriptingClassPtr mostDerived;
    const CommonScriptingClasses* common;
    int32_t depth;
    TransferKey key;
};

// The kinds of value a field or array element can hold; each transfer kind
// has one routine per kind.
enum class ScriptValueKind : uint8_t
{
    kNone,
    kUInt8,
    kSInt8,
    kSInt16,
    kUInt16,
    kInt32,
    kUInt32,
    kInt64,
    kUInt64,
    kFloat,
    kDouble,
    kString,
    kVector3,
    kVector2,
    kVector4,
    kRect,
    kQuaternion,
    kMatrix4x4,
    kBounds,
    kColor,
    kColor32,
    kLayerMask,
    kAnimationCurve,
    kGradient,
    kRectOffset,
    kGUIStyle,
    kReference,
    kCount,
};

// True when the field gets a command. Sets the info's meta flags to the
// script field flag; logs the depth-limit error once per list.
bool ShouldSerializeScriptField(ScriptFieldCommandList& list, const ScriptFieldBuildContext& context,
                                ScriptFieldInfo& info);
// One-dimensional arrays and the core library's List`1.
bool IsArrayOrListType(ScriptingClassPtr klass);
// Serializable, concrete, not generic, from a loaded script assembly.
bool IsSerializableNestedClass(ScriptingClassPtr klass);
// The element class of an array type or of a List`1's item array; null otherwise.
ScriptingClassPtr GetArrayOrListElementClass(ScriptingClassPtr klass);

// The value kind of a class with its element-type code; adds the Boolean
// and Char meta flags to metaFlags and sets holdsReferences. An enumeration
// over another type than Int32 or Byte logs its error and gives kNone.
ScriptValueKind ChooseScriptValueKind(const ScriptFieldInfo& info, ScriptingClassPtr klass, int32_t typeCode,
                                      uint32_t& metaFlags, bool& holdsReferences);

// The items of a payload that describe the field itself.
void FillScriptFieldPayload(ScriptFieldPayload& payload, const ScriptFieldInfo& info);
// "PPtr<$" + class name + ">", of any length.
void MakePPtrTypeName(CoreString& name, ScriptingClassPtr klass);
// The class's implementation of OnBeforeSerialize or OnAfterDeserialize;
// null when the class does not implement the callback interface.
ScriptingMethodPtr FindSerializationCallback(ScriptingClassPtr klass, const CommonScriptingClasses& common,
                                             bool after);
