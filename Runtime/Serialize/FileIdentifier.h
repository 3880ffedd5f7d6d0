// FileIdentifier: how a serialized file names another file it refers to
// (one of its external entries): path name, type and GUID.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Support/Guid.h"

struct FileIdentifier
{
    std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemStringId>> pathName;
    int32_t type = 0;
    GUID guid;
};
