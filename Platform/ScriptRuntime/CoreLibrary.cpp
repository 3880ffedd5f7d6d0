// Registrations of the core class library.
#include "Platform/ScriptRuntime/CoreLibrary.h"

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/StackTrace.h"
#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/Thread.h"
#include "Platform/ScriptRuntime/TypeObject.h"
#include "Runtime/Core/LogMessage.h"

// Every registration in this listing goes under this one assembly name, including Iterator, whose
// namespace is Ostrac. Dictionary.h spells the same name as its own literal for Dictionary`2, so
// changing only one of the two would split the library across two assemblies.
#define OSTRAC_CORE "mscorlib.dll"

// The root of the hierarchy: its base argument is void, and the base of every other OSTRAC_CLASS
// here leads back to it.
OSTRAC_CLASS(ostrac::Object, void, OSTRAC_CORE, "System", "Object") {}
// The base argument repeats the C++ inheritance in CoreLibrary.h (Enum derives from ValueType,
// ValueType from Object), so a change to one side has to be made on the other.
OSTRAC_CLASS(ostrac::ValueType, ostrac::Object, OSTRAC_CORE, "System", "ValueType") { klass.Abstract(); }
OSTRAC_CLASS(ostrac::Enum, ostrac::ValueType, OSTRAC_CORE, "System", "Enum") { klass.Abstract(); }
OSTRAC_CLASS(ostrac::Attribute, ostrac::Object, OSTRAC_CORE, "System", "Attribute") { klass.Abstract(); }
OSTRAC_CLASS(ostrac::MulticastDelegate, ostrac::Object, OSTRAC_CORE, "System", "MulticastDelegate")
{
    klass.Abstract();
}

// C++ void has no values and cannot be used like the other types here, so a type of its own is
// registered under the name Void.
OSTRAC_STRUCT(ostrac::Void, OSTRAC_CORE, "System", "Void") {}
OSTRAC_STRUCT(bool, OSTRAC_CORE, "System", "Boolean") {}
// char16_t and uint16_t are distinct C++ types of the same width, which lets Char and UInt16 be
// two registrations that overload and template selection can tell apart.
OSTRAC_STRUCT(char16_t, OSTRAC_CORE, "System", "Char") {}
OSTRAC_STRUCT(int8_t, OSTRAC_CORE, "System", "SByte") {}
OSTRAC_STRUCT(uint8_t, OSTRAC_CORE, "System", "Byte") {}
OSTRAC_STRUCT(int16_t, OSTRAC_CORE, "System", "Int16") {}
OSTRAC_STRUCT(uint16_t, OSTRAC_CORE, "System", "UInt16") {}
OSTRAC_STRUCT(int32_t, OSTRAC_CORE, "System", "Int32") {}
OSTRAC_STRUCT(uint32_t, OSTRAC_CORE, "System", "UInt32") {}
OSTRAC_STRUCT(int64_t, OSTRAC_CORE, "System", "Int64") {}
OSTRAC_STRUCT(uint64_t, OSTRAC_CORE, "System", "UInt64") {}
OSTRAC_STRUCT(float, OSTRAC_CORE, "System", "Single") {}
OSTRAC_STRUCT(double, OSTRAC_CORE, "System", "Double") {}
// A pointer type rather than a fixed-width integer, so the size of IntPtr follows the platform's
// pointers.
OSTRAC_STRUCT(void*, OSTRAC_CORE, "System", "IntPtr") {}

OSTRAC_CLASS(ostrac::String, ostrac::Object, OSTRAC_CORE, "System", "String") {}
OSTRAC_CLASS(ostrac::ArrayBase, ostrac::Object, OSTRAC_CORE, "System", "Array") { klass.Abstract(); }
OSTRAC_CLASS(ostrac::TypeObject, ostrac::Object, OSTRAC_CORE, "System", "Type") {}
OSTRAC_CLASS(ostrac::StackTrace, ostrac::Object, OSTRAC_CORE, "System.Diagnostics", "StackTrace") {}
OSTRAC_CLASS(ostrac::Thread, ostrac::Object, OSTRAC_CORE, "System.Threading", "Thread") {}

// The four fields are registered once, on the root of the exceptions; the classes derived from it
// below have empty blocks and add none. The quoted names are what script-side lookups see, so a
// C++ member can be renamed freely while its string has to stay.
OSTRAC_CLASS(ostrac::Exception, ostrac::Object, OSTRAC_CORE, "System", "Exception")
{
    klass.Field("_message", &ostrac::Exception::m_Message).Private();
    klass.Field("_stackTraceString", &ostrac::Exception::m_StackTrace).Private();
    klass.Field("_innerException", &ostrac::Exception::m_InnerException).Private();
    klass.Field("_HResult", &ostrac::Exception::m_HResult).Private();
}
OSTRAC_CLASS(ostrac::SystemException, ostrac::Exception, OSTRAC_CORE, "System", "SystemException") {}
OSTRAC_CLASS(ostrac::NullReferenceException, ostrac::SystemException, OSTRAC_CORE, "System", "NullReferenceException")
{
}
// The base decides which broader type an exception also counts as: ArgumentNullException and
// ArgumentOutOfRangeException are both ArgumentExceptions through this class.
OSTRAC_CLASS(ostrac::ArgumentException, ostrac::SystemException, OSTRAC_CORE, "System", "ArgumentException") {}
OSTRAC_CLASS(ostrac::ArgumentOutOfRangeException, ostrac::ArgumentException, OSTRAC_CORE, "System",
             "ArgumentOutOfRangeException")
{
}
OSTRAC_CLASS(ostrac::ArgumentNullException, ostrac::ArgumentException, OSTRAC_CORE, "System", "ArgumentNullException")
{
}
OSTRAC_CLASS(ostrac::IndexOutOfRangeException, ostrac::SystemException, OSTRAC_CORE, "System",
             "IndexOutOfRangeException")
{
}
OSTRAC_CLASS(ostrac::InvalidOperationException, ostrac::SystemException, OSTRAC_CORE, "System",
             "InvalidOperationException")
{
}
OSTRAC_CLASS(ostrac::MissingMethodException, ostrac::SystemException, OSTRAC_CORE, "System", "MissingMethodException")
{
}
OSTRAC_CLASS(ostrac::InvalidCastException, ostrac::SystemException, OSTRAC_CORE, "System", "InvalidCastException") {}
OSTRAC_CLASS(ostrac::SecurityException, ostrac::SystemException, OSTRAC_CORE, "System.Security", "SecurityException") {}
OSTRAC_CLASS(ostrac::NotSupportedException, ostrac::SystemException, OSTRAC_CORE, "System", "NotSupportedException") {}
OSTRAC_CLASS(ostrac::NotImplementedException, ostrac::SystemException, OSTRAC_CORE, "System", "NotImplementedException")
{
}
OSTRAC_CLASS(ostrac::FormatException, ostrac::SystemException, OSTRAC_CORE, "System", "FormatException") {}
// The namespace is part of a class's identity, and this one is not in System like most of its
// neighbours.
OSTRAC_CLASS(ostrac::KeyNotFoundException, ostrac::SystemException, OSTRAC_CORE, "System.Collections.Generic",
             "KeyNotFoundException")
{}
OSTRAC_CLASS(ostrac::IOException, ostrac::SystemException, OSTRAC_CORE, "System.IO", "IOException") {}
OSTRAC_CLASS(ostrac::FileNotFoundException, ostrac::IOException, OSTRAC_CORE, "System.IO", "FileNotFoundException") {}
// Deriving from IOException means that a missing folder reported by Directory is also an
// IOException to code that asks for the broader type.
OSTRAC_CLASS(ostrac::DirectoryNotFoundException, ostrac::IOException, OSTRAC_CORE, "System.IO",
             "DirectoryNotFoundException")
{}

// Only names and signatures are given, with no function behind them; Iterator registers the
// bodies. The current element is returned as an Object reference whatever its own type is.
OSTRAC_INTERFACE(ostrac::IEnumerator, OSTRAC_CORE, "System.Collections", "IEnumerator")
{
    klass.AbstractMethod<bool()>("MoveNext");
    klass.AbstractMethod<ostrac::Ref<ostrac::Object>()>("get_Current");
}
OSTRAC_INTERFACE(ostrac::IDisposable, OSTRAC_CORE, "System", "IDisposable") { klass.AbstractMethod<void()>("Dispose"); }

OSTRAC_STRUCT(ostrac::DateTime, OSTRAC_CORE, "System", "DateTime") {}

// Registers a method under each name that the two interfaces declare: MoveNext and get_Current for
// IEnumerator, Dispose for IDisposable. A method added to either interface needs a counterpart
// here.
OSTRAC_CLASS(ostrac::Iterator, ostrac::Object, OSTRAC_CORE, "Ostrac", "Iterator")
{
    klass.Implements<ostrac::IEnumerator>().Implements<ostrac::IDisposable>();
    // This name is no legal C++ identifier and differs from the member's, so a lookup has to use
    // this exact text.
    klass.Field("<>4__this", &ostrac::Iterator::m_Owner).Private();
    klass.Method("MoveNext", &ostrac::Iterator::MoveNext);
    klass.Method("get_Current", &ostrac::Iterator::get_Current);
    klass.Method("Dispose", &ostrac::Iterator::Dispose);
}

namespace ostrac
{
Class* GetValueTypeClass() { return ClassOf<ValueType>(); }
Class* GetEnumClass() { return ClassOf<Enum>(); }

bool CheckCoreLibrary()
{
    // A sample of four classes stands for the whole library; a null from ClassOf means that the
    // class was not registered. The test needs the class registry, so InitializeRuntime makes it
    // after ClassRegistry::Create.
    bool complete = ClassOf<Object>() != nullptr && ClassOf<String>() != nullptr && ClassOf<Exception>() != nullptr &&
                    ClassOf<IEnumerator>() != nullptr;
    if (!complete)
        LogError("The script core library is incomplete: script code cannot run");
    return complete;
}
} // namespace ostrac
