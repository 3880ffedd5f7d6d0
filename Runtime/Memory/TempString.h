// TempString: a growable byte string whose heap storage is taken under the
// per-thread temporary label; for short-lived texts.
#pragma once

#include <string>

#include "Runtime/Memory/StlAllocator.h"

using TempString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemTempAllocId, 16>>;
