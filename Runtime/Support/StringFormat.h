// printf-style formatting into library strings (cut at 10,239 characters).
#pragma once

#include <cstdarg>
#include <string>

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list arguments);
