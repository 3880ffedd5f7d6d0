// The recorded stream's layout, and the event lists' references: order of
// execution, removal, temporaries returned and buffers destroyed with their
// last reference.
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Graphics/CommandBufferTestSupport.h"

namespace
{
// Copies the bytes out, because an offset into a byte stream need not be aligned for an int. The
// caller has to make sure that four bytes follow the offset.
int32_t ReadInt(const std::vector<uint8_t>& stream, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, stream.data() + offset, sizeof(value));
    return value;
}

TEST(CommandBufferRecording, RecordsAreAlignedAndTheIndirectPayloadStartsAtAMultipleOfEight)
{
    RenderingCommandBuffer& buffer = *RenderingCommandBuffer::Create("Layout");
    Matrix4x4f identity;
    identity.SetIdentity();
    // Takes 8 bytes, four for the code and four for the name, so the next record's code lands at 8
    // and its payload would start at 12 without alignment.
    buffer.ReleaseTemporaryRT(7);
    buffer.DrawProceduralIndirect(identity, 5, -1, kPrimitiveTriangles, 0x1122334455667788ull, 16, nullptr);
    buffer.SetGlobalFloat(3, 2.0f);
    const std::vector<uint8_t>& stream = buffer.GetStream();
    // Code 9 and its name at 0; code 3 at 8, its payload at 16 (not 12).
    EXPECT_EQ(kRenderCommandReleaseTemporaryRT, ReadInt(stream, 0));
    EXPECT_EQ(7, ReadInt(stream, 4));
    EXPECT_EQ(kRenderCommandDrawProceduralIndirect, ReadInt(stream, 8));
    // The payload holds a 64-bit buffer handle, so its start is rounded up from 12 to 16. A reader
    // has to apply the same rounding, or it would read every field four bytes early.
    const size_t payload = 16;
    // The matrix takes the first 64 bytes, sixteen floats of four, and the material's ID follows
    // it.
    EXPECT_EQ(5, ReadInt(stream, payload + 64));
    uint64_t handle = 0;
    std::memcpy(&handle, stream.data() + payload + 80, sizeof(handle));
    EXPECT_EQ(0x1122334455667788ull, handle);
    // The indirect payload is 104 bytes long, so the next code is at 16 + 104 = 120, with no gap
    // between them.
    const size_t next = payload + 104;
    EXPECT_EQ(kRenderCommandSetGlobalFloat, ReadInt(stream, next));
    // The float record needs no padding: 120 + 4 for the code + 8 for name and value make 132
    // bytes in all.
    EXPECT_EQ(next + 4 + 8, stream.size());
    // Comes last because stream refers to memory inside the buffer. The checks above use EXPECT,
    // which does not leave the test, so this line is reached even when one fails.
    buffer.Release();
}

TEST(CommandBufferRecording, AnInlineBlockFollowsTheDrawWithItsSlotsThenDescriptors)
{
    RenderingCommandBuffer& buffer = *RenderingCommandBuffer::Create("Block");
    Matrix4x4f identity;
    identity.SetIdentity();
    ShaderPropertyBlock properties;
    properties.AddFloat(11, 0.25f);
    properties.AddMatrix(12, identity);
    buffer.DrawMesh(identity, 1, 2, 0, -1, &properties);
    const std::vector<uint8_t>& stream = buffer.GetStream();
    // This payload starts right behind the four-byte code, unlike the indirect draw's, which is
    // moved to a multiple of eight.
    const size_t payload = 4;
    const int32_t values = ReadInt(stream, payload + offsetof(DrawMeshCommand, valueCount));
    const int32_t descriptors = ReadInt(stream, payload + offsetof(DrawMeshCommand, descriptorCount));
    // A float: head and one slot; a matrix: head and four.
    EXPECT_EQ(7, values);
    EXPECT_EQ(2, descriptors);
    const size_t block = payload + sizeof(DrawMeshCommand);
    // Seven value slots and then two descriptors of four bytes each end the stream exactly, so
    // nothing is written between or after them.
    EXPECT_EQ(block + size_t(values) * kPropertyValueSlotSize + size_t(descriptors) * 4, stream.size());
    InlinePropertyDescriptor second;
    std::memcpy(&second, stream.data() + block + values * kPropertyValueSlotSize + 4, sizeof(second));
    // The float fills slots 0 and 1, so the matrix starts at 2. Its five slots end at 7, the value
    // count, which is the furthest a valid descriptor may reach.
    EXPECT_EQ(2, second.firstSlot);
    EXPECT_EQ(5, second.slotCount);
    // A head slot begins with the property's name, and the kind of the value follows four bytes
    // later.
    EXPECT_EQ(12, ReadInt(stream, block + 2 * kPropertyValueSlotSize));
    EXPECT_EQ(kInlinePropertyMatrix, ReadInt(stream, block + 2 * kPropertyValueSlotSize + 4));
    buffer.Release();
}

// Adds nothing to the base fixture and only gives these tests a suite name of their own.
class CommandBufferEventListTest : public CommandBufferTest
{
};

TEST_F(CommandBufferEventListTest, BuffersRunInListOrderAndRemovalDropsTheirReferences)
{
    CommandBufferEventLists lists(kCameraEventCount);
    RenderingCommandBuffer& first = *RenderingCommandBuffer::Create("First");
    RenderingCommandBuffer& second = *RenderingCommandBuffer::Create("Second");
    const int name = GetPropertyNameIndex("_Order");
    first.SetGlobalFloat(name, 1.0f);
    second.SetGlobalFloat(name, 2.0f);
    lists.AddCommandBuffer(AfterEverything, first);
    lists.AddCommandBuffer(AfterEverything, second);
    // One reference is the test's own from Create, the other is the list's.
    EXPECT_EQ(2, first.GetRefCount());
    ExecuteCommandBuffers(lists, AfterEverything, GetDefaultPassContext());
    // Both buffers write the same property, so the value left behind tells which one ran last.
    EXPECT_EQ(2.0f, *GetDefaultPassContext().properties.FindFloat(name)) << "the later buffer ran last";

    lists.RemoveCommandBuffer(AfterEverything, second);
    EXPECT_EQ(1, second.GetRefCount());
    // Only the first buffer is left in the list, so its 1 replaces the 2 from the run before.
    ExecuteCommandBuffers(lists, AfterEverything, GetDefaultPassContext());
    EXPECT_EQ(1.0f, *GetDefaultPassContext().properties.FindFloat(name));

    // The count, 23, is one past the last event. The call is refused and takes no reference, so
    // the first buffer stays at 2: the test's and that of the list it is already in.
    lists.AddCommandBuffer(kCameraEventCount, first);
    EXPECT_TRUE(m_Log.Contains("Invalid command buffer event 23 (23 events)."));
    EXPECT_EQ(2, first.GetRefCount());
    first.Release();
    second.Release();
}

TEST_F(CommandBufferEventListTest, TemporariesGoBackAfterTheRenderAndTheLastReferenceDestroys)
{
    CommandBufferEventLists lists(kLightCommandEventCount);
    RenderingCommandBuffer& buffer = *RenderingCommandBuffer::Create("Shadows");
    buffer.GetTemporaryRT(GetPropertyNameIndex("_ShadowTemp"), 8, 8, 0, 0, 0, 0, 1);
    lists.AddCommandBuffer(kLightEventAfterShadowMap, buffer);
    // Gives up the test's reference, so the list now holds the only one and keeps the buffer alive
    // for the checks that follow.
    buffer.Release();
    ExecuteCommandBuffers(lists, kLightEventAfterShadowMap, GetDefaultPassContext());
    // Playing an event does not return the temporary, so that later events of the same render can
    // still use it.
    EXPECT_EQ(1, GetRenderBufferManager()->GetTempBufferCount());
    ReleaseTemporaries(lists);
    EXPECT_EQ(0, GetRenderBufferManager()->GetTempBufferCount());
    EXPECT_TRUE(buffer.GetTemporaries().empty());

    // A temporary still held when the last reference goes is returned too.
    ExecuteCommandBuffers(lists, kLightEventAfterShadowMap, GetDefaultPassContext());
    EXPECT_EQ(1, GetRenderBufferManager()->GetTempBufferCount());
    // Drops the last reference and with it the buffer, so the local reference must not be used
    // after this line.
    RemoveAllCommandBuffers(lists);
    EXPECT_TRUE(lists.GetList(kLightEventAfterShadowMap).empty());
    EXPECT_EQ(0, GetRenderBufferManager()->GetTempBufferCount());
}
}  // namespace
