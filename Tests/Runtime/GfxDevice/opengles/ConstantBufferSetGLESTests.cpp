// Constant-buffer sets: one block per (id, size), writes that dirty only on
// change, commits that upload and bind.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles/ConstantBufferSetGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/opengles/BufferPoolTestFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Gives each test a set of its own on an ES 3.0 device.
class ConstantBufferSetTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        ASSERT_NE(nullptr, CreateDevice(kGLESLevel30));
    }
    void TearDown() override
    {
        // Clearing deletes GL buffers, so it has to come before the base tear-down takes the
        // context away.
        m_Set.Clear();
        GLESContextTest::TearDown();
    }
    ConstantBufferSetGLES m_Set;
};
}  // namespace

TEST_F(ConstantBufferSetTest, OneBlockPerIdAndSize)
{
    // The first call makes block 0, the second finds it again, and the third makes block 1,
    // because its size differs although the id is the same.
    m_Set.Add(3, 64);
    m_Set.Add(3, 64);
    m_Set.Add(3, 32);
    EXPECT_EQ(2, m_Set.GetCount());
    // Find returns the index of the block and also stores the binding it is given; -1 leaves the
    // block unbound.
    EXPECT_EQ(1, m_Set.Find(3, -1, 32));
    EXPECT_EQ(-1, m_Set.GetBinding(1));
    // There is no block for id 4, so the binding 2 that is passed along must not end up on an
    // existing block.
    EXPECT_EQ(-1, m_Set.Find(4, 2, 32));
    EXPECT_EQ(-1, m_Set.GetBinding(0));
    EXPECT_EQ(-1, m_Set.GetBinding(1));
    EXPECT_EQ(0, m_Set.Find(3, 5, 64));
    EXPECT_EQ(5, m_Set.GetBinding(0));
    m_Set.ResetBindings();
    EXPECT_EQ(-1, m_Set.GetBinding(0));
}

TEST_F(ConstantBufferSetTest, WritesOfEqualValuesLeaveTheBlockClean)
{
    m_Set.Add(1, 16);
    // Starts from a committed block, so that a dirty flag seen later can come just from the writes
    // below.
    m_Set.Commit();
    ASSERT_FALSE(m_Set.IsDirty(0));
    const float zero[4] = {};
    const int32_t zeroInt = 0;
    // A new block holds zeros, so writing zeros changes nothing and the next commit has nothing to
    // upload.
    m_Set.Write(0, 0, zero, sizeof(zero));
    m_Set.Write(0, 12, &zeroInt, sizeof(zeroInt));
    EXPECT_FALSE(m_Set.IsDirty(0));
    const int32_t one = 1;
    // Bytes 12 to 15 are the end of the 16-byte block; one differing value there makes the block
    // dirty.
    m_Set.Write(0, 12, &one, sizeof(one));
    EXPECT_TRUE(m_Set.IsDirty(0));
}

TEST_F(ConstantBufferSetTest, CommitUploadsDirtyBlocksAndBindsBoundOnes)
{
    m_Set.Add(1, 16);
    m_Set.Add(2, 32);
    m_Set.Commit();
    // Block 1 is now clean but bound, while block 0 is about to be dirty but unbound. The commit
    // should make one call for each: an upload for block 0 and a binding for block 1.
    ASSERT_EQ(1, m_Set.Find(2, 4, 32));
    const float value[4] = {1, 2, 3, 4};
    m_Set.Write(0, 0, value, sizeof(value));
    GLCallRecorder recorder(*GetCurrentGLDispatch());
    m_Set.Commit();
    const std::vector<std::string> calls = recorder.CallsTo({"glBufferSubData", "glBindBufferBase"});
    ASSERT_EQ(2u, calls.size()) << recorder.Text();
    // The data pointer lies inside the set and is not known here, so both texts are compared
    // without it.
    EXPECT_EQ(GLCallPrefix(GLCall("glBufferSubData", GL_COPY_WRITE_BUFFER, 0, 16, kNoData)), GLCallPrefix(calls[0]));
    EXPECT_EQ(GLCall("glBindBufferBase", GL_UNIFORM_BUFFER, 4, m_Set.GetBuffer(1)), calls[1]);
    EXPECT_FALSE(m_Set.IsDirty(0));
    GLint bound = 0;
    // Asks GL itself, as the recorded call alone does not prove that the binding took effect.
    m_Device->GetDispatch().gl.glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 4, &bound);
    EXPECT_EQ(static_cast<GLint>(m_Set.GetBuffer(1)), bound);
}

TEST_F(ConstantBufferSetTest, WritesAndSizesOutsideTheSetAreRefused)
{
    m_Set.Add(1, 16);
    m_Set.Commit();
    const uint8_t bytes[32] = {1};
    struct Case
    {
        int index;
        int offset;
        int length;
    };
    // With one block of 16 bytes these are an index past the end, a negative index, 12 + 8 = 20
    // bytes, a negative offset and a negative length.
    for (const Case& c : {Case{1, 0, 4}, Case{-1, 0, 4}, Case{0, 12, 8}, Case{0, -4, 4}, Case{0, 4, -1}})
    {
        LogCapture log;
        m_Set.Write(c.index, c.offset, bytes, c.length);
        EXPECT_EQ(1u, log.Count("is outside the set")) << c.index << " " << c.offset << " " << c.length;
    }
    EXPECT_FALSE(m_Set.IsDirty(0));
    for (int size : {0, -8, 65536})
    {
        LogCapture log;
        m_Set.Add(2, size);
        EXPECT_EQ(1u, log.Count("cannot be kept")) << size;
    }
    // The refused sizes have added no block.
    EXPECT_EQ(1, m_Set.GetCount());
}

TEST_F(ConstantBufferSetTest, ClearDeletesEveryBuffer)
{
    m_Set.Add(1, 16);
    m_Set.Add(2, 16);
    GLCallRecorder recorder(*GetCurrentGLDispatch());
    m_Set.Clear();
    EXPECT_EQ(2, recorder.CountOf("glDeleteBuffers"));
    EXPECT_EQ(0, m_Set.GetCount());
}
