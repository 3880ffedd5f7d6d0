// Atlas sizes, placement, the block copy and blit paths, and the finish.
#include "Runtime/Textures/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Geometry/AtlasNode.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Images/CompressedBlockRows.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/SharedTextureData.h"

namespace
{
constexpr int kMinimumAtlasSide = 8;
constexpr int kMaximumShrinks = 100;
constexpr int kShrinkableSide = 5;
constexpr int kDXT1BlockBytes = 8;
constexpr int kDXT5BlockBytes = 16;

enum class BlockMode
{
    kNone,
    kDXT1Blocks,
    kDXT5Blocks,
};

struct PackedSource
{
    Texture2D* texture;
    int width;
    int height;
    bool reduced;
    AtlasNode* leaf = nullptr;
};

// The smallest power of two not below the value, and at least 1.
int NextPowerOfTwoSide(int64_t value)
{
    int64_t side = 1;
    while (side < value)
        side *= 2;
    return static_cast<int>(std::min<int64_t>(side, Texture2D::kMaxTextureSide * 2));
}

int FormatOfData(const Texture2D& texture)
{
    return texture.GetTextureData() != nullptr ? texture.GetTextureFormat() : kTexFormatARGB32;
}

bool PlaceAll(AtlasNode& root, std::vector<PackedSource>& sources, const std::vector<int>& order, bool align,
              int padding)
{
    root.Reset();
    for (int index : order)
    {
        PackedSource& source = sources[index];
        source.leaf = root.Insert(align, static_cast<float>(source.width), static_cast<float>(source.height),
                                  static_cast<float>(padding));
        if (source.leaf == nullptr)
            return false;
    }
    return true;
}

void CopyBlocks(Texture2D& atlas, const PackedSource& source, int atlasWidth, int atlasHeight)
{
    const Texture2D& texture = *source.texture;
    if (texture.GetTextureData() == nullptr)
    {
        LogError(FormatString("Could not read texture data for texture '%s'. Make sure that Read/Write access is "
                              "enabled in the texture importer advanced settings\n",
                              texture.GetName())
                     .c_str());
        return;
    }
    const int atlasFormat = atlas.GetTextureFormat();
    const int sourceFormat = texture.GetTextureFormat();
    const int blockBytes = atlasFormat == kTexFormatDXT1 ? kDXT1BlockBytes : kDXT5BlockBytes;
    const int levels = std::min(texture.CountDataMipmaps(), atlas.CountDataMipmaps());
    int x = static_cast<int>(source.leaf->x);
    int y = static_cast<int>(source.leaf->y);
    int leafWidth = static_cast<int>(source.leaf->width);
    int leafHeight = static_cast<int>(source.leaf->height);
    int sourceWidth = texture.GetDataWidth();
    int sourceHeight = texture.GetDataHeight();
    int levelWidth = atlasWidth;
    int levelHeight = atlasHeight;
    const uint8_t* sourceLevel = texture.GetImageData(0);
    uint8_t* atlasLevel = atlas.GetImageData(0);
    for (int level = 1;; ++level)
    {
        uint8_t* destination =
            atlasLevel + (static_cast<int64_t>(y / 4) * levelWidth / 4 + x / 4) * static_cast<int64_t>(blockBytes);
        if (sourceFormat == atlasFormat)
            CopyCompressedBlockRows(atlasFormat, sourceLevel, sourceWidth, sourceHeight, destination, levelWidth,
                                    levelHeight, false);
        else if (sourceFormat == kTexFormatDXT1 && atlasFormat == kTexFormatDXT5)
            ExpandDXT1BlocksToDXT5(sourceLevel, sourceWidth, sourceHeight, destination, levelWidth);
        if ((x / 2) % 4 != 0 || (y / 2) % 4 != 0 || leafHeight < 8 || leafWidth < 8 || level >= levels)
            return;
        sourceLevel += CalculateImageSize(sourceWidth, sourceHeight, sourceFormat);
        atlasLevel += CalculateImageSize(levelWidth, levelHeight, atlasFormat);
        x /= 2;
        y /= 2;
        leafWidth /= 2;
        leafHeight /= 2;
        sourceWidth = std::max(4, sourceWidth / 2);
        sourceHeight = std::max(4, sourceHeight / 2);
        levelWidth = std::max(4, levelWidth / 2);
        levelHeight = std::max(4, levelHeight / 2);
    }
}

void BlitSource(Texture2D& atlas, const PackedSource& source, int padding, Image& decoded, bool& decodedMade)
{
    Texture2D& texture = *source.texture;
    const int levels = std::min(atlas.CountDataMipmaps(), texture.CountDataMipmaps());
    int x = static_cast<int>(source.leaf->x);
    int y = static_cast<int>(source.leaf->y);
    int width = std::min(std::max(1, static_cast<int>(source.leaf->width) - padding), source.width);
    int height = std::min(std::max(1, static_cast<int>(source.leaf->height) - padding), source.height);
    int sourceWidth = source.width;
    int sourceHeight = source.height;
    for (int level = 0; level < levels; ++level)
    {
        ImageReference atlasLevel;
        atlas.ExtractImage(atlasLevel, 0, level);
        ImageReference destination = atlasLevel.ClipImage(x, y, width, height);
        ImageReference view;
        const ImageReference* blitted = &view;
        if (!texture.ExtractImage(view, 0, level))
        {
            if (!decodedMade)
            {
                decoded = Image(sourceWidth, sourceHeight, kTexFormatRGBA32);
                decodedMade = true;
            }
            else
                decoded.ReformatImage(sourceWidth, sourceHeight, kTexFormatRGBA32, BlitCopy);
            texture.BlitToImage(decoded, 0);
            blitted = &decoded;
        }
        const bool sameSize = width == blitted->GetWidth() && height == blitted->GetHeight();
        destination.BlitImage(*blitted, sameSize ? BlitCopy : BlitBilinearScale);
        x /= 2;
        y /= 2;
        width /= 2;
        height /= 2;
        sourceWidth = std::max(1, sourceWidth / 2);
        sourceHeight = std::max(1, sourceHeight / 2);
    }
}
}  // namespace

bool PackTextureAtlas(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rects,
                      int padding, bool forceMipMaps)
{
    const int maximum = std::max(maximumSize, kMinimumAtlasSide);
    std::vector<PackedSource> sources;
    sources.reserve(static_cast<size_t>(std::max(count, 0)));
    bool sixteenBit = true;
    BlockMode blockMode = BlockMode::kDXT1Blocks;
    bool someMipMapped = false;
    bool somePlain = false;
    for (int i = 0; i < count; ++i)
    {
        Texture2D* texture = textures[i];
        MOXEL_ASSERT_MSG(texture != nullptr, "PackTextureAtlas takes distinct textures that are not null");
        PackedSource source{texture, texture->GetDataWidth(), texture->GetDataHeight(), false};
        while (source.width > maximum)
        {
            source.width /= 2;
            source.reduced = true;
        }
        while (source.height > maximum)
        {
            source.height /= 2;
            source.reduced = true;
        }
        const int format = FormatOfData(*texture);
        if (texture->GetTextureData() == nullptr || (format != kTexFormatARGB4444 && format != kTexFormatRGBA4444))
            sixteenBit = false;
        if (source.reduced || (format != kTexFormatDXT1 && format != kTexFormatDXT5))
            blockMode = BlockMode::kNone;
        else if (format == kTexFormatDXT5 && blockMode == BlockMode::kDXT1Blocks)
            blockMode = BlockMode::kDXT5Blocks;
        (texture->HasMipMap() ? someMipMapped : somePlain) = true;
        sources.push_back(source);
    }
    if (someMipMapped && somePlain)
        blockMode = BlockMode::kNone;

    std::vector<int> order(sources.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    const auto area = [&](int index) {
        return static_cast<int64_t>(sources[index].width) * static_cast<int64_t>(sources[index].height);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return area(a) > area(b); });

    // Summed in 64 bits: hundreds of the largest sources overflow 32.
    int64_t sum = 0;
    for (size_t i = 0; i < sources.size(); ++i)
        sum += area(static_cast<int>(i));
    int width =
        std::min(maximum, NextPowerOfTwoSide(static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(sum))))));
    int height = std::min(maximum, NextPowerOfTwoSide(sum / width));
    int shrinks = 0;
    AtlasNode root(0.0f, 0.0f, 0.0f, 0.0f);
    for (;;)
    {
        root.x = root.y = 0.0f;
        root.width = static_cast<float>(width);
        root.height = static_cast<float>(height);
        if (PlaceAll(root, sources, order, blockMode != BlockMode::kNone, padding))
            break;
        // Each doubled side stops at the maximum, which need not be a power
        // of two, so that growing always ends in the shrinking steps.
        if (width == maximum && height == maximum)
        {
            for (PackedSource& source : sources)
            {
                if (source.width >= kShrinkableSide && source.height >= kShrinkableSide)
                {
                    source.width = source.width * 3 / 4;
                    source.height = source.height * 3 / 4;
                }
            }
            blockMode = BlockMode::kNone;
            if (++shrinks >= kMaximumShrinks)
                return false;
        }
        else if (width == maximum)
            height = std::min(height * 2, maximum);
        else if (height == maximum)
            width = std::min(width * 2, maximum);
        else if (width >= height)
            height = std::min(height * 2, maximum);
        else
            width = std::min(width * 2, maximum);
    }

    for (size_t i = 0; i < sources.size(); ++i)
    {
        const PackedSource& source = sources[i];
        const float x = source.leaf->x;
        const float y = source.leaf->y;
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        rects[i] = Rectf{x / w, y / h, (source.width + x) / w - x / w, (source.height + y) / h - y / h};
    }

    int format = kTexFormatARGB32;
    if (blockMode == BlockMode::kDXT1Blocks)
        format = kTexFormatDXT1;
    else if (blockMode == BlockMode::kDXT5Blocks)
        format = kTexFormatDXT5;
    else if (sixteenBit && GetDeviceCaps().textureFormatSupported[kTexFormatARGB4444])
        format = kTexFormatARGB4444;
    else if (sixteenBit && GetDeviceCaps().textureFormatSupported[kTexFormatRGBA4444])
        format = kTexFormatRGBA4444;
    const int flags = someMipMapped || forceMipMaps ? Texture2D::kMipmapFlag : 0;
    if (!atlas.InitTexture(width, height, format, flags, 1, 0))
    {
        LogError("Unable to init atlas texture");
        return false;
    }
    atlas.UnshareTextureData();
    std::memset(atlas.GetImageData(0), 0, atlas.GetImageByteSize());

    if (blockMode != BlockMode::kNone)
    {
        for (int index : order)
            CopyBlocks(atlas, sources[index], width, height);
        return true;
    }
    Image decoded;
    bool decodedMade = false;
    for (int index : order)
        BlitSource(atlas, sources[index], padding, decoded, decodedMade);
    return true;
}

void FinishPackedAtlas(Texture2D& atlas, bool makeNoLongerReadable)
{
    // Without pixels there is nothing to rebuild from.
    if (atlas.GetTextureData() != nullptr && !IsCompressedTextureFormat(atlas.GetTextureFormat()))
        atlas.RebuildMipMap();
    if (makeNoLongerReadable)
    {
        atlas.m_IsReadable = false;
        atlas.m_Unreloadable = false;
    }
    atlas.AwakeFromLoad(0);
}

bool Texture2D::PackTextures(int maximumSize, int count, Texture2D* const* textures, Rectf* rects, int padding,
                             bool apply, bool makeNoLongerReadable)
{
    const int maximum = std::min(maximumSize, GetMaxTextureDimension());
    std::vector<Texture2D*> distinct;
    std::vector<int> distinctIndex(static_cast<size_t>(std::max(count, 0)), -1);
    for (int i = 0; i < count; ++i)
    {
        if (textures[i] == nullptr)
        {
            rects[i] = Rectf{};
            continue;
        }
        const auto found = std::find(distinct.begin(), distinct.end(), textures[i]);
        distinctIndex[i] = static_cast<int>(found - distinct.begin());
        if (found == distinct.end())
            distinct.push_back(textures[i]);
    }
    if (!distinct.empty())
    {
        std::vector<Rectf> packed(distinct.size());
        if (!PackTextureAtlas(*this, maximum, static_cast<int>(distinct.size()), distinct.data(), packed.data(),
                              padding, false))
            return false;
        for (int i = 0; i < count; ++i)
        {
            if (distinctIndex[i] >= 0)
                rects[i] = packed[distinctIndex[i]];
        }
    }
    if (apply)
        FinishPackedAtlas(*this, makeNoLongerReadable);
    return true;
}
