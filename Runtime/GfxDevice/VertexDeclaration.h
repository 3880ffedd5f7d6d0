// Vertex layouts and their compiled device forms. A layout names, for each
// vertex channel, the stream it lives in, its byte offset, its component
// format and its dimension (0: the channel is absent). Devices compile a
// layout once into a VertexDeclaration and hand out the same object for every
// byte-identical layout, so later comparisons are by pointer.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/ShaderChannel.h"

// Component formats of a vertex channel.
enum VertexFormat : uint8_t
{
    kVertexFormatFloat = 0,
    kVertexFormatFloat16 = 1,
    kVertexFormatColor = 2,  // four unsigned normalised bytes
    kVertexFormatSNorm8 = 3,
    kVertexFormatUInt32 = 4,
};

// Bytes of one component of the format.
int GetVertexFormatSize(int format);

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;

    bool IsValid() const { return dimension != 0; }
    // Bytes the channel takes in its stream (the colour format packs 4 bytes).
    int GetByteSize() const;
};

struct VertexChannelsLayout
{
    ChannelInfo channels[kShaderChannelCount];

    bool operator<(const VertexChannelsLayout& other) const;
    bool operator==(const VertexChannelsLayout& other) const;
};
static_assert(sizeof(VertexChannelsLayout) == 32);

class VertexDeclaration
{
public:
    virtual ~VertexDeclaration() = default;
};

// The shared cache behind a device's GetVertexDeclaration; the device
// supplies the factory pair.
class VertexDeclarationCache
{
public:
    VertexDeclarationCache() = default;
    virtual ~VertexDeclarationCache() = default;
    VertexDeclarationCache(const VertexDeclarationCache&) = delete;
    VertexDeclarationCache& operator=(const VertexDeclarationCache&) = delete;

    // The declaration of the layout, created on first use; null when the
    // factory fails.
    VertexDeclaration* GetVertexDecl(const VertexChannelsLayout& layout);
    // Destroys every declaration; devices call it from their destructors.
    void Clear();
    size_t Count() const { return m_Declarations.size(); }

protected:
    virtual VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) = 0;
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

private:
    std::map<VertexChannelsLayout, VertexDeclaration*> m_Declarations;
};
