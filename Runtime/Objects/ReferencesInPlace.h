// Reading reference lists from a reader's resource image ("array in place"):
// the reader hands over a count and an offset instead of the elements. The
// stored records are persistent references, never pointers: each is checked to
// lie inside the image (without overflow), translated to an instance ID and
// resolved to an object. A range outside the image fails the read.
//
// Record layouts: a reference is int32 file ID then int64 path ID (12 bytes);
// a component entry is int32 class ID then a reference (16 bytes).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

class Object;

constexpr size_t kStoredReferenceSize = 12;
constexpr size_t kStoredComponentEntrySize = 16;

// A reader in array-in-place mode: ConsumeArrayInPlace answers false unless
// the mode is on, else gives the count and offset and switches the mode off.
template <class TransferFunction>
concept ReadsArraysInPlace = requires(TransferFunction& transfer, int32_t& value, const uint8_t*& data, size_t& size)
{
    {
        transfer.ConsumeArrayInPlace(value, value)
        } -> std::same_as<bool>;
    {
        transfer.GetResourceImage(data, size)
        } -> std::same_as<bool>;
    transfer.MarkCorrupted();
    {
        transfer.GetFlags()
        } -> std::convertible_to<uint32_t>;
};

// Overflow-safe: [offset, offset + count x recordSize) lies inside the image.
bool IsRangeInsideImage(size_t imageSize, int64_t offset, int64_t count, size_t recordSize);

// The first record of the range, or null with a logged error.
const uint8_t* LocateRecordsInImage(const uint8_t* image, size_t imageSize, int32_t count, int32_t offset,
                                    size_t recordSize);

// Reads a stored reference (byte-swapped when the flags say so) and gives its
// instance ID: through the installed LocalIdentifierMapping in file-reference mode, else
// the file ID itself.
int32_t ReadStoredReference(const uint8_t* record, uint32_t transferFlags);
int32_t ReadStoredInt32(const uint8_t* bytes, uint32_t transferFlags);

// For each record in the image: visit(index, record). False when the range is
// not inside the image; the read is then marked corrupted.
template <class TransferFunction, class Visitor>
bool ReadRecordsInPlace(TransferFunction& transfer, int32_t count, int32_t offset, size_t recordSize, Visitor&& visit)
{
    const uint8_t* image = nullptr;
    size_t imageSize = 0;
    const uint8_t* first = nullptr;
    if (transfer.GetResourceImage(image, imageSize))
        first = LocateRecordsInImage(image, imageSize, count, offset, recordSize);
    if (first == nullptr)
    {
        transfer.MarkCorrupted();
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
        visit(i, first + static_cast<size_t>(i) * recordSize);
    return true;
}

// When the reader hands the next array over in place: fills the list from the
// records (makeEntry(record) gives each element; a failed read leaves the list
// empty) and answers true. Otherwise answers false and the caller transfers
// the list element by element.
template <class TransferFunction, class Array, class MakeEntry>
bool TransferArrayInPlace(TransferFunction& transfer, Array& list, size_t recordSize, MakeEntry&& makeEntry)
{
    if constexpr (TransferFunction::kIsReading && ReadsArraysInPlace<TransferFunction>)
    {
        int32_t count = 0;
        int32_t offset = 0;
        if (!transfer.ConsumeArrayInPlace(count, offset))
            return false;
        Array read(list.get_memory_label());
        const bool inside =
            ReadRecordsInPlace(transfer, count, offset, recordSize,
                               [&](int32_t, const uint8_t* record) { read.push_back(makeEntry(record)); });
        list.clear();
        if (inside)
            list.swap(read);
        return true;
    }
    else
    {
        return false;
    }
}
