// DrawBufferGLES: the OpenGL ES device's vertex and index buffers. Each owns
// at most one pooled DataBufferGLES and trades it for another whenever it is
// too small or a draw of the last three frames may still read it, so GPU
// storage is never rewritten while the GPU may read it. Where the context
// cannot map buffer ranges, writes go to a CPU copy uploaded at the write's end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/Memory/DynamicArray.h"

// Engine buffer usage -> data-buffer kind.
struct VertexBufferUsageMapperGLES
{
    static int Map(int usage);
    static constexpr int kInitialPoolUsage = kDataBufferStaticVertices;
    static constexpr const char* kBeginWriteName = "BeginWriteVertices";
};

struct IndexBufferUsageMapperGLES
{
    static int Map(int usage);
    static constexpr int kInitialPoolUsage = kDataBufferStaticIndices;
    static constexpr const char* kBeginWriteName = "BeginWriteIndices";
};

template <class Base, class Mapper>
class DrawBufferGLES : public Base
{
public:
    DrawBufferGLES();
    ~DrawBufferGLES() override;

    void Update(int usage, int mode, size_t size, const void* data);
    // A pointer for `size` bytes at `offset` (size 0: the whole buffer), or
    // null with a logged error when the range is outside the buffer.
    void* BeginWrite(size_t offset, size_t size);
    void EndWrite(size_t bytesWritten);

    int GetUsage() const { return m_Usage; }
    int GetMode() const { return m_Mode; }
    size_t GetSize() const { return m_Size; }
    size_t GetByteSize() const override { return m_Size; }
    int GetPoolUsage() const { return m_PoolUsage; }
    DataBufferGLES* GetDataBuffer() const { return m_DataBuffer; }
    bool HasCPUCopy() const { return m_CPUCopy.capacity() != 0; }

private:
    // Storage of at least `size` bytes that no recent draw reads; with
    // `keepContents`, storage traded for a fresh one hands its bytes over.
    void EnsureStorage(size_t size, bool keepContents);
    void CarryContents(const DataBufferGLES& traded);
    void ReleaseDataBuffer();

    int m_Usage = 0;
    int m_Mode = 0;
    size_t m_Size = 0;
    DataBufferGLES* m_DataBuffer = nullptr;
    int m_PoolUsage = Mapper::kInitialPoolUsage;
    DynamicArray<uint8_t> m_CPUCopy;
    bool m_CPUCopyMirrorsBuffer = false;
    bool m_Mapped = false;
    size_t m_WriteOffset = 0;
    size_t m_WriteSize = 0;
};

using VertexBufferGLES = DrawBufferGLES<VertexBuffer, VertexBufferUsageMapperGLES>;
using IndexBufferGLES = DrawBufferGLES<IndexBuffer, IndexBufferUsageMapperGLES>;
extern template class DrawBufferGLES<VertexBuffer, VertexBufferUsageMapperGLES>;
extern template class DrawBufferGLES<IndexBuffer, IndexBufferUsageMapperGLES>;
