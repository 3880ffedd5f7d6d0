// The hash of every animator name, path and tag: the common CRC-32 (zlib's
// crc32, reflected IEEE polynomial) of the name's UTF-8 bytes up to the
// first zero byte, as a signed value; the runtime's value IDs are the same
// checksum unsigned. The engine's own table checksum (Support/Crc32.h) gives
// other values and cannot serve.
#pragma once

#include <cstdint>
#include <string_view>

int32_t StringToHash(std::string_view utf8Name);
