// Animator name hashes through zlib's CRC-32.
#include "Runtime/Animation/AnimatorHash.h"

#include <zlib.h>

int32_t AnimatorStringToHash(std::string_view utf8Name)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(utf8Name.data()), static_cast<uInt>(utf8Name.size()));
    return static_cast<int32_t>(static_cast<uint32_t>(crc));
}
