// The one declaration a class needs when its registration block registers
// private members, or its messages are private: OSTRAC_REGISTRATION_ACCESS
// inside the class.
#pragma once

namespace ostrac
{
template <class T>
struct ClassDescription;
namespace detail
{
template <class T>
struct DeclaredMessages;
} // namespace detail
} // namespace ostrac

#define OSTRAC_REGISTRATION_ACCESS                                                                                     \
    template <class>                                                                                                   \
    friend struct ::ostrac::ClassDescription;                                                                          \
    template <class>                                                                                                   \
    friend struct ::ostrac::detail::DeclaredMessages
