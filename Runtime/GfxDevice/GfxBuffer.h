// Device buffers: the vertex and index buffers a device creates, each linked
// into its device's list of that kind so the device can find them all.
#pragma once

#include <cstddef>

#include "Runtime/Memory/LabelAllocation.h"

// Buffer usages the engine passes to the update operations.
enum GfxBufferUsage : int
{
    kGfxBufferUsageStatic = 0,
    kGfxBufferUsageDynamic = 1,
    // Rewritten by the CPU every frame (CPU skinning).
    kGfxBufferUsageStream = 2,
    // Written by the device itself (transform feedback).
    kGfxBufferUsageStreamOut = 3,
};
// The update mode passed with an update: a plain update, or storage the
// caller fills by writes later (scratch and dynamic buffers). Devices store
// it and pass it on; none interprets it.
enum GfxBufferUpdateMode : int
{
    kGfxBufferUpdateReplace = 0,
    kGfxBufferUpdateScratch = 1,
};

class GfxBuffer
{
public:
    GfxBuffer() = default;
    virtual ~GfxBuffer();
    GfxBuffer(const GfxBuffer&) = delete;
    GfxBuffer& operator=(const GfxBuffer&) = delete;

    // Rebuilds the device storage at the recorded size without contents, for
    // devices whose storage can be lost; nothing by default.
    virtual void RebuildStorage() {}
    // Bytes of the last update; 0 on a device without storage.
    virtual size_t GetByteSize() const { return 0; }
    // Fresh storage of the same size, so draws already submitted keep the
    // old contents; nothing on a device whose driver does that itself.
    virtual void Discard() {}

    bool IsInList() const { return m_Next != nullptr; }

private:
    friend class GfxBufferList;
    GfxBuffer* m_Previous = nullptr;
    GfxBuffer* m_Next = nullptr;
};

class VertexBuffer : public GfxBuffer
{
};

class IndexBuffer : public GfxBuffer
{
};

// An intrusive ring of buffers; a buffer is in at most one list.
class GfxBufferList
{
public:
    GfxBufferList();
    ~GfxBufferList();
    GfxBufferList(const GfxBufferList&) = delete;
    GfxBufferList& operator=(const GfxBufferList&) = delete;

    void PushBack(GfxBuffer& buffer);
    // Nothing when the buffer is in no list.
    static void Remove(GfxBuffer& buffer);
    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    int Count() const;
    GfxBuffer* First() const { return IsEmpty() ? nullptr : m_Head.m_Next; }

private:
    GfxBuffer m_Head;
};

// A device's own buffer type made and linked into the device's list, and
// unlinked and deleted again; deleting null does nothing.
template <class Buffer>
Buffer* NewListedBuffer(GfxBufferList& list)
{
    auto* buffer = LabelNewObject<Buffer>(kMemGfxDeviceId);
    list.PushBack(*buffer);
    return buffer;
}

template <class Buffer, class Interface>
void DeleteListedBuffer(Interface* buffer)
{
    if (buffer == nullptr)
        return;
    GfxBufferList::Remove(*buffer);
    LabelDeleteObject(static_cast<Buffer*>(buffer), kMemGfxDeviceId);
}
