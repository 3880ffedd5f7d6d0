// MD5 digests, for reports that identify data by its MD5 (RFC 1321).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kMD5DigestSize = 16;

// The digest of length bytes at data (null only with length 0) into digest.
// Always true: nettle's digest cannot fail, and callers keep their check.
bool MoxelMD5(const void* data, size_t length, uint8_t digest[kMD5DigestSize]);
