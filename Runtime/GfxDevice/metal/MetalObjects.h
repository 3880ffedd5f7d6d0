// The Metal objects the device and the shell use, as interfaces. This
// platform has no Metal; tests provide a recording implementation. Objects
// are reference counted: a "New"/"Next" call hands out one reference that
// the caller releases; other getters lend theirs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class MetalObject
{
public:
    virtual ~MetalObject() = default;
    void Retain() { m_References.fetch_add(1); }
    void Release()
    {
        if (m_References.fetch_sub(1) == 1)
            delete this;
    }
    int GetReferenceCount() const { return m_References.load(); }

private:
    std::atomic<int> m_References{1};
};

// Drops the reference a field holds and clears the field.
template <class T>
void MetalRelease(T*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

enum MetalTextureType : uint32_t
{
    kMetalTextureType2D = 2,
    kMetalTextureType2DMultisample = 4,
};

struct MetalTextureDescriptor
{
    uint32_t textureType = kMetalTextureType2D;
    uint32_t pixelFormat = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    uint32_t arrayLength = 1;
    uint32_t mipmapLevelCount = 1;
    uint32_t sampleCount = 1;

    // A 2D descriptor of one level, or of every level when mipmapped.
    static MetalTextureDescriptor Texture2D(uint32_t pixelFormat, uint32_t width, uint32_t height, bool mipmapped);
};

class MetalTexture : public MetalObject
{
public:
    explicit MetalTexture(const MetalTextureDescriptor& descriptor) : m_Descriptor(descriptor) {}
    const MetalTextureDescriptor& GetDescriptor() const { return m_Descriptor; }
    const std::string& GetLabel() const { return m_Label; }
    void SetLabel(const std::string& label) { m_Label = label; }

private:
    MetalTextureDescriptor m_Descriptor;
    std::string m_Label;
};

class MetalDrawable : public MetalObject
{
public:
    // Lent; null when the system gave the drawable no texture.
    virtual MetalTexture* GetTexture() const = 0;
};

class MetalCommandBuffer
{
public:
    virtual ~MetalCommandBuffer() = default;
    // Runs on a system thread once the GPU finished the buffer.
    virtual void AddCompletedHandler(std::function<void()> handler) = 0;
    virtual void PresentDrawable(MetalDrawable* drawable) = 0;
    virtual void Commit() = 0;
};

class MetalCommandQueue : public MetalObject
{
public:
    // A new buffer, owned by the queue.
    virtual MetalCommandBuffer* CreateCommandBuffer() = 0;
};

class MetalDevice : public MetalObject
{
public:
    virtual MetalTexture* NewTexture(const MetalTextureDescriptor& descriptor) = 0;
    virtual MetalCommandQueue* NewCommandQueue() = 0;
};

// The layer a display's view shows Metal drawables in.
class MetalLayer : public MetalObject
{
public:
    bool presentsWithTransaction = true;
    bool drawsAsynchronously = false;
    float backgroundColor[4] = {};
    MetalDevice* device = nullptr;
    uint32_t pixelFormat = 0;
    bool framebufferOnly = true;

    // The next drawable, or null when none is free.
    virtual MetalDrawable* NextDrawable() = 0;
};
