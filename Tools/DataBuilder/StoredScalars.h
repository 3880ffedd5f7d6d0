// The basic stored types as content text: parsing a scalar into the bytes
// of the field's type (never guessing a type from the text) and formatting
// stored bytes back so that parsing gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Memory/DynamicArray.h"

// The stored size of a basic type name; 0 for a name that is not one.
size_t BasicStoredSize(const char* typeName);
// Appends the value's bytes in the machine's order; false, with the reason
// in problem, when the text is no value of the type.
bool AppendBasicValue(const char* typeName, const std::string& text, DynamicArray<uint8_t>& bytes,
                      std::string& problem);
// The text of a stored value; swap for data of the other byte order.
std::string FormatBasicValue(const char* typeName, const uint8_t* stored, bool swap);
