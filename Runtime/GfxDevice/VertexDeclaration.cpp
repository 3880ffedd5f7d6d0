// Vertex layouts compared bytewise, and the shared declaration cache.
#include "Runtime/GfxDevice/VertexDeclaration.h"

#include <cstring>
#include <iterator>

namespace
{
// Indexed by the format value, so the order matters; the assertion below checks only the number of
// entries.
constexpr int kVertexFormatSizes[] = {4, 2, 1, 1, 4};
static_assert(std::size(kVertexFormatSizes) == kVertexFormatUInt32 + 1);
constexpr int kColorFormatBytes = 4;
}  // namespace

int GetVertexFormatSize(int format)
{
    if (format < 0 || format >= static_cast<int>(sizeof(kVertexFormatSizes) / sizeof(kVertexFormatSizes[0])))
        return 0;
    return kVertexFormatSizes[format];
}

int ChannelInfo::GetByteSize() const
{
    // A colour is packed into four bytes whatever its non-zero dimension, whereas format 0 with
    // dimension 3 takes 4 * 3 = 12.
    if (format == kVertexFormatColor)
        return dimension == 0 ? 0 : kColorFormatBytes;
    return GetVertexFormatSize(format) * dimension;
}

bool VertexChannelsLayout::operator<(const VertexChannelsLayout& other) const
{
    // The order means nothing beyond being consistent for the map. Every byte counts, so two
    // layouts share a declaration only if all their channels match, unused ones included.
    return std::memcmp(channels, other.channels, sizeof(channels)) < 0;
}

bool VertexChannelsLayout::operator==(const VertexChannelsLayout& other) const
{
    return std::memcmp(channels, other.channels, sizeof(channels)) == 0;
}

VertexDeclaration* VertexDeclarationCache::GetVertexDecl(const VertexChannelsLayout& layout)
{
    auto found = m_Declarations.find(layout);
    if (found != m_Declarations.end())
        return found->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(layout);
    // A failed creation is not cached, so the next request for that layout tries again.
    if (declaration != nullptr)
        m_Declarations.emplace(layout, declaration);
    return declaration;
}

void VertexDeclarationCache::Clear()
{
    // The cache owns its declarations; pointers obtained from GetVertexDecl must not be used after
    // this.
    for (auto& entry : m_Declarations)
        DestroyVertexDeclaration(entry.second);
    m_Declarations.clear();
}
