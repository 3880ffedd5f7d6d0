// The one declaration a class needs when its registration block registers
// private members: OSTRAC_REGISTRATION_ACCESS inside the class.
#pragma once

namespace ostrac
{
template <class T>
struct ClassDescription;
} // namespace ostrac

#define OSTRAC_REGISTRATION_ACCESS                                                                                     \
    template <class>                                                                                                   \
    friend struct ::ostrac::ClassDescription
