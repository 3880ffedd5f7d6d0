// The runtime's container types: metadata containers live under the native
// runtime's memory label, texts handed to callers under the string label.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"

namespace ostrac
{
template <class T>
using MetadataVector = std::vector<T, stl_allocator<T, kMemScriptingNativeRuntimeId>>;
using MetadataString =
    std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemScriptingNativeRuntimeId>>;
using Utf8String = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemStringId>>;
} // namespace ostrac
