/*
 * Computes a digest in one call through nettle, hashing null data as an empty message.
 */
#include "Classes/Shell/Device/MoxelMD5.h"

#include <nettle/md5.h>

// Callers size their buffers by our constant, so it must match the length nettle uses.
static_assert(kMD5DigestSize == MD5_DIGEST_SIZE, "an MD5 digest is sixteen bytes");

bool MoxelMD5(const void* data, size_t length, uint8_t digest[kMD5DigestSize])
{
    md5_ctx context;
    md5_init(&context);
    if (data != nullptr)
        md5_update(&context, length, static_cast<const uint8_t*>(data));
    md5_digest(&context, kMD5DigestSize, digest);
    return true;
}
