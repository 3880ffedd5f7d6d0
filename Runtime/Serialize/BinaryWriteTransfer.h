// BinaryWriteTransfer: writes fields in the native binary form (no names,
// no types; little-endian) through a CachedBlockWriter.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/CachedBlockWriter.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferAllocator.h"

class BinaryWriteTransfer : public TransferAllocatorSlot
{
public:
    // A compile-time constant, so read-only steps guarded by if constexpr, as in
    // TrailRenderer::Transfer, are left out when writing.
    static constexpr bool kIsReading = false;

    explicit BinaryWriteTransfer(uint32_t flags = kNoTransferInstructionFlags) : m_Flags(flags) {}

    uint32_t GetFlags() const { return m_Flags; }
    CachedBlockWriter& GetCachedWriter() { return m_Cache; }

    template <class T>
    void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        // Name and meta flags are dropped, so the order of a class's Transfer calls alone fixes
        // the layout; reordering them changes the stored form.
        SerializeTraits<T>::Transfer(data, *this);
    }

    template <class T>
    void TransferBasicData(T& data)
    {
        m_Cache.Write(data);
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        using Element = typename ContainerElement<Container>::Type;
        int32_t count = static_cast<int32_t>(data.size());
        m_Cache.Write(count);
        // Basic elements go out as one block; others go through their own traits one by one. Three
        // int32_t values held contiguously take 4 bytes of count and 12 of data. No padding is
        // added here.
        if constexpr (HasContiguousBasicElements<Container>())
            m_Cache.WriteBytes(data.data(), data.size() * sizeof(Element));
        else
        {
            for (Element& element : data)
                SerializeTraits<Element>::Transfer(element, *this);
        }
    }

    // Maps and sets; their stored elements are const.
    template <class Container>
    void TransferSTLStyleMap(Container& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        using Stored = typename Container::value_type;
        int32_t count = static_cast<int32_t>(data.size());
        m_Cache.Write(count);
        // Elements follow the container's own iteration order. The const_cast only satisfies the
        // traits' signature, which serves readers too.
        for (const Stored& element : data)
            SerializeTraits<Stored>::Transfer(const_cast<Stored&>(element), *this);
    }

    void TransferPPtr(int32_t& instanceID)
    {
        LocalIdentifier identifier;
        // With file references on, the instance ID is translated to a file and path pair.
        // Otherwise the raw ID goes in the file field and the path field keeps its default. Both
        // fields are written either way, so the layout is the same.
        if (m_Flags & kTransferFileReferences)
            identifier = InstanceIDToLocalIdentifier(instanceID);
        else
            identifier.m_FileID = instanceID;
        m_Cache.Write(identifier.m_FileID);
        m_Cache.Write(identifier.m_PathID);
    }

    void TransferTypeless(int32_t* count, const char*, TransferMetaFlags = kNoTransferMetaFlags) { m_Cache.Write(*count); }

    void TransferTypelessData(int32_t count, void* data)
    {
        // An empty block writes no bytes, so data is not touched, but the alignment still happens.
        // The count itself is written separately by TransferTypeless.
        if (count > 0)
            m_Cache.WriteBytes(data, static_cast<size_t>(count));
        m_Cache.Align();
    }

    void Align() { m_Cache.Align(); }
    void SetVersion(int16_t) {}
    // What is written is always the current layout.
    bool IsVersionOlderThan(int16_t) const { return false; }

private:
    uint32_t m_Flags;
    CachedBlockWriter m_Cache;
};
