// CoreString: the engine's string of bytes, its heap storage under the
// "String" memory label; the type of every serialized string field.
#pragma once

#include <string>

#include "Runtime/Memory/StlAllocator.h"

using CoreString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemStringId>>;
