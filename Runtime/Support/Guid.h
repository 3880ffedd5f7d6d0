// GUIDs: 16 random bytes from the system, used for unique temporary file
// names and identities. Printed as four 32-bit words in memory order, each
// least significant digit first.
#pragma once

#include <cstdint>
#include <string>

struct GUID
{
    uint32_t data[4] = {};
};

// A new random (version 4) UUID in the generator's byte order. Should the
// system refuse random bytes, the error is logged and the GUID is all zero.
void GenerateGUID(GUID& guid);

// Writes exactly 32 characters to out, with no terminator.
void GUIDToHexChars(const GUID& guid, char* out);

std::string GUIDToString(const GUID& guid);
