// The registration blocks that make C++ types script classes. A block sits
// beside its class, in the class's .cpp file, at global namespace scope. A
// game class takes its script name from its C++ name and lives in the
// game's assembly ("Game.dll") with the empty namespace:
//
//   class Spinner : public MonoBehaviour
//   {
//   public:
//       void Update();                 // a known message: registered as declared
//       ostrac::Enumerator Blink();    // a coroutine: registered in the block
//       float degreesPerSecond = 90.0f;
//   private:
//       OSTRAC_REGISTRATION_ACCESS;
//       float angle = 0.0f;
//   };
//
//   OSTRAC_GAME_CLASS(Spinner, MonoBehaviour)
//   {
//       OSTRAC_FIELD(degreesPerSecond);
//       OSTRAC_FIELD(angle).Private();
//       OSTRAC_METHOD(Blink);
//   }
//
// The engine's own classes name their assembly, namespace and name:
//
//   OSTRAC_CLASS(Texture, EngineObject, "MoxelEngine.dll", "MoxelEngine", "Texture") {}
//
// The block receives the ClassBuilder as `klass` (for names that differ from
// the member's: klass.Field("name", &Class::member)). The parent is the C++
// base class that is itself registered. Only what a block describes, and
// the messages the class declares (DeclaredMessages.h), can be found or
// invoked by name. A type registered twice fails to link.
#pragma once

#include <type_traits>

#include "Platform/ScriptRuntime/ClassDescription.h"
#include "Platform/ScriptRuntime/ClassRegistration.h"

namespace ostrac
{
// The assembly of the game's script classes.
inline constexpr const char kGameAssemblyFileName[] = "Game.dll";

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

// The game's classes: named as their C++ type (its C++ namespace left out),
// in the game's assembly and the empty namespace.
#define OSTRAC_GAME_CLASS(Type, Parent)                                                                                \
    OSTRAC_CHECK_GAME_NAME(Type)                                                                                       \
    OSTRAC_CLASS(Type, Parent, ::ostrac::kGameAssemblyFileName, "", ::ostrac::detail::UnqualifiedName(#Type))
#define OSTRAC_GAME_STRUCT(Type)                                                                                       \
    OSTRAC_CHECK_GAME_NAME(Type)                                                                                       \
    OSTRAC_STRUCT(Type, ::ostrac::kGameAssemblyFileName, "", ::ostrac::detail::UnqualifiedName(#Type))
#define OSTRAC_GAME_INTERFACE(Type)                                                                                    \
    OSTRAC_CHECK_GAME_NAME(Type)                                                                                       \
    OSTRAC_INTERFACE(Type, ::ostrac::kGameAssemblyFileName, "", ::ostrac::detail::UnqualifiedName(#Type))
#define OSTRAC_GAME_ENUM(Type)                                                                                         \
    OSTRAC_CHECK_GAME_NAME(Type)                                                                                       \
    OSTRAC_ENUM(Type, ::ostrac::kGameAssemblyFileName, "", ::ostrac::detail::UnqualifiedName(#Type))

#define OSTRAC_CHECK_GAME_NAME(Type)                                                                                   \
    static_assert(::ostrac::detail::IsIdentifier(::ostrac::detail::UnqualifiedName(#Type)),                            \
                  "a game class is named after its C++ class name; a template instance needs the long form");

// Inside a block: a field or method named as its member.
#define OSTRAC_FIELD(member) klass.Field(#member, &std::remove_reference_t<decltype(klass)>::Described::member)
#define OSTRAC_STATIC_FIELD(member)                                                                                    \
    klass.StaticField(#member, &std::remove_reference_t<decltype(klass)>::Described::member)
#define OSTRAC_METHOD(member) klass.Method(#member, &std::remove_reference_t<decltype(klass)>::Described::member)
