// MemberOffset: a script field's byte offset, read from its C++ data member
// pointer. This rests on the Itanium C++ ABI (GCC and Clang on Linux): a data
// member pointer is one ptrdiff_t holding the member's byte offset from the
// start of the object, already adjusted for the base it was declared in. The
// size is checked here at compile time; the value can only be read at run
// time (a member pointer's bits are not a constant expression), so the
// runtime checks it on probe types when it starts.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if !defined(__GXX_ABI_VERSION)
#error "script field offsets are read from member pointers as the Itanium C++ ABI lays them out"
#endif

namespace ostrac::detail
{
template <class M, class T>
int32_t MemberOffset(M T::*member)
{
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "a data member pointer is one byte offset");
    return static_cast<int32_t>(std::bit_cast<std::ptrdiff_t>(member));
}

// True when MemberOffset gives the real offsets of members of a plain
// struct and of a polymorphic class's own and inherited members; logs an
// error otherwise, since every script field would then be misplaced.
bool CheckMemberOffsets();

} // namespace ostrac::detail
