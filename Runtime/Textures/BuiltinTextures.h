// The textures that exist without any asset: plain colours, a flat normal
// map, lighting lookups, a halo, random rotations, dither masks and one
// default texture per dimension. Made once at graphics start-up, bound to
// the device's built-in texture properties and hidden from saving.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

class Cubemap;
class Texture;
class Texture2D;
class Texture3D;

// Creates every built-in texture on its first call, sets the device's
// default texture per dimension and binds the device's built-in texture
// properties; later calls do nothing.
void InitializeBuiltinTextures();
// Forgets every reference and handle and seeds the generator again, as at
// program start, so the next InitializeBuiltinTextures creates anew.
void ResetBuiltinTextureState();

// The stored references resolved through the object model: null before
// InitializeBuiltinTextures and for a destroyed texture.
Texture2D* GetBuiltinBlackTexture();
Texture2D* GetBuiltinAttenuationTexture();
Texture2D* GetBuiltinHaloTexture();
Cubemap* GetBuiltinBlackCubeTexture();
// White, created with the others on first use.
Texture2D* GetBuiltinWhiteTexture();

// Device handles of Black and BlackCube (0 without them).
int GetBuiltinBlackTextureID();
int GetBuiltinBlackCubeTextureID();
// The default handle of a texture dimension (2D, 3D, cube, and "any" served
// as 2D); 0 for none, 1D and any other value.
int GetBuiltinDefaultTextureID(int dimension);

// Fill callbacks: each receives one pixel in row order, row 0 first.
using BuiltinTexture2DFill = void (*)(Texture2D& texture, uint8_t* pixel, int x, int y, int width, int height);
using BuiltinTexture2DFill16 = void (*)(Texture2D& texture, uint16_t* pixel, int x, int y, int width, int height);
using BuiltinCubemapFill = void (*)(uint8_t* pixel, float directionX, float directionY, float directionZ);
using BuiltinTexture3DFill = void (*)(uint8_t* pixel, int x, int y, int z, int width, int height, int depth);

// Hidden, unsaved textures made by code, filled per pixel and uploaded
// (with mip maps rebuilt when asked); null when initialisation fails. A
// null name leaves the texture unnamed.
Texture2D* CreateBuiltinTexture2D(const char* name, int width, int height, int format, BuiltinTexture2DFill fill,
                                  int colorSpace, bool mipMaps);
// The same for formats written as 16-bit words.
Texture2D* CreateBuiltinTexture2D16(const char* name, int width, int height, int format, BuiltinTexture2DFill16 fill,
                                    int colorSpace, bool mipMaps);
// Six faces filled by direction, clamped.
Cubemap* CreateBuiltinCubemap(const char* name, int size, int format, BuiltinCubemapFill fill, int colorSpace);
Texture3D* CreateBuiltinTexture3D(const char* name, int width, int height, int depth, int format,
                                  BuiltinTexture3DFill fill, int colorSpace);

// Objects with a runtime instance ID, reset and woken as made by code.
Cubemap* CreateCubemapFromCode(MemLabelIdentifier label);
Texture3D* CreateTexture3DFromCode(MemLabelIdentifier label);
