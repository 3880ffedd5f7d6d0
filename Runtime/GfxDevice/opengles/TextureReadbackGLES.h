// Pixels from the current target into engine images and textures: readback
// converting to the image's format, and copies of a rectangle into a
// surface's texture.
#pragma once

#include <cstdint>

class GLDispatchGLES;
class ImageReference;
class RenderSurfaceBase;

// Bytes per pixel of a format pixels can be read into; 0 for the others.
int GetReadbackBytesPerPixel(int format);
// Reads width x height pixels at (x, y) of the draw framebuffer into the image
// at (destX, destY). False, reading nothing, for a format that cannot be read
// into (silently) or a rectangle the image cannot hold (with a logged error).
bool ReadPixelsInto(GLDispatchGLES& dispatch, ImageReference& image, int x, int y, int width, int height, int destX,
                    int destY);
// Copies the rectangle of the draw framebuffer into level 0 of the 2D GL
// texture at (0, 0).
void GrabIntoTexture(GLDispatchGLES& dispatch, uint32_t texture, int x, int y, int width, int height);
