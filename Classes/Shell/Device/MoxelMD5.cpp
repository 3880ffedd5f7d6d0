#include "Classes/Shell/Device/MoxelMD5.h"

#include <openssl/evp.h>

#include <cstring>

#include "Runtime/Core/LogMessage.h"

bool MoxelMD5(const void* data, size_t length, uint8_t digest[kMD5DigestSize])
{
    static const uint8_t kNoBytes = 0;
    unsigned int size = 0;
    if (EVP_Digest(data != nullptr ? data : &kNoBytes, data != nullptr ? length : 0, digest, &size, EVP_md5(),
                   nullptr) == 1 &&
        size == kMD5DigestSize)
        return true;
    LogError("MoxelMD5: the system's MD5 digest is not available");
    std::memset(digest, 0, kMD5DigestSize);
    return false;
}
