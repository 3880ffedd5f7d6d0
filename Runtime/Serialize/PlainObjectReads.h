// PlainObjectReads: a serialized file's plain reads, kept set up between
// ReadObject calls. Files hold long runs of objects of one class, read one
// after the other: the type last read plainly is remembered with its stored
// tree, so its next object needs no type decision, and one transfer per byte
// order is kept with its reader left on the file's resident stream, so the
// next read sets only its flags and window. The file drops it all when it
// opens another stream.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/SerializedObjectTarget.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"

class TypeTree;

class PlainObjectReads
{
public:
    // Containers resized by the reads allocate under label.
    explicit PlainObjectReads(MemLabelIdentifier label) : m_Label(label), m_Native(0, label), m_Swapped(0, label) {}

    // Objects of typeID are read plainly, with no decision to make.
    bool Serves(uint32_t typeID) const { return m_ServedType == typeID; }
    TypeTree* GetStoredTree() const { return m_StoredTree; }
    // Only for a type whose objects always take the plain read (its layout
    // is decided, or it has no stored tree to convert from).
    void Serve(uint32_t typeID, TypeTree* storedTree)
    {
        m_ServedType = typeID;
        m_StoredTree = storedTree;
    }

    // Reads object from [position, position + size) of cacher's stream and
    // returns the bytes read. An object whose read reads another object of
    // the same file finds the kept transfer in use: the inner read takes a
    // transfer of its own. The window must be one of the file's object
    // windows, which the file checked against the stream when it opened.
    template <bool kSwap>
    uint64_t Read(CacheReaderBase& cacher, const CacheReaderShape& shape, size_t position, uint32_t size,
                  uint32_t flags, bool persistent, SerializedObjectTarget& object)
    {
        if (m_InUse)
            return ReadWithOwnTransfer<kSwap>(cacher, shape, position, size, flags, persistent, object);
        StreamedBinaryRead<kSwap>& transfer = Kept<kSwap>();
        m_InUse = true;
        transfer.SetFlags(flags);
        const uint64_t bytesRead = ReadWith(transfer, cacher, shape, position, size, persistent, object);
        m_InUse = false;
        return bytesRead;
    }

    // Forgets the type and takes the readers off the stream; before the
    // stream goes away.
    void Drop()
    {
        m_ServedType = kNoType;
        m_StoredTree = nullptr;
        m_Native.GetCachedReader().End();
        m_Swapped.GetCachedReader().End();
    }

private:
    // Above every 32-bit type ID.
    static constexpr uint64_t kNoType = ~uint64_t(0);

    template <bool kSwap>
    StreamedBinaryRead<kSwap>& Kept()
    {
        if constexpr (kSwap)
            return m_Swapped;
        else
            return m_Native;
    }

    // A transfer still on the stream from the object before changes only
    // its window, and stays on the stream after.
    template <bool kSwap>
    static uint64_t ReadWith(StreamedBinaryRead<kSwap>& transfer, CacheReaderBase& cacher,
                             const CacheReaderShape& shape, size_t position, uint32_t size, bool persistent,
                             SerializedObjectTarget& object)
    {
        const auto read = [&] {
            if constexpr (kSwap)
                object.TransferSwappedRead(transfer, persistent);
            else
                object.TransferRead(transfer, persistent);
        };
        CachedBlockReader& reader = transfer.GetCachedReader();
        if (reader.RestartResidentInStream(position, size)) [[likely]]
        {
            read();
            return reader.GetPosition() - position;
        }
        reader.InitRead(cacher, shape, position, size);
        read();
        return reader.Finish() - position;
    }

    template <bool kSwap>
    [[gnu::noinline]] uint64_t ReadWithOwnTransfer(CacheReaderBase& cacher, const CacheReaderShape& shape,
                                                   size_t position, uint32_t size, uint32_t flags, bool persistent,
                                                   SerializedObjectTarget& object)
    {
        StreamedBinaryRead<kSwap> transfer(flags, m_Label);
        return ReadWith(transfer, cacher, shape, position, size, persistent, object);
    }

    uint64_t m_ServedType = kNoType;
    TypeTree* m_StoredTree = nullptr;
    bool m_InUse = false;
    MemLabelIdentifier m_Label;
    BinaryReadTransfer m_Native;
    SwappedBinaryReadTransfer m_Swapped;
};
