// The registration blocks that make C++ types script classes. A block sits
// beside its class, in the class's .cpp file, at global namespace scope.
//
// How to write a script class
// ---------------------------
// A class is a normal C++ class deriving from its registered script parent.
// Its block names the class once (its script name is its C++ name, without
// C++ namespaces) and each field once, as its member:
//
//   class Spinner : public MonoBehaviour
//   {
//   public:
//       void Update();                 // a known message: registered as declared
//       ostrac::Enumerator Blink();    // a coroutine: registered in the block
//       float degreesPerSecond = 90.0f;
//       Ref<Transform> pivot;
//   private:
//       OSTRAC_REGISTRATION_ACCESS;    // lets the block reach private members
//       float m_Angle = 0.0f;
//   };
//
//   OSTRAC_GAME_CLASS(Spinner, MonoBehaviour)
//   {
//       OSTRAC_FIELDS(degreesPerSecond, pivot);
//       OSTRAC_FIELDS(m_Angle).Private();
//       OSTRAC_METHOD(Blink);
//   }
//
// Fields register in the order the block names them, which is the order
// serialized data stores them in. What follows OSTRAC_FIELDS (Private(),
// NotSerialized(), Attribute<A>()) applies to every field of that line, so
// fields with other marks go on a line of their own. A static field is
// OSTRAC_STATIC_FIELD(s_Count).
//
// Each assembly has one class form of the same shape, naming its assembly
// and main namespace: OSTRAC_GAME_CLASS (the game, "Game.dll", the empty
// namespace), MOXEL_ENGINE_CLASS, MOXEL_UI_CLASS, TOLLFEN_CLASS,
// FACEBOOK_CLASS, PARSE_CLASS, AD_NETWORKS_CLASS, PUSH_SERVICE_CLASS; the
// game, the engine and the UI library have _STRUCT, _ENUM and _INTERFACE
// beside _CLASS (an assembly adds them when it first declares one):
//
//   MOXEL_ENGINE_CLASS(MoxelEngine::Texture, MoxelEngine::Object) {}
//   MOXEL_ENGINE_STRUCT(MoxelEngine::Vector3) { OSTRAC_FIELDS(x, y, z); }
//   MOXEL_ENGINE_ENUM(MoxelEngine::Space);
//
// A class in another namespace of its assembly names that scope:
//
//   OSTRAC_CLASS_IN(MoxelEngine::kEventsScope, MoxelEngine::Events::PersistentCall, ostrac::Object) {}
//
// A nested or template class, whose script name is not its C++ name, gives
// its name last: MOXEL_ENGINE_CLASS(MoxelEngine::GUI::WindowFunction,
// ostrac::MulticastDelegate, "GUI/WindowFunction").
//
// The script properties of an engine class (a getter and setter reaching the
// engine by internal call) are lines of the class's property table in
// Runtime/InternalCalls (PropertyCalls.h tells how), not fields.
//
// The block receives the ClassBuilder as `klass` (for a field whose script
// name differs from its member's: klass.Field("name", &Class::member)). The
// parent is the C++ base class that is itself registered. Only what a block
// describes, and the messages the class declares (DeclaredMessages.h), can
// be found or invoked by name. A type registered twice fails to link.
#pragma once

#include <type_traits>

#include "Platform/ScriptRuntime/ClassDescription.h"
#include "Platform/ScriptRuntime/ClassRegistration.h"
#include "Platform/ScriptRuntime/ScriptScope.h"

namespace ostrac
{
// The assembly of the game's script classes.
inline constexpr const char kGameAssemblyFileName[] = "Game.dll";
inline constexpr ScriptScope kGameScope{kGameAssemblyFileName, ""};

namespace detail
{
// The class name of a C++ type name as written: the part after its last "::".
constexpr const char* UnqualifiedName(const char* name)
{
    const char* start = name;
    for (const char* c = name; *c != '\0'; ++c)
    {
        if (*c == ':' || *c == ' ')
            start = c + 1;
    }
    return start;
}

// The script name of a class: the one given, else its C++ name's last part.
constexpr const char* ScriptNameOf(const char* cppName) { return UnqualifiedName(cppName); }
constexpr const char* ScriptNameOf(const char*, const char* given) { return given; }
// Whether a class's script name may come from its C++ name; a given name is taken as written.
constexpr bool IsScriptNameOfCppName(const char* cppName);
constexpr bool IsScriptNameOfCppName(const char*, const char*) { return true; }

constexpr bool IsIdentifier(const char* name)
{
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!isLetter(*name))
        return false;
    for (const char* c = name; *c != '\0'; ++c)
    {
        if (!isLetter(*c) && !(*c >= '0' && *c <= '9'))
            return false;
    }
    return true;
}

constexpr bool IsScriptNameOfCppName(const char* cppName) { return IsIdentifier(UnqualifiedName(cppName)); }
} // namespace detail
} // namespace ostrac

#define OSTRAC_CONCAT_INNER(a, b) a##b
#define OSTRAC_CONCAT(a, b) OSTRAC_CONCAT_INNER(a, b)

#define OSTRAC_REGISTER(Type, Parent, Kind, image, nameSpace, name, id)                                                \
    template <>                                                                                                        \
    void ostrac::ClassDescription<Type>::Describe(::ostrac::ClassBuilder<Type>& klass);                                \
    static ::ostrac::ClassRegistration OSTRAC_CONCAT(ostracRegistration, id)(                                          \
        ::ostrac::detail::MakeClassLayout<Type, Parent, Kind>(), image, nameSpace, name,                               \
        &::ostrac::detail::DescribeThunk<Type>);                                                                       \
    template <>                                                                                                        \
    void ostrac::ClassDescription<Type>::Describe([[maybe_unused]] ::ostrac::ClassBuilder<Type>& klass)

// A reference class (a C++ class deriving from its registered parent).
#define OSTRAC_CLASS(Type, Parent, image, nameSpace, name)                                                             \
    OSTRAC_REGISTER(Type, Parent, ::ostrac::ClassKind::kReference, image, nameSpace, name, __COUNTER__)

// A value type (a plain C++ struct, copied by value; field offsets count the
// 16-byte header, as in a boxed value).
#define OSTRAC_STRUCT(Type, image, nameSpace, name)                                                                    \
    OSTRAC_REGISTER(Type, void, ::ostrac::ClassKind::kValue, image, nameSpace, name, __COUNTER__)

// An interface (a tag type, or a C++ interface the implementing classes derive from).
#define OSTRAC_INTERFACE(Type, image, nameSpace, name)                                                                 \
    OSTRAC_REGISTER(Type, void, ::ostrac::ClassKind::kInterface, image, nameSpace, name, __COUNTER__)

// An enumeration (a C++ enum; its underlying type is its element class).
#define OSTRAC_ENUM(Type, image, nameSpace, name)                                                                      \
    static ::ostrac::ClassRegistration OSTRAC_CONCAT(ostracRegistration, __COUNTER__)(                                 \
        ::ostrac::detail::MakeClassLayout<Type, void, ::ostrac::ClassKind::kEnum>(), image, nameSpace, name, nullptr)

// Classes named in a scope: as their C++ type (its C++ namespaces and
// enclosing classes left out), or by the name given after the type.
#define OSTRAC_CLASS_IN(scope, Type, Parent, ...)                                                                      \
    OSTRAC_CHECK_SCRIPT_NAME(Type __VA_OPT__(, ) __VA_ARGS__)                                                          \
    OSTRAC_CLASS(Type, Parent, (scope).assemblyFileName, (scope).nameSpace,                                            \
                 ::ostrac::detail::ScriptNameOf(#Type __VA_OPT__(, ) __VA_ARGS__))
#define OSTRAC_STRUCT_IN(scope, Type, ...)                                                                             \
    OSTRAC_CHECK_SCRIPT_NAME(Type __VA_OPT__(, ) __VA_ARGS__)                                                          \
    OSTRAC_STRUCT(Type, (scope).assemblyFileName, (scope).nameSpace,                                                   \
                  ::ostrac::detail::ScriptNameOf(#Type __VA_OPT__(, ) __VA_ARGS__))
#define OSTRAC_INTERFACE_IN(scope, Type, ...)                                                                          \
    OSTRAC_CHECK_SCRIPT_NAME(Type __VA_OPT__(, ) __VA_ARGS__)                                                          \
    OSTRAC_INTERFACE(Type, (scope).assemblyFileName, (scope).nameSpace,                                                \
                     ::ostrac::detail::ScriptNameOf(#Type __VA_OPT__(, ) __VA_ARGS__))
#define OSTRAC_ENUM_IN(scope, Type, ...)                                                                               \
    OSTRAC_CHECK_SCRIPT_NAME(Type __VA_OPT__(, ) __VA_ARGS__)                                                          \
    OSTRAC_ENUM(Type, (scope).assemblyFileName, (scope).nameSpace,                                                     \
                ::ostrac::detail::ScriptNameOf(#Type __VA_OPT__(, ) __VA_ARGS__))

#define OSTRAC_CHECK_SCRIPT_NAME(Type, ...)                                                                            \
    static_assert(::ostrac::detail::IsScriptNameOfCppName(#Type __VA_OPT__(, ) __VA_ARGS__),                           \
                  "a class is named after its C++ class name; a template instance gives its name after the type");

// The game's classes: in the game's assembly and the empty namespace.
#define OSTRAC_GAME_CLASS(Type, Parent, ...)                                                                           \
    OSTRAC_CLASS_IN(::ostrac::kGameScope, Type, Parent __VA_OPT__(, ) __VA_ARGS__)
#define OSTRAC_GAME_STRUCT(Type, ...) OSTRAC_STRUCT_IN(::ostrac::kGameScope, Type __VA_OPT__(, ) __VA_ARGS__)
#define OSTRAC_GAME_INTERFACE(Type, ...) OSTRAC_INTERFACE_IN(::ostrac::kGameScope, Type __VA_OPT__(, ) __VA_ARGS__)
#define OSTRAC_GAME_ENUM(Type, ...) OSTRAC_ENUM_IN(::ostrac::kGameScope, Type __VA_OPT__(, ) __VA_ARGS__)

// Applies macro to each argument (up to 342 of them).
#define OSTRAC_FOR_EACH(macro, ...) __VA_OPT__(OSTRAC_EXPAND(OSTRAC_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define OSTRAC_FOR_EACH_STEP(macro, first, ...)                                                                        \
    macro(first) __VA_OPT__(OSTRAC_FOR_EACH_AGAIN OSTRAC_PARENS(macro, __VA_ARGS__))
#define OSTRAC_FOR_EACH_AGAIN() OSTRAC_FOR_EACH_STEP
#define OSTRAC_PARENS ()
#define OSTRAC_EXPAND(...) OSTRAC_EXPAND3(OSTRAC_EXPAND3(OSTRAC_EXPAND3(OSTRAC_EXPAND3(__VA_ARGS__))))
#define OSTRAC_EXPAND3(...) OSTRAC_EXPAND2(OSTRAC_EXPAND2(OSTRAC_EXPAND2(OSTRAC_EXPAND2(__VA_ARGS__))))
#define OSTRAC_EXPAND2(...) OSTRAC_EXPAND1(OSTRAC_EXPAND1(OSTRAC_EXPAND1(OSTRAC_EXPAND1(__VA_ARGS__))))
#define OSTRAC_EXPAND1(...) __VA_ARGS__

// Inside a block: fields, a static field or a method named as their members.
#define OSTRAC_FIELDS(...) klass.Fields() OSTRAC_FOR_EACH(OSTRAC_ADD_FIELD, __VA_ARGS__)
#define OSTRAC_ADD_FIELD(member) .Add(#member, &std::remove_reference_t<decltype(klass)>::Described::member)
#define OSTRAC_STATIC_FIELD(member)                                                                                    \
    klass.StaticField(#member, &std::remove_reference_t<decltype(klass)>::Described::member)
#define OSTRAC_METHOD(member) klass.Method(#member, &std::remove_reference_t<decltype(klass)>::Described::member)
