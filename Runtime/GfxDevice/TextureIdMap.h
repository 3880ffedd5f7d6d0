// TextureIdMap: the process-wide map from texture ID to the device's native
// texture record. Made when the device is initialised.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

void CreateTextureIdMap();
void DestroyTextureIdMap();
// Inserts or replaces.
void TextureIdMapSet(TextureID texture, intptr_t value);
void TextureIdMapRemove(TextureID texture);
// The value, or 0 for an ID that is not in the map.
intptr_t TextureIdMapFind(TextureID texture);
