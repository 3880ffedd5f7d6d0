// SpookyHash V2, 128-bit form: the content hash of large inputs. The two
// 64-bit values are the seeds on entry and the result on return, so callers
// fingerprint several buffers by chaining calls.
#pragma once

#include <cstddef>
#include <cstdint>

void SpookyHash128(const void* bytes, size_t count, uint64_t* first, uint64_t* second);
