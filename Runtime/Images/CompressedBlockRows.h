// Moving block-compressed data between block grids of different sizes.
#pragma once

#include <cstdint>

// Copies the rows of blocks of a sw x sh image into the grid of a dw x dh
// one (the destination grid at least as large), each block row to the
// start of its destination row; zeroFill clears the rest of the grid.
// ASTC moves by its own square blocks. False, with nothing copied, for
// PVRTC (its words are in Morton order) and for formats without blocks.
bool CopyCompressedBlockRows(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                             int destinationWidth, int destinationHeight, bool zeroFill);
// Each DXT1 block of a sw x sh image becomes a DXT5 block with an opaque
// alpha block, in a grid of destinationWidth wide (at least sw).
void ExpandDXT1BlocksToDXT5(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                            int destinationWidth);
