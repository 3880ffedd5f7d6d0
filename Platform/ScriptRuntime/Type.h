// Type descriptors: the element-type code of a type and its class, by value
// or by reference (a ref parameter). Every class owns its two descriptors.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace ostrac
{
class Class;

enum TypeCode : int32_t
{
    kTypeVoid = 1,
    kTypeBoolean = 2,
    kTypeChar = 3,
    kTypeSByte = 4,
    kTypeByte = 5,
    kTypeInt16 = 6,
    kTypeUInt16 = 7,
    kTypeInt32 = 8,
    kTypeUInt32 = 9,
    kTypeInt64 = 10,
    kTypeUInt64 = 11,
    kTypeSingle = 12,
    kTypeDouble = 13,
    kTypeString = 14,
    kTypeValueType = 17,
    kTypeClass = 18,
    kTypeIntPtr = 24,
    kTypeObject = 28,
    kTypeArray = 29,
};

struct Type
{
    TypeCode code;
    bool byRef;
    Class* klass;
};

// "Namespace.Name", arrays with "[]", generic instances with their arguments
// in angle brackets, ref types with "&".
Utf8String GetTypeFullName(const Type* type);

} // namespace ostrac
