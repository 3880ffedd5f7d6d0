// A device on a real ES 3 context, GL calls recorded, and a pool of the
// test's own whose frame counter starts at 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"

// How the recorder writes a null data pointer.
constexpr const void* kNoData = nullptr;

// The recorded text of a call without its last argument (a pointer the test
// cannot know), to compare with GLCallPrefix of the expected call.
inline std::string GLCallPrefix(const std::string& call) { return call.substr(0, call.rfind(',')); }

// Reads `size` bytes of a data buffer back through a read-only mapping;
// empty when it cannot be mapped.
inline std::vector<uint8_t> ReadBackDataBuffer(DataBufferGLES& buffer, int size)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer.Map(0, size, GL_MAP_READ_BIT));
    if (bytes == nullptr)
        return {};
    std::vector<uint8_t> result(bytes, bytes + size);
    buffer.Unmap();
    return result;
}

class BufferPoolTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        ASSERT_NE(nullptr, CreateDevice(kGLESLevel30));
    }
    void TearDown() override
    {
        m_Pool.ReleaseAll();
        GLESContextTest::TearDown();
    }
    void EndFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Pool.EndOfFrame();
    }
    static std::vector<uint8_t> ReadBack(DataBufferGLES& buffer, int size) { return ReadBackDataBuffer(buffer, size); }

    BufferManagerGLES m_Pool;
};
