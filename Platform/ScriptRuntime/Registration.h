// The registration blocks that make C++ types script classes. A block sits
// beside its class, in the class's .cpp file, at global namespace scope:
//
//   OSTRAC_CLASS(Spinner, MonoBehaviour, "Assembly-CSharp.dll", "", "Spinner")
//   {
//       klass.Field("degreesPerSecond", &Spinner::degreesPerSecond);
//       klass.Method("Update", &Spinner::Update);
//   }
//
// The block receives the ClassBuilder as `klass`. The parent is the C++ base
// class that is itself registered. Only what a block describes can be found
// or invoked by name. A type registered twice fails to link.
#pragma once

#include "Platform/ScriptRuntime/ClassBuilder.h"
#include "Platform/ScriptRuntime/ClassRegistration.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"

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
