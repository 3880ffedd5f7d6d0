// PlainObjectReads: a serialized file's plain reads, kept set up between
// ReadObject calls. Files hold long runs of objects of one class, read one
// after the other: the type last read plainly is remembered with its stored
// tree, so its next object needs no type decision, and one transfer per byte
// order is kept with its reader left on the file's resident stream, so the
// next read sets only its flags and window. The file drops it all when it
// opens another stream.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/StreamedBinaryRead.h"

class TypeTree;

class PlainObjectReads
{
public:
    // Containers resized by the kept transfers allocate under label.
    explicit PlainObjectReads(MemLabelIdentifier label) : m_Native(0, label), m_Swapped(0, label) {}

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

    // The kept transfer of the byte order, or null while it is in use: an
    // object whose read reads another object of the same file gets null and
    // reads with a transfer of its own.
    template <bool kSwap>
    StreamedBinaryRead<kSwap>* Take()
    {
        if (m_InUse)
            return nullptr;
        m_InUse = true;
        if constexpr (kSwap)
            return &m_Swapped;
        else
            return &m_Native;
    }
    void GiveBack() { m_InUse = false; }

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

    uint64_t m_ServedType = kNoType;
    TypeTree* m_StoredTree = nullptr;
    bool m_InUse = false;
    BinaryReadTransfer m_Native;
    SwappedBinaryReadTransfer m_Swapped;
};
