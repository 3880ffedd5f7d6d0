// ClassDescription<T>: the registration block of a script class is this
// template's Describe, specialized for the class (Registration.h writes it);
// DescribeThunk runs the block, then registers the messages the class
// declares. A class whose block registers private members grants access
// with OSTRAC_REGISTRATION_ACCESS.
#pragma once

#include <type_traits>

#include "Platform/ScriptRuntime/ClassBuilder.h"
#include "Platform/ScriptRuntime/DeclaredMessages.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"

namespace ostrac
{
template <class T>
struct ClassDescription
{
    static void Describe(ClassBuilder<T>& klass);
};

namespace detail
{
template <class T>
void DescribeThunk(Class& klass)
{
    ClassBuilder<T> builder(klass);
    ClassDescription<T>::Describe(builder);
    if constexpr (std::is_base_of_v<Object, T>)
        DeclaredMessages<T>::Describe(builder);
}
} // namespace detail

} // namespace ostrac
