// Internal calls of MoxelEngine.Texture (its size through the texture's own
// class), Texture2D (creation, the white texture, bilinear reads and image
// loading) and RenderTexture (its stored size).
#pragma once

void RegisterTextureBindings();
