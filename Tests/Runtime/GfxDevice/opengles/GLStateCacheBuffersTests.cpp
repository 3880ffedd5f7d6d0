// The buffer bindings of the GL state cache on this machine's Mesa: redundant
// binds skipped, binding points bound-checked, uploads through the upload
// target, and deletes that leave no binding behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/opengles/BufferPoolTestFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Tests that the dispatch object's cached buffer bindings stay in step with the context. Requests
// go through the cache and are then judged from two sides: GL queries tell what is really bound,
// and a call recorder tells which requests reached GL. SetUp makes an ES 3.1 device, gives the
// cache the address of the fixture's dirty flags and resets the bindings, so a test starts from a
// known state. Where a test counts calls, it creates its buffers before the recorder so that their
// creation is not counted.
class GLStateCacheBuffersTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the dispatch
        // object without a null test.
        ASSERT_NE(nullptr, CreateDevice(kGLESLevel31));
        // The cache holds on to this address and writes through it on later binds. TearDown
        // destroys the device before the fixture's members go away, so the pointer stays valid for
        // as long as it is used.
        Cache().SetTransformDirtyFlags(&m_TransformDirty);
        Cache().ResetState(0);
    }
    GLDispatchGLES& Cache() { return *GetCurrentGLDispatch(); }
    const GLEntryPoints& GL() { return GetCurrentGLDispatch()->gl; }
    int Indexed(GLenum binding, int index)
    {
        // No binding is ever -1, so a query that fails and writes nothing cannot pass for
        // "unbound".
        GLint value = -1;
        GL().glGetIntegeri_v(binding, static_cast<GLuint>(index), &value);
        return value;
    }
    uint32_t NewBuffer(int size = 16) { return Cache().CreateBuffer(size, nullptr, GL_DYNAMIC_DRAW); }

    uint32_t m_TransformDirty = 0;
};
}  // namespace

TEST_F(GLStateCacheBuffersTest, DeletingABufferBoundAtAUniformPointAndAsElementArrayClearsBothFirst)
{
    uint32_t buffer = NewBuffer();
    const uint32_t name = buffer;
    Cache().BindUniformBuffer(5, buffer);
    Cache().BindElementBuffer(buffer);
    // Confirms with GL that both bindings exist, so the zeros read after the delete prove an
    // unbind.
    ASSERT_EQ(static_cast<int>(name), GetInteger(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    ASSERT_EQ(static_cast<int>(name), Indexed(GL_UNIFORM_BUFFER_BINDING, 5));

    GLCallRecorder recorder(*GetCurrentGLDispatch());
    Cache().DeleteBuffer(buffer);

    // Creation left it on the upload target as well.
    const std::vector<std::string> expected = {GLCall("glBindBuffer", GL_ELEMENT_ARRAY_BUFFER, 0),
                                               GLCall("glBindBuffer", GL_COPY_WRITE_BUFFER, 0),
                                               GLCall("glBindBufferBase", GL_UNIFORM_BUFFER, 5, 0)};
    // Order counts as well as content: plain targets first, then the indexed point.
    // glBindBufferBase also clears the general uniform binding, so no separate glBindBuffer is
    // expected for that target.
    EXPECT_EQ(expected, recorder.CallsTo({"glBindBuffer", "glBindBufferBase"}));
    ASSERT_FALSE(recorder.Calls().empty());
    // rfind with position 0 can match only at the very start, so a result of 0 means the last call
    // begins with this text. The argument after the count is left out of the comparison.
    EXPECT_EQ(0u, recorder.Calls().back().rfind("glDeleteBuffers(1, ", 0)) << "deleted after the unbinds";
    EXPECT_EQ(kGLUnknownName, buffer);
    EXPECT_EQ(0u, Cache().GetBufferBinding(kGLBufferTargetElementArray));
    EXPECT_EQ(0u, Cache().GetIndexedBufferBinding(kGLIndexedUniform, 5));
    EXPECT_EQ(0, GetInteger(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    EXPECT_EQ(0, Indexed(GL_UNIFORM_BUFFER_BINDING, 5));

    // A second delete of the forgotten name, and of 0, do nothing.
    recorder.Clear();
    Cache().DeleteBuffer(buffer);
    uint32_t none = 0;
    Cache().DeleteBuffer(none);
    EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(GLStateCacheBuffersTest, DeletingClearsEveryIndexedKindThatHoldsTheName)
{
    uint32_t buffer = NewBuffer();
    const int name = static_cast<int>(buffer);
    // The context offers one transform feedback binding point.
    Cache().BindTransformFeedbackBuffer(0, buffer);
    // 23 and 7 are the last points the cache accepts for these kinds, since 24 and 8 are refused
    // in the out-of-range test. A clearing loop that stops one short would fail here.
    Cache().BindStorageBuffer(23, buffer);
    Cache().BindAtomicCounterBuffer(7, buffer);
    ASSERT_EQ(name, Indexed(GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, 0));
    ASSERT_EQ(name, Indexed(GL_SHADER_STORAGE_BUFFER_BINDING, 23));
    ASSERT_EQ(name, Indexed(GL_ATOMIC_COUNTER_BUFFER_BINDING, 7));
    Cache().DeleteBuffer(buffer);
    EXPECT_EQ(0, Indexed(GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, 0));
    EXPECT_EQ(0, Indexed(GL_SHADER_STORAGE_BUFFER_BINDING, 23));
    EXPECT_EQ(0, Indexed(GL_ATOMIC_COUNTER_BUFFER_BINDING, 7));
    // The cache has to forget the name too. GL may hand the same name to a new buffer, and a stale
    // entry would make its first bind look redundant.
    EXPECT_EQ(0u, Cache().GetIndexedBufferBinding(kGLIndexedTransformFeedback, 0));
    EXPECT_EQ(0u, Cache().GetIndexedBufferBinding(kGLIndexedStorage, 23));
    EXPECT_EQ(0u, Cache().GetIndexedBufferBinding(kGLIndexedAtomicCounter, 7));
}

TEST_F(GLStateCacheBuffersTest, BindsThatChangeNothingReachGLOnce)
{
    struct Case
    {
        const char* name;
        void (*bind)(GLDispatchGLES&, uint32_t);
        const char* glFunction;
    };
    // Plain targets end in glBindBuffer and indexed ones in glBindBufferBase, so each row names
    // the function to count. 63 is the last uniform point the cache accepts.
    const Case cases[] = {
        {"element", [](GLDispatchGLES& c, uint32_t b) { c.BindElementBuffer(b); }, "glBindBuffer"},
        {"array", [](GLDispatchGLES& c, uint32_t b) { c.BindBuffer(kGLBufferTargetArray, b); }, "glBindBuffer"},
        {"upload", [](GLDispatchGLES& c, uint32_t b) { c.BindUploadBuffer(b); }, "glBindBuffer"},
        {"draw indirect", [](GLDispatchGLES& c, uint32_t b) { c.BindDrawIndirectBuffer(b); }, "glBindBuffer"},
        {"uniform", [](GLDispatchGLES& c, uint32_t b) { c.BindUniformBuffer(63, b); }, "glBindBufferBase"},
        {"feedback", [](GLDispatchGLES& c, uint32_t b) { c.BindTransformFeedbackBuffer(0, b); },
         "glBindBufferBase"},
        {"storage", [](GLDispatchGLES& c, uint32_t b) { c.BindStorageBuffer(1, b); }, "glBindBufferBase"},
        {"atomic", [](GLDispatchGLES& c, uint32_t b) { c.BindAtomicCounterBuffer(2, b); }, "glBindBufferBase"},
    };
    // NewBuffer leaves the buffer on the upload target. The "upload" row still counts one call,
    // because the ResetState that ends each earlier pass makes the cache forget that target.
    const uint32_t buffer = NewBuffer();
    for (const Case& c : cases)
    {
        GLCallRecorder recorder(*GetCurrentGLDispatch());
        c.bind(Cache(), buffer);
        // The repeat must add nothing, so the count stays at 1; binding 0 below is a real change
        // and takes it to 2.
        c.bind(Cache(), buffer);
        EXPECT_EQ(1, recorder.CountOf(c.glFunction)) << c.name;
        c.bind(Cache(), 0);
        EXPECT_EQ(2, recorder.CountOf(c.glFunction)) << c.name;
        // An invalidated cache sends every request until it is reset.
                Cache().ResetState(0);
    }
}

TEST_F(GLStateCacheBuffersTest, BindingPointsOutsideTheCacheAreLoggedAndIgnored)
{
    struct Case
    {
        const char* name;
        void (*bind)(GLDispatchGLES&, int, uint32_t);
        int index;
    };
    // 64, 4, 24 and 8 each lie one past the last index of their kind. -1 would pass a check of the
    // upper bound alone, and 1 << 30 times a four-byte entry no longer fits in 32 bits.
    const Case cases[] = {
        {"uniform 64", [](GLDispatchGLES& c, int i, uint32_t b) { c.BindUniformBuffer(i, b); }, 64},
        {"uniform -1", [](GLDispatchGLES& c, int i, uint32_t b) { c.BindUniformBuffer(i, b); }, -1},
        {"feedback 4", [](GLDispatchGLES& c, int i, uint32_t b) { c.BindTransformFeedbackBuffer(i, b); }, 4},
        // Inside the cache, beyond the context's one point.
        {"feedback 1", [](GLDispatchGLES& c, int i, uint32_t b) { c.BindTransformFeedbackBuffer(i, b); }, 1},
        {"storage 24", [](GLDispatchGLES& c, int i, uint32_t b) { c.BindStorageBuffer(i, b); }, 24},
        {"atomic 8", [](GLDispatchGLES& c, int i, uint32_t b) { c.BindAtomicCounterBuffer(i, b); }, 8},
        {"atomic huge", [](GLDispatchGLES& c, int i, uint32_t b) { c.BindAtomicCounterBuffer(i, b); }, 1 << 30},
    };
    const uint32_t buffer = NewBuffer();
    for (const Case& c : cases)
    {
        LogCapture log;
        GLCallRecorder recorder(*GetCurrentGLDispatch());
        c.bind(Cache(), c.index, buffer);
        EXPECT_TRUE(recorder.CallsTo({"glBindBufferBase"}).empty()) << c.name;
        // Fatal because the entry is read next. Exactly one entry also means that a refusal is not
        // logged twice.
        ASSERT_EQ(1u, log.Entries().size()) << c.name;
        EXPECT_NE(std::string::npos, log.Entries()[0].message.find("binding point")) << c.name;
        // Masked, so other mode bits on the entry do not matter.
        EXPECT_EQ(kLogModeError, log.Entries()[0].mode & kLogModeError) << c.name;
    }
}

TEST_F(GLStateCacheBuffersTest, UploadsGoThroughTheCopyWriteTargetAndLeaveTheVertexInputBindings)
{
    // One buffer sits on both vertex input targets, so an upload that borrowed either of them
    // would show in the queries below.
    const uint32_t array = NewBuffer();
    Cache().BindBuffer(kGLBufferTargetArray, array);
    Cache().BindElementBuffer(array);
    // Cleared after the element bind, which sets the flags itself, so the later check sees only
    // what the uploads do.
    m_TransformDirty = 0;

    GLCallRecorder recorder(*GetCurrentGLDispatch());
    uint32_t buffer = Cache().CreateBuffer(8, nullptr, GL_STATIC_DRAW);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    // CreateBuffer has left the buffer on the copy-write target, so this upload needs no bind of
    // its own. That is why the expected list has one glBindBuffer for two uploads.
    Cache().BufferSubData(buffer, 4, 4, bytes);

    const std::vector<std::string> expected = {GLCall("glBindBuffer", GL_COPY_WRITE_BUFFER, buffer),
                                               GLCall("glBufferData", GL_COPY_WRITE_BUFFER, 8, kNoData, GL_STATIC_DRAW),
                                               GLCall("glBufferSubData", GL_COPY_WRITE_BUFFER, 4, 4, bytes)};
    EXPECT_EQ(expected, recorder.CallsTo({"glBindBuffer", "glBufferData", "glBufferSubData"}));
    EXPECT_EQ(static_cast<int>(array), GetInteger(GL_ARRAY_BUFFER_BINDING));
    EXPECT_EQ(static_cast<int>(array), GetInteger(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    EXPECT_EQ(0u, m_TransformDirty);

    // Maps only the four bytes that were written; the first four were allocated without data and
    // have no defined contents.
    const auto* mapped = static_cast<const uint8_t*>(Cache().MapBufferRange(buffer, 4, 4, GL_MAP_READ_BIT));
    ASSERT_NE(nullptr, mapped);
    EXPECT_EQ(0, std::memcmp(bytes, mapped, sizeof(bytes)));
    Cache().UnmapBuffer(buffer);
}

TEST_F(GLStateCacheBuffersTest, CopyMovesExactlyTheRangeBetweenBuffers)
{
    const uint8_t source[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    const uint8_t zeros[8] = {};
    const uint32_t from = Cache().CreateBuffer(8, source, GL_STATIC_DRAW);
    const uint32_t to = Cache().CreateBuffer(8, zeros, GL_STATIC_DRAW);
    // Source offset 2, destination offset 5, size 3: the bytes 12, 13 and 14 land at 5 to 7,
    // ending exactly at the last byte of the 8-byte buffer.
    Cache().CopyBufferSubData(from, to, 2, 5, 3);

    const auto* mapped = static_cast<const uint8_t*>(Cache().MapBufferRange(to, 0, 8, GL_MAP_READ_BIT));
    ASSERT_NE(nullptr, mapped);
    const uint8_t expected[8] = {0, 0, 0, 0, 0, 12, 13, 14};
    EXPECT_EQ(0, std::memcmp(expected, mapped, sizeof(expected)));
    Cache().UnmapBuffer(to);
    EXPECT_EQ(from, Cache().GetBufferBinding(kGLBufferTargetCopyRead));
}

TEST_F(GLStateCacheBuffersTest, ElementBindsMarkTheTransformDirtyOnlyWhenTheyReachGL)
{
    const uint32_t buffer = NewBuffer();
    m_TransformDirty = 0;
    Cache().BindElementBuffer(buffer);
    EXPECT_EQ(7u, m_TransformDirty);
    // Zeroing the flags between the binds separates the two results: the first bind reaches GL and
    // sets 7, the second is redundant and must leave 0.
    m_TransformDirty = 0;
    Cache().BindElementBuffer(buffer);
    EXPECT_EQ(0u, m_TransformDirty);
}

TEST_F(GLStateCacheBuffersTest, ResetUnbindsEverythingAndMakesTheCacheTrustworthy)
{
    const uint32_t buffer = NewBuffer();
    Cache().BindElementBuffer(buffer);
    Cache().BindUniformBuffer(3, buffer);
    Cache().BindStorageBuffer(4, buffer);
    Cache().ResetState(0);
    // The buffer still exists, so these zeros come from the reset's own unbinds and not from a
    // delete.
    EXPECT_EQ(0, GetInteger(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    EXPECT_EQ(0, GetInteger(GL_ARRAY_BUFFER_BINDING));
    EXPECT_EQ(0, GetInteger(GL_COPY_WRITE_BUFFER_BINDING));
    EXPECT_EQ(0, Indexed(GL_UNIFORM_BUFFER_BINDING, 3));
    EXPECT_EQ(0, Indexed(GL_SHADER_STORAGE_BUFFER_BINDING, 4));
    // Targets the reset leaves out of the cache stay unknown: their next bind reaches GL.
    EXPECT_EQ(kGLUnknownName, Cache().GetBufferBinding(kGLBufferTargetCopyWrite));

    GLCallRecorder recorder(*GetCurrentGLDispatch());
    Cache().BindElementBuffer(0);
    Cache().BindUniformBuffer(3, 0);
    EXPECT_TRUE(recorder.Calls().empty());
    // The element target and uniform point 3 are known to hold 0 after the reset, so binding 0
    // there was dropped. The upload target is unknown to the cache, so even a request for 0 has to
    // be sent.
    Cache().BindUploadBuffer(0);
    EXPECT_EQ(1, recorder.CountOf("glBindBuffer"));
}
