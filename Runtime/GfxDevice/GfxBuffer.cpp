/*
 * Keeps buffers in a ring closed by a head node, so linking at either end needs no special case.
 * An unlisted buffer has null links, which Remove tests, and a dying buffer unlinks itself so its
 * neighbours never point at freed memory.
 */
#include "Runtime/GfxDevice/GfxBuffer.h"

GfxBuffer::~GfxBuffer() { GfxBufferList::Remove(*this); }

GfxBufferList::GfxBufferList()
{
    m_Head.m_Previous = &m_Head;
    m_Head.m_Next = &m_Head;
}

// Buffers still listed are the device's to delete; they are only unlinked here.
GfxBufferList::~GfxBufferList()
{
    while (!IsEmpty())
        Remove(*m_Head.m_Next);
    m_Head.m_Previous = nullptr;
    m_Head.m_Next = nullptr;
}

void GfxBufferList::PushBack(GfxBuffer& buffer)
{
    // Pushing a buffer already listed, here or elsewhere, moves it.
    Remove(buffer);
    buffer.m_Previous = m_Head.m_Previous;
    buffer.m_Next = &m_Head;
    m_Head.m_Previous->m_Next = &buffer;
    m_Head.m_Previous = &buffer;
}

void GfxBufferList::Remove(GfxBuffer& buffer)
{
    if (buffer.m_Next == nullptr)
        return;
    buffer.m_Previous->m_Next = buffer.m_Next;
    buffer.m_Next->m_Previous = buffer.m_Previous;
    buffer.m_Previous = nullptr;
    buffer.m_Next = nullptr;
}

int GfxBufferList::Count() const
{
    int count = 0;
    for (const GfxBuffer* buffer = m_Head.m_Next; buffer != &m_Head; buffer = buffer->m_Next)
        ++count;
    return count;
}
