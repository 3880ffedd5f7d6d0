// The class library the runtime brings in "mscorlib.dll": System.Object,
// the value-type roots, the primitive types, String, Array, Type, the
// exception classes, Thread, the enumerator interfaces and the coroutine
// iterator, the roots of attributes and delegates, and the date and
// non-generic collection types the engine looks up by name.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Collections.h"
#include "Platform/ScriptRuntime/DateTime.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class Class;

// Roots that have no instances of their own.
class ValueType : public Object
{
};
class Enum : public ValueType
{
};
class Attribute : public Object
{
};
class MulticastDelegate : public Object
{
};


// Logs an error when the core classes are missing (a broken build).
bool CheckCoreLibrary();

} // namespace ostrac
