// The class library the runtime brings in "mscorlib.dll": System.Object,
// the value-type roots, the primitive types, String, Array, Type, the
// exception classes, Thread, the enumerator interfaces and the coroutine
// iterator, and the roots of attributes and delegates.
#pragma once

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
