/*
 * Moves blocks between grids of different widths without decoding them. Both functions turn pixel
 * sizes into block counts, rounding up, and then work out the byte offset of each block row
 * separately for source and destination. One copies whole rows and can clear what is left of the
 * grid; the other rebuilds each block in a larger format.
 */
#include "Runtime/Images/CompressedBlockRows.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
constexpr uint64_t kCompressedBlockEdge = 4;
constexpr uint64_t kDXT1BlockBytes = 8;
constexpr uint64_t kDXT5BlockBytes = 16;
constexpr uint8_t kOpaqueAlphaBlock[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Rounds up, so a partial block counts as a whole one: 5 pixels with edge 4 give (5 + 3) / 4 = 2.
// Negative sizes count as 0.
uint64_t BlocksAlong(int size, uint64_t edge) { return (static_cast<uint64_t>(std::max(size, 0)) + edge - 1) / edge; }
}  // namespace

bool CopyCompressedBlockRows(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                             int destinationWidth, int destinationHeight, bool zeroFill)
{
    const uint64_t blockBytes = GetTextureFormatBlockBytes(format);
    if (blockBytes == 0)
        return false;
    const uint64_t edge = IsASTCFormat(format) ? static_cast<uint64_t>(GetASTCBlockEdge(format)) : kCompressedBlockEdge;
    const uint64_t sourceRowBytes = blockBytes * BlocksAlong(sourceWidth, edge);
    const uint64_t destinationRowBytes = blockBytes * BlocksAlong(destinationWidth, edge);
    const uint64_t sourceRows = BlocksAlong(sourceHeight, edge);
    const uint64_t destinationRows = BlocksAlong(destinationHeight, edge);
    MOXEL_ASSERT_MSG(sourceRowBytes <= destinationRowBytes && sourceRows <= destinationRows,
                     "CopyCompressedBlockRows needs a destination grid that holds the source's");
    // The smaller of the two sizes keeps the copy inside both grids even where the assertion does
    // not stop the program.
    const uint64_t copiedRowBytes = std::min(sourceRowBytes, destinationRowBytes);
    const uint64_t copiedRows = std::min(sourceRows, destinationRows);
    for (uint64_t row = 0; row < copiedRows; ++row)
    {
        uint8_t* to = destination + row * destinationRowBytes;
        std::memcpy(to, source + row * sourceRowBytes, copiedRowBytes);
        // Clears the blocks right of the copied ones. With 8-byte blocks, a source 8 wide and a
        // destination 16 wide, 16 bytes are copied and the next 16 cleared.
        if (zeroFill)
            std::memset(to + copiedRowBytes, 0, destinationRowBytes - copiedRowBytes);
    }
    if (zeroFill && destinationRows > copiedRows)
        std::memset(destination + copiedRows * destinationRowBytes, 0,
                    (destinationRows - copiedRows) * destinationRowBytes);
    return true;
}

// The destination needs at least as many block rows as the source, because every source row is
// written. The buffers must not overlap.
void ExpandDXT1BlocksToDXT5(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                            int destinationWidth)
{
    const uint64_t sourceBlocks = BlocksAlong(sourceWidth, kCompressedBlockEdge);
    const uint64_t destinationBlocks = BlocksAlong(destinationWidth, kCompressedBlockEdge);
    MOXEL_ASSERT_MSG(sourceBlocks <= destinationBlocks,
                     "ExpandDXT1BlocksToDXT5 needs a destination grid that holds the source's");
    const uint64_t blocks = std::min(sourceBlocks, destinationBlocks);
    const uint64_t rows = BlocksAlong(sourceHeight, kCompressedBlockEdge);
    for (uint64_t row = 0; row < rows; ++row)
    {
        const uint8_t* from = source + row * sourceBlocks * kDXT1BlockBytes;
        uint8_t* to = destination + row * destinationBlocks * kDXT5BlockBytes;
        for (uint64_t block = 0; block < blocks; ++block)
        {
            // A DXT5 block holds 8 bytes of alpha followed by 8 bytes of colour, so the DXT1 bytes
            // go in behind the alpha half.
            std::memcpy(to + block * kDXT5BlockBytes, kOpaqueAlphaBlock, sizeof(kOpaqueAlphaBlock));
            std::memcpy(to + block * kDXT5BlockBytes + sizeof(kOpaqueAlphaBlock), from + block * kDXT1BlockBytes,
                        kDXT1BlockBytes);
        }
    }
}
