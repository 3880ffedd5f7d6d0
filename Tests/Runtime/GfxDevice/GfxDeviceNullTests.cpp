// The null device as a backend: its memory-backed vertex and index buffers
// (what is written reads back, sizes, refused sizes and ranges), texture
// combiners, programs, render surfaces and the display frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/MemoryGfxBuffer.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderProperties/TextureCombiners.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The vertex and index operations of the device under one name, so one
// test body checks both kinds of buffer.
struct VertexKind
{
    using Buffer = VertexBuffer;
    static Buffer* Create(GfxDevice& device) { return device.CreateVertexBuffer(); }
    // Replaces the whole contents, so the buffer's size becomes the given byte count. Null data is
    // allowed and gives zeros.
    static void Update(GfxDevice& device, Buffer* buffer, size_t bytes, const void* data)
    {
        device.UpdateVertexBuffer(buffer, kGfxBufferUsageDynamic, kGfxBufferUpdateReplace, bytes, data, 0);
    }
    static void* BeginWrite(GfxDevice& device, Buffer* buffer, size_t offset, size_t bytes)
    {
        return device.BeginWriteVertices(buffer, offset, bytes);
    }
    static void EndWrite(GfxDevice& device, Buffer* buffer, size_t bytes) { device.EndWriteVertices(buffer, bytes); }
    static void Delete(GfxDevice& device, Buffer* buffer) { device.DeleteVertexBuffer(buffer); }
    static const GfxBufferList& List(const GfxDevice& device) { return device.GetVertexBufferList(); }
};

// Must offer the same names and signatures as VertexKind, because the typed tests reach the
// device's buffer calls through TypeParam; an operation added to one kind is needed in the other
// too.
struct IndexKind
{
    using Buffer = IndexBuffer;
    static Buffer* Create(GfxDevice& device) { return device.CreateIndexBuffer(); }
    static void Update(GfxDevice& device, Buffer* buffer, size_t bytes, const void* data)
    {
        device.UpdateIndexBuffer(buffer, kGfxBufferUsageDynamic, kGfxBufferUpdateReplace, bytes, data, 0);
    }
    static void* BeginWrite(GfxDevice& device, Buffer* buffer, size_t offset, size_t bytes)
    {
        return device.BeginWriteIndices(buffer, offset, bytes);
    }
    static void EndWrite(GfxDevice& device, Buffer* buffer, size_t bytes) { device.EndWriteIndices(buffer, bytes); }
    static void Delete(GfxDevice& device, Buffer* buffer) { device.DeleteIndexBuffer(buffer); }
    static const GfxBufferList& List(const GfxDevice& device) { return device.GetIndexBufferList(); }
};

// Copies the bytes out, so the result stays valid after the buffer is updated or deleted.
template <class Kind>
std::vector<uint8_t> Contents(const typename Kind::Buffer* buffer)
{
    // The unchecked downcast holds because the buffers come from a null device, whose buffers are
    // memory-backed. A buffer from another backend must not be passed here.
    const auto* memory = static_cast<const MemoryGfxBuffer<typename Kind::Buffer>*>(buffer);
    return std::vector<uint8_t>(memory->GetData(), memory->GetData() + memory->GetByteSize());
}

// Gives each test its own device, so buffer lists start empty. The tests write this->m_Device
// because the base class depends on the template parameter.
template <class Kind>
class NullDeviceBuffers : public testing::Test
{
protected:
    GfxDeviceNull m_Device;
};
using BufferKinds = testing::Types<VertexKind, IndexKind>;
// Runs each typed test below twice, once for vertex and once for index buffers.
TYPED_TEST_SUITE(NullDeviceBuffers, BufferKinds);
}  // namespace

TYPED_TEST(NullDeviceBuffers, UploadedBytesReadBackAndNoDataGivesZeros)
{
    auto* buffer = TypeParam::Create(this->m_Device);
    ASSERT_NE(nullptr, buffer);
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6};
    TypeParam::Update(this->m_Device, buffer, data.size(), data.data());
    EXPECT_EQ(data.size(), buffer->GetByteSize());
    EXPECT_EQ(data, Contents<TypeParam>(buffer));

    // Shrinks the buffer from 6 to 4 bytes. Contents takes its length from the buffer, so the
    // comparison checks the new size as well as the zeros.
    TypeParam::Update(this->m_Device, buffer, 4, nullptr);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), Contents<TypeParam>(buffer));
    TypeParam::Delete(this->m_Device, buffer);
}

TYPED_TEST(NullDeviceBuffers, WritesLandAtTheirOffsetAndKeepTheRest)
{
    auto* buffer = TypeParam::Create(this->m_Device);
    const std::vector<uint8_t> data = {9, 9, 9, 9, 9, 9, 9, 9};
    TypeParam::Update(this->m_Device, buffer, data.size(), data.data());
    // The returned pointer is already moved to offset 2, so the copy below starts at its beginning
    // and replaces bytes 2 to 4 of the eight.
    auto* write = static_cast<uint8_t*>(TypeParam::BeginWrite(this->m_Device, buffer, 2, 3));
    ASSERT_NE(nullptr, write);
    const uint8_t written[] = {7, 6, 5};
    std::memcpy(write, written, sizeof(written));
    TypeParam::EndWrite(this->m_Device, buffer, sizeof(written));
    EXPECT_EQ((std::vector<uint8_t>{9, 9, 7, 6, 5, 9, 9, 9}), Contents<TypeParam>(buffer));

    // Size 0 is the whole buffer.
    auto* whole = static_cast<uint8_t*>(TypeParam::BeginWrite(this->m_Device, buffer, 0, 0));
    ASSERT_NE(nullptr, whole);
    std::memset(whole, 1, 8);
    // The write was begun with size 0 and is ended with the full 8 bytes, the real size of the
    // range it covers.
    TypeParam::EndWrite(this->m_Device, buffer, 8);
    EXPECT_EQ(std::vector<uint8_t>(8, 1), Contents<TypeParam>(buffer));
    TypeParam::Delete(this->m_Device, buffer);
}

TYPED_TEST(NullDeviceBuffers, BadSizesAndRangesAreRefusedWithALog)
{
    auto* buffer = TypeParam::Create(this->m_Device);
    const std::vector<uint8_t> data = {1, 2, 3, 4};
    TypeParam::Update(this->m_Device, buffer, data.size(), data.data());
    struct Range
    {
        size_t offset;
        size_t bytes;
    } const ranges[] = {{0, 5}, {4, 1}, {5, 0}, {SIZE_MAX, 2}, {2, SIZE_MAX}};
    for (const Range& range : ranges)
    {
        // A new capture for each range, so a message logged for an earlier range cannot satisfy
        // this one's check.
        LogCapture log;
        EXPECT_EQ(nullptr, TypeParam::BeginWrite(this->m_Device, buffer, range.offset, range.bytes))
            << range.offset << " " << range.bytes;
        EXPECT_TRUE(log.Contains("outside a buffer of 4 bytes")) << range.offset << " " << range.bytes;
    }
    {
        LogCapture log;
        // Null data means no source array of this size is needed. The limit is read from the
        // vertex buffer type but is applied to both kinds.
        TypeParam::Update(this->m_Device, buffer, MemoryVertexBuffer::kMaxByteSize + 1, nullptr);
        EXPECT_TRUE(log.Contains("larger than the device keeps"));
        EXPECT_EQ(data, Contents<TypeParam>(buffer)) << "a refused update keeps the contents";
    }
    {
        LogCapture log;
        // The begin has to succeed first: the end is then checked against the 2 bytes begun, and a
        // count of 3 is logged.
        ASSERT_NE(nullptr, TypeParam::BeginWrite(this->m_Device, buffer, 0, 2));
        TypeParam::EndWrite(this->m_Device, buffer, 3);
        EXPECT_TRUE(log.Contains("3 bytes were written where 2 were begun"));
    }
    TypeParam::Delete(this->m_Device, buffer);
}

TYPED_TEST(NullDeviceBuffers, BuffersAreListedUntilDeletedAndNullIsIgnored)
{
    auto* first = TypeParam::Create(this->m_Device);
    auto* second = TypeParam::Create(this->m_Device);
    EXPECT_EQ(2, TypeParam::List(this->m_Device).Count());
    // The pointer is passed by value and keeps its old address, so it must not be used again after
    // this call.
    TypeParam::Delete(this->m_Device, first);
    EXPECT_EQ(1, TypeParam::List(this->m_Device).Count());
    // Updating, beginning a write on and deleting a null buffer must do nothing, and leave the
    // second buffer as the one still listed.
    TypeParam::Update(this->m_Device, nullptr, 4, nullptr);
    EXPECT_EQ(nullptr, TypeParam::BeginWrite(this->m_Device, nullptr, 0, 0));
    TypeParam::Delete(this->m_Device, nullptr);
    TypeParam::Delete(this->m_Device, second);
    EXPECT_TRUE(TypeParam::List(this->m_Device).IsEmpty());
}

TEST(NullDevice, TextureCombinersAreMadeForEveryStageCountTheDeviceTakes)
{
    GfxDeviceNull device;
    const ShaderPassContext context;
    // One stage more than the limit, so the refused count of limit + 1 still describes a real
    // array.
    Shadrix::TextureStage stages[GfxDeviceNull::kMaxTextureCombinerStages + 1];
    // The smallest and largest accepted counts and one between. A count of 0 is valid and still
    // gives an object to be deleted.
    for (int count : {0, 1, GfxDeviceNull::kMaxTextureCombinerStages})
    {
        DeviceTextureCombiners* combiners = device.CreateTextureCombiners(count, stages, context, false, false);
        EXPECT_NE(nullptr, combiners) << count;
        device.DeleteTextureCombiners(combiners);
        EXPECT_EQ(nullptr, combiners) << "the handle is cleared";
    }
    struct Refused
    {
        int count;
        const Shadrix::TextureStage* stages;
    } const refused[] = {{-1, stages}, {GfxDeviceNull::kMaxTextureCombinerStages + 1, stages}, {1, nullptr}};
    for (const Refused& c : refused)
    {
        LogCapture log;
        EXPECT_EQ(nullptr, device.CreateTextureCombiners(c.count, c.stages, context, false, false)) << c.count;
        EXPECT_TRUE(log.Contains("texture stages cannot be combined")) << c.count;
    }
    // Deleting takes the handle by reference in order to clear it, so a null handle has to be
    // passed as a variable.
    DeviceTextureCombiners* none = nullptr;
    device.DeleteTextureCombiners(none);
}

TEST(NullDevice, EveryProgramTextBuildsButTheErrorMarker)
{
    auto* device = LabelNewObject<GfxDeviceNull>(kMemGfxDeviceId);
    // Installs the device as the global one before any program is made; the programs are destroyed
    // before it is taken out again at the end.
    SetGfxDevice(device);
    for (const char* text : {"!!GLES3#version 300 es\nvoid main() {}", "!!GLSL#version 100", "metal_fs code"})
    {
        GpuProgramCreationOutput output;
        GpuProgram* program = device->CreateGpuProgram(text, output);
        ASSERT_NE(nullptr, program) << text;
        EXPECT_TRUE(program->IsSupported()) << text;
        // Applying returns the program that is now in use, here the program itself and not a
        // substitute.
        EXPECT_EQ(program, program->ApplyGpuProgram(GpuProgramParameters(), nullptr)) << text;
        device->DestroyGpuProgram(program);
    }
    {
        LogCapture log;
        GpuProgramCreationOutput output;
        EXPECT_EQ(nullptr, device->CreateGpuProgram("!!error", output));
    }
    SetGfxDevice(nullptr);
}

TEST(NullDevice, RenderSurfacesCarryTheirDescriptionAndAreNoPlaceholders)
{
    GfxDeviceNull device;
    RenderSurfaceBase* color =
        device.CreateRenderColorSurface(17, 64, 32, 2, 0, kTextureDimension2D, 3, kSurfacePlaceholder | kSurfaceSRGB);
    ASSERT_NE(nullptr, color);
    EXPECT_EQ(17, color->textureID);
    EXPECT_EQ(64, color->width);
    EXPECT_EQ(32, color->height);
    EXPECT_EQ(2, color->samples);
    EXPECT_EQ(3, color->format);
    EXPECT_EQ(1, color->isColor);
    EXPECT_FALSE(color->IsPlaceholder());
    EXPECT_EQ(static_cast<uint32_t>(kSurfaceSRGB), color->flags);
    RenderSurfaceBase* depth = device.CreateRenderDepthSurface(0, 64, 32, 1, kTextureDimension2D, kDepthBuffer24, 0);
    ASSERT_NE(nullptr, depth);
    EXPECT_EQ(0, depth->isColor);
    EXPECT_EQ(kDepthBuffer24, depth->format);
    // The surface pointer is cleared through its reference, as the last check shows.
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
    EXPECT_EQ(nullptr, color);
}

TEST(NullDevice, TheDisplayFrameMakesThePairTheBackBufferAndTarget)
{
    GfxDeviceNull device;
    RenderSurfaceBase color;
    RenderSurfaceBase depth;
    // A return of false does not mean failure: the pair has still become both the back buffer and
    // the active target.
    EXPECT_FALSE(device.BeginDisplayFrame(&color, &depth)) << "the display starts its own frame";
    EXPECT_EQ(&color, device.GetBackBufferColorSurface());
    EXPECT_EQ(&depth, device.GetBackBufferDepthSurface());
    EXPECT_EQ(&color, device.GetActiveRenderColorSurface(0));
    EXPECT_EQ(&depth, device.GetActiveRenderDepthSurface());
    device.EndDisplayFrame();
    // The surfaces belong to the test, so the device's back buffer pointers are cleared while the
    // surfaces still exist.
    device.SetBackBuffer(nullptr, nullptr);
    EXPECT_EQ(nullptr, device.GetBackBufferColorSurface());
}
