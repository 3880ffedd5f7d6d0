// Helpers of the serialized file tests: an opened file released at scope
// end, patches of stored fields, a reference mapping, and stored classes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectAdapter.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

// A serialized file opened over bytes in memory, released at scope end.
class OpenedFile
{
public:
    OpenedFile(const DynamicArray<uint8_t>& bytes, uint32_t options = 0, uint32_t startOffset = 0,
               int64_t length = -1)
        : m_File(SerializedFile::Create())
    {
        result = m_File->OpenFromMemory(bytes, options, startOffset, length);
    }
    ~OpenedFile() { m_File->Release(); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    SerializedFile* operator->() { return m_File; }
    SerializedFile& operator*() { return *m_File; }

    int result;

private:
    SerializedFile* m_File;
};

// Writes value at offset in the machine's (little-endian) byte order or big-endian.
template <class T>
void Patch(DynamicArray<uint8_t>& bytes, size_t offset, T value, bool bigEndian = false)
{
    ASSERT_LE(offset + sizeof(T), bytes.size());
    if (bigEndian)
        SwapByteOrderInPlace(value);
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Header fields, always big-endian.
enum HeaderField : size_t
{
    kHeaderMetadataSize = 0,
    kHeaderFileSize = 4,
    kHeaderVersion = 8,
    kHeaderDataOffset = 12,
};

inline void PatchHeader(DynamicArray<uint8_t>& bytes, HeaderField field, uint32_t value)
{
    Patch(bytes, field, value, true);
}

inline uint32_t ReadHeader(const DynamicArray<uint8_t>& bytes, HeaderField field)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + field, sizeof(value));
    return SwapByteOrder(value);
}

// Instance ID = file ID × 1000 + path ID, for references in both directions.
class ArithmeticIdentifierMapping : public LocalIdentifierMapping
{
public:
    LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID) override
    {
        return LocalIdentifier{instanceID / 1000, instanceID % 1000};
    }
    int32_t LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID) override
    {
        return fileID * 1000 + static_cast<int32_t>(pathID);
    }
};

// Installs the arithmetic mapping for the lifetime of a test.
class MappedReferences
{
protected:
    MappedReferences() { SetLocalIdentifierMapping(&m_Mapping); }
    ~MappedReferences() { SetLocalIdentifierMapping(nullptr); }
    ArithmeticIdentifierMapping m_Mapping;
};

struct Shelf
{
    static const char* GetTypeString() { return "Shelf"; }
};

// A class of many field kinds, read back from every version and byte order.
struct Book
{
    static const char* GetTypeString() { return "Book"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Title);
        TRANSFER(m_Pages);
        TRANSFER(m_InStock);
        TRANSFER(m_Rating);
        transfer.Align();
        TRANSFER(m_Prices);
        TRANSFER(m_Shelf);
        TRANSFER(m_Tags);
        TRANSFER(m_Weight);
    }
    bool operator==(const Book& other) const
    {
        return m_Title == other.m_Title && m_Pages == other.m_Pages && m_InStock == other.m_InStock &&
               m_Rating == other.m_Rating && m_Prices == other.m_Prices && m_Shelf == other.m_Shelf &&
               m_Tags == other.m_Tags && m_Weight == other.m_Weight;
    }

    std::string m_Title;
    int32_t m_Pages = 0;
    bool m_InStock = false;
    int16_t m_Rating = 0;
    std::vector<float> m_Prices;
    PPtr<Shelf> m_Shelf;
    std::vector<std::string> m_Tags;
    double m_Weight = 0;
};

inline Book MakeBook(int seed)
{
    Book book;
    book.m_Title = "Title " + std::to_string(seed);
    book.m_Pages = 100 + seed;
    book.m_InStock = seed % 2 == 0;
    book.m_Rating = static_cast<int16_t>(-seed);
    book.m_Prices = {1.5f * float(seed), 2.25f};
    book.m_Shelf = PPtr<Shelf>(2000 + seed);
    book.m_Tags = {"novel", std::string(static_cast<size_t>(seed), 'x')};
    book.m_Weight = 0.5 * seed;
    return book;
}

// One int32, the smallest object.
struct Counter
{
    static const char* GetTypeString() { return "Counter"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Value);
    }
    int32_t m_Value = 0;
};

constexpr int kBookClassID = 1001;
constexpr int kCounterClassID = 1002;
