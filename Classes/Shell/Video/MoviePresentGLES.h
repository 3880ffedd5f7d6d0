// The full-screen movie's picture on the main display while the engine is
// paused for it: the current frame placed by the movie's scaling mode over
// its background colour, at the system surface's size, drawn over the
// system framebuffer and presented.
#pragma once

#include <cstdint>
#include <vector>

#include "Classes/Shell/Display/DisplaySurface.h"
#include "Platform/Media/MPMoviePlayerController.h"

// RGBA rows, bottom row first, of a width × height picture: the background
// colour, with the frame (when there is one) scaled by the mode and centred.
std::vector<uint8_t> ComposeMovieFrameRows(const MediaFrame* frame, uint32_t width, uint32_t height,
                                           const MovieColor& background, int64_t scalingMode);
// The movie's picture over the surface's system framebuffer; false, with
// nothing drawn, without a device or the surface's system framebuffer.
bool DrawMovieIntoSurfaceGLES(MoxelDisplaySurfaceGLES& surface, MPMoviePlayerController& player);
// Draws the current movie into the main display and presents it; false, with
// nothing drawn, without a started movie or an OpenGL ES main display.
bool PresentFullScreenMovie();
