// ConvertingObjectReads: a serialized file's converting reads, with one
// transfer kept set up between ReadObject calls. Objects of a changed class
// come in long runs, each read with its stored type's plan: the kept
// transfer is only pointed at the next object's plan and window, and its
// reader stays on the file's resident stream. The file drops it when it
// forgets its types.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

class CacheReaderBase;
class ConversionPlan;
class ConvertingReadTransfer;
class SerializedObjectTarget;
struct CacheReaderShape;
struct SerializedType;

class ConvertingObjectReads
{
public:
    // Containers resized by the reads allocate under label.
    explicit ConvertingObjectReads(MemLabelIdentifier label) : m_Label(label) {}
    ~ConvertingObjectReads();
    ConvertingObjectReads(const ConvertingObjectReads&) = delete;
    ConvertingObjectReads& operator=(const ConvertingObjectReads&) = delete;

    // Marks object persistent or not, resets it, then reads it from
    // [position, position + size) of cacher's stream with the plan of its
    // stored tree, and returns one past the furthest stored byte the read
    // asked for, from position. An object whose read reads
    // another object of the same file finds the kept transfer in use: the
    // inner read takes a transfer of its own.
    uint64_t Read(ConversionPlan& plan, CacheReaderBase& cacher, const CacheReaderShape& shape, size_t position,
                  uint32_t size, uint32_t flags, bool persistent, SerializedObjectTarget& object);

    // Objects of typeID take the converting read with the remembered type,
    // with no decision to make: files hold long runs of one changed class.
    bool Serves(uint32_t typeID) const { return m_ServedType == typeID; }
    SerializedType& GetServedType() const { return *m_Served; }
    // Only for a type whose layout was decided to differ.
    void Serve(uint32_t typeID, SerializedType& type)
    {
        m_ServedType = typeID;
        m_Served = &type;
    }

    // Forgets the type and takes the kept reader off the stream; before the
    // stream or the plans go away.
    void Drop();

private:
    // A transfer of its own for a read made while the kept one is in use.
    [[gnu::noinline]] uint64_t ReadWithOwnTransfer(ConversionPlan& plan, CacheReaderBase& cacher,
                                                   const CacheReaderShape& shape, size_t position, uint32_t size,
                                                   uint32_t flags, SerializedObjectTarget& object);

    // Above every 32-bit type ID.
    static constexpr uint64_t kNoType = ~uint64_t(0);

    MemLabelIdentifier m_Label;
    uint64_t m_ServedType = kNoType;
    SerializedType* m_Served = nullptr;
    ConvertingReadTransfer* m_Kept = nullptr;  // owned; made on the first read
    bool m_InUse = false;
};
