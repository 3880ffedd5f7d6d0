// Opening a serialized file: the cacher, the header with the placement of
// the metadata, and the steps that follow the metadata.
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileFormat.h"

namespace
{
uint32_t ReadBigEndian(const uint8_t* bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return SwapByteOrder(value);
}
}

int SerializedFile::Open(const char* path, size_t blockSize, uint32_t options, uint32_t startOffset, int64_t length)
{
    if (blockSize == 0)
    {
        LogError("SerializedFile::Open needs a cache block size above 0");
        return kOpenFailed;
    }
    return OpenWithCacher(LabelNewObject<FileCacherRead>(kMemFileId, path, blockSize), options, startOffset,
                          length);
}

int SerializedFile::OpenFromMemory(const DynamicArray<uint8_t>& bytes, uint32_t options, uint32_t startOffset,
                                   int64_t length)
{
    return OpenWithCacher(LabelNewObject<MemoryCacheReader>(kMemFileId, bytes), options, startOffset, length);
}

int SerializedFile::OpenWithCacher(CacheReaderBase* cacher, uint32_t options, uint32_t startOffset, int64_t length)
{
    MOXEL_ASSERT(cacher != nullptr);
    // Nothing of an earlier open stays: its tables would mix with this one's.
    ForgetTables();
    LabelDeleteObject(m_Cacher, kMemFileId);
    m_Cacher = cacher;
    m_CacherShape = CacheReaderShape::Of(*cacher);
    m_Options = options | kReadOptionSerializedFile;
    m_StartOffset = startOffset;
    m_StreamLength = length < 0 ? cacher->GetFileLength() : static_cast<uint64_t>(length);
    if (m_StreamLength > cacher->GetFileLength())
    {
        Reject("the stream is longer than the file holding it");
        return kOpenFailed;
    }

    const int header = ReadHeader();
    if (header != kOpened)
        return header;

    if (CopyAndReadMetadata() && (m_Version > 10 || ExtractScriptReferences()) && CheckScriptReferences())
    {
        FixClassIDs();
        BuildPathIndex();
        return kOpened;
    }
    // A rejected file answers no lookups.
    ForgetTables();
    return kOpenFailed;
}

bool SerializedFile::CopyAndReadMetadata()
{
    // The size was checked against the file before anything is allocated.
    const uint64_t metadataStart = m_Version >= kVersionMetadataAtStart
                                       ? kSerializedFileHeaderSize
                                       : uint64_t(m_FileSize) - m_MetadataSize + 1;
    const uint32_t metadataSize = m_Version >= kVersionMetadataAtStart ? m_MetadataSize : m_MetadataSize - 1;
    DynamicArray<uint8_t> metadata(kMemSerializationId);
    metadata.resize_uninitialized(metadataSize);
    return ReadStreamBytes(metadata.data(), metadataStart, metadataSize) &&
           ReadMetadata(metadata.data(), metadata.data() + metadata.size());
}

int SerializedFile::ReadHeader()
{
    if (m_StreamLength < uint64_t(m_StartOffset) + kSerializedFileHeaderSize)
    {
        Reject("the stream is shorter than a header");
        return kOpenFailed;
    }
    uint8_t header[kSerializedFileHeaderSize];
    if (!ReadStreamBytes(header, 0, sizeof(header)))
        return kOpenFailed;
    m_MetadataSize = ReadBigEndian(header);
    m_FileSize = ReadBigEndian(header + 4);
    const uint32_t version = ReadBigEndian(header + 8);
    m_DataOffset = ReadBigEndian(header + 12);
    uint8_t endianness = header[16];

    if (m_MetadataSize == 0xFFFFFFFFu)
    {
        Reject("its metadata size is invalid");
        return kOpenFailed;
    }
    if (version == 1)
    {
        Reject("its format version 1 is not supported");
        return kOpenFailed;
    }
    if (version > uint32_t(kNewestSerializedFileVersion))
        return kNewerVersion;
    m_Version = version == 0 ? kUnversionedSerializedFileVersion : static_cast<int>(version);

    if (uint64_t(m_StartOffset) + m_FileSize > m_StreamLength)
    {
        Reject("its file size runs past the end of the stream");
        return kOpenFailed;
    }
    if (m_Version >= kVersionMetadataAtStart)
    {
        if (m_DataOffset > m_FileSize)
        {
            Reject("its data offset lies past its end");
            return kOpenFailed;
        }
        if (kSerializedFileHeaderSize + uint64_t(m_MetadataSize) > m_FileSize)
        {
            Reject("its metadata size runs past its end");
            return kOpenFailed;
        }
        m_ObjectLimit = m_FileSize;
    }
    else
    {
        // The metadata closes the file, led by the endianness byte.
        if (m_MetadataSize == 0 || m_MetadataSize > m_FileSize)
        {
            Reject("its metadata size runs past its end");
            return kOpenFailed;
        }
        if (!ReadStreamBytes(&endianness, uint64_t(m_FileSize) - m_MetadataSize, 1))
            return kOpenFailed;
        m_DataOffset = 0;
        m_ObjectLimit = uint64_t(m_FileSize) - m_MetadataSize;
    }

    if (endianness > 1)
    {
        Reject(FormatString("its endianness byte is %u", unsigned(endianness)).c_str());
        return kOpenFailed;
    }
    m_ByteSwapped = endianness == 1;
    return kOpened;
}

bool SerializedFile::ReadStreamBytes(void* destination, uint64_t position, uint64_t size)
{
    MOXEL_ASSERT(m_Cacher != nullptr && (destination != nullptr || size == 0));
    if (ReadFromCacher(*m_Cacher, destination, size_t(m_StartOffset) + position, size))
        return true;
    return Reject("the stream ended before the bytes it promised");
}
