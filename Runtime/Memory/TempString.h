// TempString: a growable byte string whose heap storage is taken under the
// per-thread temporary label; for short-lived texts. FormatTempString
// formats into one, printf-style, with the same cut as FormatString.
#pragma once

#include <string>

#include "Runtime/Memory/StlAllocator.h"

using TempString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemTempAllocId, 16>>;

TempString FormatTempString(const char* format, ...) __attribute__((format(printf, 1, 2)));
