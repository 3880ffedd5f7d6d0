// printf-style formatting into a temporary string (the per-thread temporary
// label), with the same cut as FormatString.
#pragma once

#include "Runtime/Memory/TempString.h"

TempString FormatTempString(const char* format, ...) __attribute__((format(printf, 1, 2)));
