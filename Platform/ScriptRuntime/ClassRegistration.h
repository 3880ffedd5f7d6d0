// ClassRegistration: the static record a registration block leaves behind
// (identity, kind, layout, parent, and the block that describes fields and
// methods). The runtime builds every registered class from these records
// when it starts.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <typeinfo>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/ValueOps.h"

namespace ostrac
{
// Carries what a class registration says from compile time to the running program. MakeClassLayout
// turns a C++ type, its parent and its kind into a ClassLayout; a static ClassRegistration copies
// that layout, adds names and a describe function, and links itself into one program-wide list.
// Parents and element classes are stored as functions rather than Class pointers, because no class
// exists yet while static constructors run. The registry walks the list at start-up and calls
// those functions when it builds each class.
class String;
struct Void;

// The classes that value types and enumerations derive from.
Class* GetValueTypeClass();
Class* GetEnumClass();

// The defaults describe a kind without instances: size 0, no factory, no value operations, no
// parent. Code that fills a layout by hand, as the registry does for arrays, sets just the fields
// that differ.
struct ClassLayout
{
    const std::type_info* cppType = nullptr;
    ClassKind kind = ClassKind::kReference;
    TypeCode typeCode = kTypeClass;
    int32_t instanceSize = 0;
    // Constructs the object in memory the caller supplies. Null when the type is abstract or has
    // no default constructor, and for kinds other than kReference.
    ObjectFactory factory = nullptr;
    bool isAbstract = false;
    const ValueOps* valueOps = nullptr;
    Class* (*parent)() = nullptr;
    // An enumeration's underlying type.
    Class* (*elementClass)() = nullptr;
};

using DescribeClassFunction = void (*)(Class& klass);

// The record is its own list node, so its address must stay valid for as long as the list is
// walked. Copying is deleted because a copy would link nowhere, or link twice.
class ClassRegistration
{
public:
    ClassRegistration(const ClassLayout& layout, const char* imageFileName, const char* nameSpace, const char* name,
                      DescribeClassFunction describe);
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;

    // All registrations of the program, most recently constructed first.
    static ClassRegistration* First();
    ClassRegistration* Next() const { return m_Next; }

    const ClassLayout layout;
    // The three strings are kept as bare pointers, not copied, so they must outlive the record;
    // string literals do.
    const char* const imageFileName;
    const char* const nameSpace;
    const char* const name;
    const DescribeClassFunction describe;

private:
    ClassRegistration* m_Next;
};

namespace detail
{
// Compares exact types, so char16_t and uint16_t get different codes although both are 16 bits
// wide. Anything unlisted falls back on its kind: an enum over int32_t gets kTypeValueType, not
// kTypeInt32, and an ordinary script class gets kTypeClass.
template <class T>
constexpr TypeCode TypeCodeFor(ClassKind kind)
{
    if constexpr (std::is_same_v<T, bool>)
        return kTypeBoolean;
    else if constexpr (std::is_same_v<T, char16_t>)
        return kTypeChar;
    else if constexpr (std::is_same_v<T, int8_t>)
        return kTypeSByte;
    else if constexpr (std::is_same_v<T, uint8_t>)
        return kTypeByte;
    else if constexpr (std::is_same_v<T, int16_t>)
        return kTypeInt16;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return kTypeUInt16;
    else if constexpr (std::is_same_v<T, int32_t>)
        return kTypeInt32;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return kTypeUInt32;
    else if constexpr (std::is_same_v<T, int64_t>)
        return kTypeInt64;
    else if constexpr (std::is_same_v<T, uint64_t>)
        return kTypeUInt64;
    else if constexpr (std::is_same_v<T, float>)
        return kTypeSingle;
    else if constexpr (std::is_same_v<T, double>)
        return kTypeDouble;
    else if constexpr (std::is_same_v<T, void*>)
        return kTypeIntPtr;
    else if constexpr (std::is_same_v<T, Void>)
        return kTypeVoid;
    else if constexpr (std::is_same_v<T, String>)
        return kTypeString;
    else if constexpr (std::is_same_v<T, Object>)
        return kTypeObject;
    else
        return kind == ClassKind::kValue || kind == ClassKind::kEnum ? kTypeValueType : kTypeClass;
}

template <class T, class Parent, ClassKind Kind>
ClassLayout MakeClassLayout()
{
    ClassLayout layout;
    layout.cppType = &typeid(T);
    layout.kind = Kind;
    layout.typeCode = TypeCodeFor<T>(Kind);
    if constexpr (Kind == ClassKind::kReference)
    {
        static_assert(std::is_base_of_v<Object, T>, "a script class derives from ostrac::Object");
        static_assert(alignof(T) <= 16, "script objects are 16-byte aligned at most");
        layout.instanceSize = static_cast<int32_t>(sizeof(T));
        layout.isAbstract = std::is_abstract_v<T>;
        // An abstract T cannot be named in a new expression, so the test must be if constexpr for
        // the lambda to be dropped at compile time.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            layout.factory = [](void* memory) -> Object* { return ::new (memory) T(); };
        if constexpr (!std::is_void_v<Parent>)
        {
            static_assert(std::is_base_of_v<Parent, T>, "the parent script class is a C++ base of the class");
            layout.parent = &ClassOf<Parent>;
        }
    }
    else if constexpr (Kind == ClassKind::kValue || Kind == ClassKind::kEnum)
    {
        static_assert(!std::is_base_of_v<Object, T>, "value types are plain C++ values");
        // The size of the boxed form, object header plus value. If Object took 16 bytes, an
        // int32_t would give 20; code that needs the bare value size subtracts sizeof(Object)
        // again.
        layout.instanceSize = static_cast<int32_t>(sizeof(Object) + sizeof(T));
        layout.valueOps = ValueOpsFor<T>();
        if constexpr (Kind == ClassKind::kEnum)
        {
            static_assert(std::is_enum_v<T>, "enumerations are C++ enums");
            layout.parent = &GetEnumClass;
            layout.elementClass = &ClassOf<std::underlying_type_t<T>>;
        }
        else
        {
            layout.parent = &GetValueTypeClass;
        }
    }
    return layout;
}

} // namespace detail
} // namespace ostrac

namespace ostrac
{
// The class of one instance of a generic class (List<T>): it shares the
// generic definition's image, namespace and name, and lists its arguments.
// Called by the generic type's BuildGenericClass on first use.
Class* CreateGenericInstance(const ClassLayout& layout, const char* imageFileName, const char* nameSpace,
                             const char* name, std::span<Class* const> arguments, DescribeClassFunction describe);
} // namespace ostrac
