// Bounds checks and decoding of stored reference records.
#include "Runtime/Objects/ReferencesInPlace.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Runtime/Serialize/TransferFlags.h"

// Checks that a stored array lies inside the resource image, then decodes its integers and
// references, swapping bytes when the flags ask for it. LocateRecordsInImage turns a checked
// offset into a pointer; the decoding functions do no bounds check themselves, so their callers
// must pass bytes from a checked range.
bool IsRangeInsideImage(size_t imageSize, int64_t offset, int64_t count, size_t recordSize)
{
    if (offset < 0 || count < 0 || static_cast<uint64_t>(offset) > imageSize)
        return false;
    // Dividing the room avoids a product that could overflow: 100 bytes, offset 40 and 12-byte
    // records leave 60, so 5 records fit and 6 do not.
    const uint64_t room = imageSize - static_cast<uint64_t>(offset);
    return recordSize == 0 || static_cast<uint64_t>(count) <= room / recordSize;
}

const uint8_t* LocateRecordsInImage(const uint8_t* image, size_t imageSize, int32_t count, int32_t offset,
                                    size_t recordSize)
{
    if (image == nullptr || !IsRangeInsideImage(imageSize, offset, count, recordSize))
    {
        LogMessage(FormatString("Stored array of %d elements at offset %d does not lie inside the resource image "
                                "(%zu bytes). The read failed.",
                                count, offset, image != nullptr ? imageSize : size_t(0))
                       .c_str(),
                   0, "", 0, kLogModeError);
        return nullptr;
    }
    return image + offset;
}

namespace
{
template <class T>
T ReadStoredValue(const uint8_t* bytes, uint32_t transferFlags)
{
    T value;
    // Copied rather than cast, since a record need not be aligned for T: the 8-byte path ID starts
    // 4 bytes into it.
    std::memcpy(&value, bytes, sizeof(T));
    if (transferFlags & kTransferSwapByteOrder)
    {
        if constexpr (sizeof(T) == 4)
            value = static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(value)));
        else
            value = static_cast<T>(__builtin_bswap64(static_cast<uint64_t>(value)));
    }
    return value;
}
}  // namespace

int32_t ReadStoredInt32(const uint8_t* bytes, uint32_t transferFlags)
{
    return ReadStoredValue<int32_t>(bytes, transferFlags);
}

int32_t ReadStoredReference(const uint8_t* record, uint32_t transferFlags)
{
    const int32_t fileID = ReadStoredValue<int32_t>(record, transferFlags);
    const int64_t pathID = ReadStoredValue<int64_t>(record + 4, transferFlags);
    // Without file references the first field already is the instance ID, and the path ID is
    // ignored.
    if ((transferFlags & kTransferFileReferences) == 0)
        return fileID;
    return LocalIdentifierToInstanceID(fileID, pathID);
}
