// BinaryReadTransfer and SwappedBinaryReadTransfer: read the native binary
// form through a CachedBlockReader, the second one reversing every
// multi-byte value (data written in the other byte order).
//
// Counts and lengths come from outside: a negative one, or one whose
// elements cannot fit in the bytes left in the object's window, is rejected
// before anything is resized; the container keeps its contents and the read
// stops (the reader reports the corrupted file and yields zeros from then on).
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/CachedBlockReader.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/SmallCopy.h"
#include "Runtime/Serialize/StoredElements.h"
#include "Runtime/Serialize/TransferAllocator.h"

template <bool kSwap> class StreamedBinaryRead : public TransferAllocatorSlot
{
public:
    static constexpr bool kIsReading = true;

    // Containers resized by the read allocate under label (the object's label).
    StreamedBinaryRead(uint32_t flags, MemLabelIdentifier label) : m_Flags(flags), m_MemoryLabel(label) {}

    uint32_t GetFlags() const { return m_Flags; }
    // Set on a cursor copy, the allocator is its home's as well: the
    // elements of arrays are read on the home transfer, and arrays inside
    // them must come from the same arena.
    void SetAllocator(kinetra::memory::Allocator* allocator)
    {
        TransferAllocatorSlot::SetAllocator(allocator);
        m_Home->TransferAllocatorSlot::SetAllocator(allocator);
    }
    // A transfer kept for the reads of many objects takes each read's flags.
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    MemLabelIdentifier GetMemoryLabel() const { return m_MemoryLabel; }
    CachedBlockReader& GetCachedReader() { return m_Cache; }

    template <class T>
    void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }

    // Reads a whole object as the root field "Base". The fields are read by
    // a cursor copy of this transfer on the stack, which no out-of-line call
    // sees: the compiler keeps its cursor in registers from the first field
    // to the last instead of storing and reloading it around every field.
    // Flattened, because a class's Transfer defined outside its class is
    // too big for the inliner, and passed to it the copy would live in
    // memory; what must stay out of line (the slow paths on the home
    // transfer, container resizes) is marked so.
    template <class T>
    [[gnu::flatten]] void TransferObject(T& data)
    {
        StreamedBinaryRead copy(CachedBlockReader::CursorCopy{}, *this);
        copy.Transfer(data, "Base");
        copy.m_Cache.ReturnTo(m_Cache);
    }

    template <class T>
    [[gnu::always_inline]] void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // Any stored byte other than 0 reads as true, never as an invalid bool.
            uint8_t byte = 0;
            m_Cache.Read(byte);
            data = byte != 0;
        }
        else
        {
            m_Cache.Read(data);
            if constexpr (kSwap)
                SwapByteOrderInPlace(data);
        }
    }

    void ReadDirect(void* destination, size_t length) { m_Cache.ReadBytes(destination, length); }

    // Arrays of basic values whose count and elements lie in the locked
    // block (nearly all of them) are read here; the rest by the home
    // transfer, so a cursor copy stays small enough to inline whole.
    template <class Container>
    [[gnu::always_inline]] void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        if constexpr (HasContiguousBasicElements<Container>())
        {
            using Element = typename ContainerElement<Container>::Type;
            // One check serves the count and the elements, and the cursor moves once.
            int32_t count = 0;
            const auto readCount = [&count](const uint8_t* stored) {
                std::memcpy(&count, stored, sizeof(count));
                if constexpr (kSwap)
                    SwapByteOrderInPlace(count);
            };
            const auto copy = [&](const uint8_t* counted) {
                AssignStoredElements<true>(data, counted + sizeof(count), static_cast<size_t>(count), kSwap,
                                           m_MemoryLabel);
            };
            if (m_Cache.PeekInBlock(sizeof(count), readCount) && count >= 0 &&
                m_Cache.TakeInBlock(sizeof(count) + static_cast<size_t>(count) * sizeof(Element), copy))
                return;
        }
        OnHome([&data](StreamedBinaryRead& home) { home.TransferSTLStyleArrayChecked(data); });
    }

    // Maps and sets: emptied, then filled element by element.
    template <class Container>
    void TransferSTLStyleMap(Container& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        OnHome([&data](StreamedBinaryRead& home) { home.TransferSTLStyleMapHere(data); });
    }

    [[gnu::always_inline]] void TransferPPtr(int32_t& instanceID)
    {
        int32_t fileID = 0;
        int64_t pathID = 0;
        // One check for both while they lie in the locked block.
        const auto copy = [&](const uint8_t* stored) {
            std::memcpy(&fileID, stored, sizeof(fileID));
            std::memcpy(&pathID, stored + sizeof(fileID), sizeof(pathID));
            if constexpr (kSwap)
            {
                SwapByteOrderInPlace(fileID);
                SwapByteOrderInPlace(pathID);
            }
        };
        if (!m_Cache.TakeInBlock(sizeof(fileID) + sizeof(pathID), copy))
        {
            TransferBasicData(fileID);
            TransferBasicData(pathID);
        }
        if (m_Flags & kTransferFileReferences)
            instanceID = LocalIdentifierToInstanceID(fileID, pathID);
        else
            instanceID = fileID;
    }

    // A count that cannot be right leaves the caller's count unchanged.
    [[gnu::always_inline]] void TransferTypeless(int32_t* count, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        int32_t stored = 0;
        if (ReadCount(stored, 1))
            *count = stored;
    }

    // A null destination skips the bytes. The bytes are never swapped. A
    // bulk copy gains nothing from a cursor in registers: the home reads it.
    [[gnu::always_inline]] void TransferTypelessData(int32_t count, void* data)
    {
        if (count > 0)
            OnHome([count, data](StreamedBinaryRead& home) { home.TransferTypelessDataHere(count, data); });
    }

    [[gnu::always_inline]] void Align() { m_Cache.Align(); }
    void SetVersion(int16_t) {}
    // The binary reads run only on data stored in the current layout.
    bool IsVersionOlderThan(int16_t) const { return false; }

private:
    StreamedBinaryRead(CachedBlockReader::CursorCopy, StreamedBinaryRead& home)
        : TransferAllocatorSlot(home), m_Flags(home.m_Flags), m_MemoryLabel(home.m_MemoryLabel), m_Home(home.m_Home),
          m_Cache(CachedBlockReader::CursorCopy{}, home.m_Cache)
    {
    }

    // Runs slowPath on the home transfer (this one, unless it is a cursor
    // copy) with the cursor handed over, and takes the cursor back after.
    template <class SlowPath>
    [[gnu::always_inline]] void OnHome(SlowPath&& slowPath)
    {
        StreamedBinaryRead& home = *m_Home;
        m_Cache.OnHome([&slowPath, &home](CachedBlockReader&) { slowPath(home); });
    }

    // Every count through the checks: it may straddle a block edge.
    template <class Container>
    [[gnu::noinline]] void TransferSTLStyleArrayChecked(Container& data)
    {
        using Element = typename ContainerElement<Container>::Type;
        int32_t count = 0;
        if (!ReadCount(count, SerializeTraits<Element>::kMinimumStoredSize))
            return;
        ResizeSTLStyleArray(data, static_cast<size_t>(count), m_MemoryLabel);
        if constexpr (HasContiguousBasicElements<Container>())
        {
            // Read in bulk, then reversed in one pass: far faster than value by value.
            if (count > 0)
            {
                ReadDirect(data.data(), static_cast<size_t>(count) * sizeof(Element));
                if constexpr (kSwap)
                    SwapByteOrderArray(data.data(), static_cast<size_t>(count));
            }
        }
        else
        {
            for (Element& element : data)
                SerializeTraits<Element>::Transfer(element, *this);
        }
    }

    [[gnu::noinline]] void TransferTypelessDataHere(int32_t count, void* data)
    {
        if (data != nullptr)
            m_Cache.ReadBytes(data, static_cast<size_t>(count));
        else
            m_Cache.Skip(static_cast<size_t>(count));
        m_Cache.Align();
    }

    template <class Container>
    [[gnu::noinline]] void TransferSTLStyleMapHere(Container& data)
    {
        using Element = typename ContainerElement<Container>::Type;
        int32_t count = 0;
        if (!ReadCount(count, SerializeTraits<Element>::kMinimumStoredSize))
            return;
        data.clear();
        for (int32_t i = 0; i < count; ++i)
        {
            Element element{};
            SerializeTraits<Element>::Transfer(element, *this);
            data.insert(std::move(element));
        }
    }

    // Reads a container's count; false, with the read marked corrupted, when
    // the bytes left cannot hold that many elements.
    [[gnu::always_inline]] bool ReadCount(int32_t& count, size_t minimumElementSize)
    {
        TransferBasicData(count);
        if (count >= 0 && m_Cache.HasBytesLeft(static_cast<uint64_t>(count) * minimumElementSize))
            return true;
        m_Cache.MarkCorrupted();
        return false;
    }

    uint32_t m_Flags;
    MemLabelIdentifier m_MemoryLabel;
    StreamedBinaryRead* m_Home = this;
    CachedBlockReader m_Cache;
};

using BinaryReadTransfer = StreamedBinaryRead<false>;
using SwappedBinaryReadTransfer = StreamedBinaryRead<true>;
