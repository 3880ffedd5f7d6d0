// Texture atlas packing: sources placed largest first in a power-of-two
// atlas that grows (and, at its maximum size, shrinks the sources) until
// they fit, their pixels copied block by block when every source is DXT1
// or DXT5 at its own size with consistent mip levels, else blitted.
#pragma once

#include "Runtime/Numerics/Rect.h"
#include "Runtime/Textures/Texture.h"

// The sources must be distinct and not null. False when the atlas cannot be
// made or the sources do not fit after 100 shrinking steps.
bool PackTextureAtlas(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rects,
                      int padding, bool forceMipMaps);

// Rebuilds the mip levels of an uncompressed atlas with pixels, optionally
// drops its readability, and awakes it.
void FinishPackedAtlas(Texture2D& atlas, bool makeNoLongerReadable);
