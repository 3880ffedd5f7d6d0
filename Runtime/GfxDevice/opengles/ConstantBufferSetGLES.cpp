/*
 * Keeps uniform blocks in CPU memory and sends them to GL in one pass. Add creates a block, Find
 * turns its id and size into an index and may assign a binding, Write edits the shadow, and Commit
 * uploads and binds. Keys and records are parallel arrays, so an index means the same block in
 * both and must be dropped after Clear. Adding and committing need a current dispatch.
 */
#include "Runtime/GfxDevice/opengles/ConstantBufferSetGLES.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr uint32_t kKeyIdMask = 0xFFFF;
constexpr int kMaxConstantBufferSize = 0xFFFF;

// Size goes in the high half and id in the low half: id 5 with 256 bytes gives 0x01000005. Only
// the low 16 bits of the id count, so ids of equal size must differ there.
uint32_t MakeConstantBufferKey(int id, int size)
{
    return (static_cast<uint32_t>(id) & kKeyIdMask) | (static_cast<uint32_t>(size) << 16);
}
}  // namespace

ConstantBufferSetGLES::ConstantBufferSetGLES()
{
    m_Keys.set_memory_label(kMemGfxDeviceId);
    m_Records.set_memory_label(kMemGfxDeviceId);
}

ConstantBufferSetGLES::~ConstantBufferSetGLES() { Clear(); }

void ConstantBufferSetGLES::Add(int id, int size)
{
    if (size <= 0 || size > kMaxConstantBufferSize)
    {
        LogError(FormatString("ConstantBufferSetGLES: constant buffer %d of %d bytes cannot be kept (1 to %d bytes).",
                              id, size, kMaxConstantBufferSize)
                     .c_str());
        return;
    }
    const uint32_t key = MakeConstantBufferKey(id, size);
    for (uint32_t existing : m_Keys)
    {
        if (existing == key)
            return;
    }
    auto* shadow = static_cast<uint8_t*>(LabelAlloc(static_cast<size_t>(size), 16, kMemGfxDeviceId));
    std::memset(shadow, 0, static_cast<size_t>(size));
    const uint32_t buffer = GetCurrentGLDispatch()->CreateBuffer(size, nullptr, GL_DYNAMIC_DRAW);
    m_Keys.push_back(key);
    // Starts unbound and dirty: the GL buffer was created without data, so the first Commit has to
    // send the zeros.
    m_Records.push_back(Record{shadow, buffer, -1, 1});
}

int ConstantBufferSetGLES::Find(int id, int binding, int size)
{
    const uint32_t key = MakeConstantBufferKey(id, size);
    for (size_t index = 0; index < m_Keys.size(); ++index)
    {
        if (m_Keys[index] != key)
            continue;
        if (binding >= 0)
            m_Records[index].binding = static_cast<int16_t>(binding);
        return static_cast<int>(index);
    }
    return -1;
}

// Unbound blocks are still uploaded by Commit when dirty, but not bound until Find gives them a
// binding again.
void ConstantBufferSetGLES::ResetBindings()
{
    for (Record& record : m_Records)
        record.binding = -1;
}

void ConstantBufferSetGLES::Write(int index, int offset, const void* value, int length)
{
    // The index is tested before it is used to read the key. Comparing the length with the space
    // left avoids overflow in offset + length: at offset 240 of 256 bytes, 16 fit and 17 are
    // refused.
    if (index < 0 || index >= GetCount() || offset < 0 || length < 0 ||
        length > KeySize(m_Keys[static_cast<size_t>(index)]) - offset)
    {
        LogError(FormatString("ConstantBufferSetGLES: a write of %d bytes at %d into constant buffer %d is outside "
                              "the set; it is ignored.",
                              length, offset, index)
                     .c_str());
        return;
    }
    Record& record = m_Records[static_cast<size_t>(index)];
    uint8_t* target = record.shadow + offset;
    // Equal bytes leave the dirty flag as it was, which saves an upload.
    if (std::memcmp(target, value, static_cast<size_t>(length)) == 0)
        return;
    std::memcpy(target, value, static_cast<size_t>(length));
    record.dirty = 1;
}

void ConstantBufferSetGLES::Commit()
{
    GLDispatchGLES& dispatch = *GetCurrentGLDispatch();
    for (size_t index = 0; index < m_Records.size(); ++index)
    {
        Record& record = m_Records[index];
        // Any change sends the full block, while binding is repeated even for clean blocks.
        if (record.dirty)
            dispatch.BufferSubData(record.buffer, 0, KeySize(m_Keys[index]), record.shadow);
        if (record.binding >= 0)
            dispatch.BindUniformBuffer(record.binding, record.buffer);
        record.dirty = 0;
    }
}

void ConstantBufferSetGLES::Clear()
{
    GLDispatchGLES* dispatch = GetCurrentGLDispatch();
    for (Record& record : m_Records)
    {
        LabelFree(record.shadow, kMemGfxDeviceId);
        // Shadows are freed even when no dispatch is current; GL buffers can be deleted only
        // through one.
        if (dispatch != nullptr)
            dispatch->DeleteBuffer(record.buffer);
    }
    m_Records.clear();
    m_Keys.clear();
}
