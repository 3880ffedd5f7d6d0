// A property block applied to the graphics device: its values as a sheet,
// each texture resolved from its instance ID at that moment, so a texture
// destroyed since the block was filled binds nothing.
#pragma once

#include <cstdint>

class GfxDevice;
class ShaderPropertyBlock;
class TexEnvSource;

// The texture object's environment source; null when it no longer exists.
TexEnvSource* ResolvePropertyBlockTexture(int32_t instanceID);
void ApplyPropertyBlock(const ShaderPropertyBlock& block, GfxDevice& device);
