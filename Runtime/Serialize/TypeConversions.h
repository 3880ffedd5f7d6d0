// The converter registry of the converting read: for a basic field stored
// under another type name than the current code uses, the function that
// reads the stored value and stores it in the current type. The persistent
// manager installs the engine's conversions when it is created and clears
// them when it is destroyed; lookups happen during every converting read.
#pragma once

#include <cstdint>

class ConvertingReadTransfer;

// Reads the stored value of the transfer's current field and stores it,
// converted, into the field at data. Always true.
using ConversionFunction = bool (*)(void* data, ConvertingReadTransfer& transfer);

// Adds the pair, or replaces its converter. The names are kept as the
// pointers given: pass literals.
void RegisterConverter(const char* storedType, const char* currentType, ConversionFunction converter);
// Null when the pair has no converter.
ConversionFunction FindConverter(const char* storedType, const char* currentType);
void ClearConverters();
// Changes whenever the registry does; what remembers lookups compares it.
uint32_t GetConverterGeneration();

// The engine's conversions: between the integer types and bool in every
// direction, float to double, double to float and int to float.
void RegisterAllConverters();
