// Metal objects that record what the device and the shell do with them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/metal/MetalObjects.h"

// Stands in for a command buffer by noting each call and doing no work. Nothing completes by
// itself: a completion handler is stored, and the test runs it when it wants the frame to count as
// finished.
class RecordingMetalBuffer : public MetalCommandBuffer
{
public:
    void AddCompletedHandler(std::function<void()> handler) override { handlers.push_back(std::move(handler)); }
    void PresentDrawable(MetalDrawable* drawable) override { presented.push_back(drawable); }
    void Commit() override { ++commits; }

    std::vector<std::function<void()>> handlers;
    // Plain pointers that hold no reference, good for checking identity; a drawable may be gone by
    // the time a test looks.
    std::vector<MetalDrawable*> presented;
    int commits = 0;
};

// The queue owns each buffer it makes and hands out a borrowed pointer. Because the buffers are
// held by unique_ptr, that pointer stays valid as the vector grows, until the queue is destroyed
// or a test clears the vector.
class RecordingMetalQueue : public MetalCommandQueue
{
public:
    MetalCommandBuffer* CreateCommandBuffer() override
    {
        buffers.push_back(std::make_unique<RecordingMetalBuffer>());
        return buffers.back().get();
    }

    std::vector<std::unique_ptr<RecordingMetalBuffer>> buffers;
};

// Keeps one reference to every texture it made, so tests can read them after the shell let go.
class RecordingMetalDevice : public MetalDevice
{
public:
    ~RecordingMetalDevice() override
    {
        for (MetalTexture* texture : textures)
            texture->Release();
    }
    MetalTexture* NewTexture(const MetalTextureDescriptor& descriptor) override
    {
        auto* texture = new MetalTexture(descriptor);
        // A new texture starts with one reference, which goes to the caller. This second one
        // belongs to the device and is given back in its destructor.
        texture->Retain();
        textures.push_back(texture);
        return texture;
    }
    MetalCommandQueue* NewCommandQueue() override
    {
        ++queuesMade;
        // Only the number of queues is kept; the caller gets the sole pointer to the new one.
        return new RecordingMetalQueue();
    }

    std::vector<MetalTexture*> textures;
    int queuesMade = 0;
};

class RecordingMetalDrawable : public MetalDrawable
{
public:
    explicit RecordingMetalDrawable(MetalTexture* texture) : m_Texture(texture)
    {
        if (m_Texture != nullptr)
            m_Texture->Retain();
    }
    ~RecordingMetalDrawable() override { MetalRelease(m_Texture); }
    MetalTexture* GetTexture() const override { return m_Texture; }

private:
    MetalTexture* m_Texture;
};

// Hands out drawables of its size and format; none, or ones without a
// texture, when a test asks so.
class RecordingMetalLayer : public MetalLayer
{
public:
    enum class Drawables
    {
        kWithTexture,
        kNone,
        kWithoutTexture,
    };

    MetalDrawable* NextDrawable() override
    {
        // Counted before the mode is looked at, so requests that yield no drawable count too.
        ++drawablesAsked;
        if (drawables == Drawables::kNone)
            return nullptr;
        if (drawables == Drawables::kWithoutTexture)
            return new RecordingMetalDrawable(nullptr);
        MetalTextureDescriptor descriptor = MetalTextureDescriptor::Texture2D(pixelFormat, width, height, false);
        auto* texture = new MetalTexture(descriptor);
        auto* drawable = new RecordingMetalDrawable(texture);
        // The drawable took its own reference, so dropping the one from creation leaves it as the
        // texture's sole holder, and the texture goes when the drawable does.
        texture->Release();
        return drawable;
    }

    uint32_t width = 0;
    uint32_t height = 0;
    Drawables drawables = Drawables::kWithTexture;
    int drawablesAsked = 0;
};
