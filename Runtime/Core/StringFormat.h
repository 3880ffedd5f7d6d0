// printf-style formatting into library strings and temporary strings. Results
// longer than 10,239 characters are cut there without notice.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "Runtime/Support/TempString.h"

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list arguments);
TempString FormatTempString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The standard bounded formatting (vsnprintf) into the caller's buffer; the
// count the full output would need, negative on an encoding error.
int FormatToBufferV(char* buffer, size_t size, const char* format, va_list arguments);

// The value printed with "%i".
std::string IntToString(int value);
