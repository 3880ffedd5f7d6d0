// DeclaredMessages<T>: registers the engine messages a script class declares
// (Update, Start, OnDestroy, ... as listed in ScriptMessageList.h) without a
// line in its registration block, after the block has run; a message the
// block registered itself is left as the block made it. Only methods the
// class declares itself count: a base's message is its base's. Private
// messages need OSTRAC_REGISTRATION_ACCESS in the class; a message the
// registration cannot take (private without that access, overloaded, or a
// template) stops the build instead of being left out unnoticed. A final
// class cannot be probed for members it hides, so there only the messages
// the registration can reach are found.
#pragma once

#include <type_traits>

#include "Platform/ScriptRuntime/ClassBuilder.h"
#include "Platform/ScriptRuntime/FunctionTraits.h"

namespace ostrac::detail
{
// HasMemberNamed<Name><T>: T has a member of that name, whatever its access.
// Name lookup in a class deriving from T and from a fallback that has the
// name is ambiguous exactly when T has it; lookup comes before access checks.
#define OSTRAC_SCRIPT_MESSAGE(Name)                                                                                    \
    struct Name##MessageFallback                                                                                       \
    {                                                                                                                  \
        int Name;                                                                                                      \
    };                                                                                                                 \
    template <class T>                                                                                                 \
    struct Name##MessageProbe : T, Name##MessageFallback                                                               \
    {                                                                                                                  \
    };                                                                                                                 \
    template <class T>                                                                                                 \
    concept HasMemberNamed##Name = !std::is_final_v<T> && !requires { &Name##MessageProbe<T>::Name; };
#include "Platform/ScriptRuntime/ScriptMessageList.h"
#undef OSTRAC_SCRIPT_MESSAGE

template <class T>
struct DeclaredMessages
{
    static void Describe(ClassBuilder<T>& klass)
    {
        // Access is checked here, in a friend of the class when it grants access.
#define OSTRAC_SCRIPT_MESSAGE(Name)                                                                                    \
    {                                                                                                                  \
        constexpr bool kReachable = requires { &T::Name; };                                                            \
        static_assert(kReachable || !HasMemberNamed##Name<T>,                                                          \
                      "the message " #Name " cannot be registered: it is overloaded, a template, or private in a "     \
                      "class without OSTRAC_REGISTRATION_ACCESS");                                                     \
        if constexpr (kReachable)                                                                                      \
            Add(klass, #Name, &T::Name);                                                                               \
    }
#include "Platform/ScriptRuntime/ScriptMessageList.h"
#undef OSTRAC_SCRIPT_MESSAGE
    }

private:
    template <class F>
    static void Add(ClassBuilder<T>& klass, const char* name, F function)
    {
        // Static functions and data members of a message's name are no messages.
        if constexpr (std::is_member_function_pointer_v<F>)
        {
            if constexpr (std::is_same_v<typename FunctionTraits<F>::Self, T>)
            {
                if (!klass.DeclaresMethod(name))
                    klass.Method(name, function);
            }
        }
    }
};

} // namespace ostrac::detail
