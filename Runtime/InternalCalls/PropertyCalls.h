// Script properties of the engine classes, each written once as a line of
// its class's property table: the line declares the property's internal
// calls here, the managed class's accessors come from the same line
// (Managed/Engine/ValuePropertyCalls.h), and the binding registers the
// engine's member functions against the declared calls
// (Runtime/Mono/PropertyBindings.h), so the compiler checks both sides.
// A new property is a table line and its binding's BindProperty line.
//
// A table is a macro in the class's calls header, one line per property
// (the lines continued with backslashes, left out here):
//
//   #define MOXEL_BOX_COLLIDER_PROPERTIES(Property)
//       Property(BoxCollider, center, MoxelEngine::Vector3, ByAddress)
//       Property(BoxCollider, size, MoxelEngine::Vector3, ByAddress)
//
//   namespace MoxelEngine::Calls::BoxCollider
//   {
//   MOXEL_BOX_COLLIDER_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)
//   }
//
// A line names the script class (in the MoxelEngine namespace), the property,
// the value type as the call carries it (engine value types with their
// namespace: inside a namespace of calls a bare class name can mean the
// calls of that class) and how it crosses:
//   ByAddress          a value type by address, read and written:
//                      "MoxelEngine.BoxCollider::INTERNAL_get_center(MoxelEngine.Vector3&)"
//                      and INTERNAL_set_center with the same parameter;
//                      a value with a NaN or infinite component is
//                      refused with a logged error
//   ByAddressReadOnly  the getter alone
//   ByValue            a number or flag returned and passed by value:
//                      "MoxelEngine.Camera::get_depth()", "...::set_depth(System.Single)"
//   ByValueReadOnly    the getter alone
//   Static             a number or flag of the class itself, no receiver:
//                      "MoxelEngine.Time::get_timeScale()", "...::set_timeScale(System.Single)"
//   StaticReadOnly     the getter alone
// Each property becomes `Calls::<Class>::<property>`, holding its `get` (and
// `set`) declared calls. A property that crosses otherwise (an object, an
// enumeration, a value only written) stays a DeclaredCall of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
class Object;
}  // namespace ostrac

namespace MoxelEngine::Calls
{
// A piece of a call's full name, as a template argument.
template <size_t N>
struct CallText
{
    constexpr CallText(const char (&text)[N])
    {
        for (size_t i = 0; i < N; ++i)
            chars[i] = text[i];
    }
    static constexpr size_t kLength = N - 1;
    char chars[N];
};

// The pieces joined, with storage for the whole program's run.
template <CallText... Pieces>
struct JoinedCallText
{
    static constexpr std::array<char, (decltype(Pieces)::kLength + ... + 1)> MakeText()
    {
        std::array<char, (decltype(Pieces)::kLength + ... + 1)> text{};
        size_t at = 0;
        ((Append(text, at, Pieces)), ...);
        return text;
    }
    template <class Text, class Piece>
    static constexpr void Append(Text& text, size_t& at, const Piece& piece)
    {
        for (size_t i = 0; i < Piece::kLength; ++i)
            text[at++] = piece.chars[i];
    }
    static constexpr std::array<char, (decltype(Pieces)::kLength + ... + 1)> kText = MakeText();
};

template <CallText... Pieces>
constexpr const char* JoinCallText()
{
    return JoinedCallText<Pieces...>::kText.data();
}

// The managed name of a value type as the call's parameter list writes it.
template <class Value>
struct ManagedTypeName;
#define MOXEL_MANAGED_TYPE_NAME(Type, name)                                                                            \
    template <>                                                                                                        \
    struct ManagedTypeName<Type>                                                                                       \
    {                                                                                                                  \
        static constexpr CallText kName = name;                                                                        \
    }
MOXEL_MANAGED_TYPE_NAME(float, "System.Single");
MOXEL_MANAGED_TYPE_NAME(bool, "System.Boolean");
MOXEL_MANAGED_TYPE_NAME(int32_t, "System.Int32");
MOXEL_MANAGED_TYPE_NAME(::MoxelEngine::Vector2, "MoxelEngine.Vector2");
MOXEL_MANAGED_TYPE_NAME(::MoxelEngine::Vector3, "MoxelEngine.Vector3");
MOXEL_MANAGED_TYPE_NAME(::MoxelEngine::Vector4, "MoxelEngine.Vector4");
MOXEL_MANAGED_TYPE_NAME(::MoxelEngine::Quaternion, "MoxelEngine.Quaternion");
MOXEL_MANAGED_TYPE_NAME(::MoxelEngine::Color, "MoxelEngine.Color");
MOXEL_MANAGED_TYPE_NAME(::MoxelEngine::Rect, "MoxelEngine.Rect");
MOXEL_MANAGED_TYPE_NAME(::MoxelEngine::Matrix4x4, "MoxelEngine.Matrix4x4");
MOXEL_MANAGED_TYPE_NAME(::MoxelEngine::Bounds, "MoxelEngine.Bounds");
#undef MOXEL_MANAGED_TYPE_NAME

template <CallText Class, CallText Name, class Value>
struct ByAddressReadOnlyProperty
{
    using ValueType = Value;
    static constexpr bool kByAddress = true;
    static constexpr bool kWritable = false;
    // "MoxelEngine.Transform.position", for messages.
    static constexpr const char* kName = JoinCallText<Class, ".", Name>();

    ostrac::DeclaredCall<void(ostrac::Object*, Value*)> get{
        JoinCallText<Class, "::INTERNAL_get_", Name, "(", ManagedTypeName<Value>::kName, "&)">()};
};

template <CallText Class, CallText Name, class Value>
struct ByAddressProperty : ByAddressReadOnlyProperty<Class, Name, Value>
{
    static constexpr bool kWritable = true;

    ostrac::DeclaredCall<void(ostrac::Object*, Value*)> set{
        JoinCallText<Class, "::INTERNAL_set_", Name, "(", ManagedTypeName<Value>::kName, "&)">()};
};

template <CallText Class, CallText Name, class Value>
struct ByValueReadOnlyProperty
{
    using ValueType = Value;
    static constexpr bool kByAddress = false;
    static constexpr bool kWritable = false;
    static constexpr const char* kName = JoinCallText<Class, ".", Name>();

    ostrac::DeclaredCall<Value(ostrac::Object*)> get{JoinCallText<Class, "::get_", Name, "()">()};
};

template <CallText Class, CallText Name, class Value>
struct ByValueProperty : ByValueReadOnlyProperty<Class, Name, Value>
{
    static constexpr bool kWritable = true;

    ostrac::DeclaredCall<void(ostrac::Object*, Value)> set{
        JoinCallText<Class, "::set_", Name, "(", ManagedTypeName<Value>::kName, ")">()};
};

template <CallText Class, CallText Name, class Value>
struct StaticReadOnlyProperty
{
    using ValueType = Value;
    static constexpr bool kWritable = false;
    static constexpr const char* kName = JoinCallText<Class, ".", Name>();

    ostrac::DeclaredCall<Value()> get{JoinCallText<Class, "::get_", Name, "()">()};
};

template <CallText Class, CallText Name, class Value>
struct StaticProperty : StaticReadOnlyProperty<Class, Name, Value>
{
    static constexpr bool kWritable = true;

    ostrac::DeclaredCall<void(Value)> set{
        JoinCallText<Class, "::set_", Name, "(", ManagedTypeName<Value>::kName, ")">()};
};
}  // namespace MoxelEngine::Calls

// A table line as declarations, inside the class's namespace of calls.
#define MOXEL_DECLARE_PROPERTY_CALLS(Class, name, Value, Passing)                                                      \
    inline const ::MoxelEngine::Calls::Passing##Property<"MoxelEngine." #Class, #name, Value> name{};
