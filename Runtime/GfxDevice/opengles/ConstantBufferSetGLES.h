// ConstantBufferSetGLES: CPU shadow copies of a device's uniform blocks. A
// write that changes the shadow marks its block dirty; Commit uploads the
// dirty blocks and binds each block that has a binding point.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"

class ConstantBufferSetGLES
{
public:
    ConstantBufferSetGLES();
    ~ConstantBufferSetGLES();
    ConstantBufferSetGLES(const ConstantBufferSetGLES&) = delete;
    ConstantBufferSetGLES& operator=(const ConstantBufferSetGLES&) = delete;

    // A zero-filled block and its GL buffer, once per (id, size); sizes must
    // fit the key's 16 bits.
    void Add(int id, int size);
    // The index of (id, size) or -1; a found block takes `binding` when it is >= 0.
    int Find(int id, int binding, int size);
    void ResetBindings();
    // Copies `length` bytes into the block at `offset` when they differ from
    // the shadow. Indices and ranges outside the set are logged and ignored.
    void Write(int index, int offset, const void* value, int length);
    void Commit();
    // Frees every shadow block and deletes every GL buffer.
    void Clear();

    int GetCount() const { return static_cast<int>(m_Keys.size()); }
    bool IsDirty(int index) const { return m_Records[index].dirty != 0; }
    int GetBinding(int index) const { return m_Records[index].binding; }
    uint32_t GetBuffer(int index) const { return m_Records[index].buffer; }

private:
    struct Record
    {
        uint8_t* shadow;
        uint32_t buffer;
        int16_t binding;
        uint8_t dirty;
    };
    static int KeySize(uint32_t key) { return static_cast<int>(key >> 16); }

    DynamicArray<uint32_t> m_Keys;
    DynamicArray<Record> m_Records;
};
