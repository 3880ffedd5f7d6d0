// PVRTC (version 1) images, 2 and 4 bits per pixel, into RGBA32 pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// Words across and down of a width x height image: at least 2 x 2.
int PVRTCWordsAcross(int width, bool twoBitsPerPixel);
int PVRTCWordsDown(int height);
// Index of word (x, y) in the Morton order of a wordsX x wordsY grid: row
// bit k at index bit 2k, column bit k at bit 2k + 1; the longer side's
// remaining bits follow.
uint32_t PVRTCTwiddleIndex(int x, int y, int wordsX, int wordsY);

// Decodes the width x height pixels into `output` rows of outputWidth
// pixels. Width and height are powers of two (the word grid wraps), the
// source holds the whole word grid and outputWidth is at least width.
void DecompressPVRTC(const uint8_t* source, int width, int height, bool twoBitsPerPixel, int outputWidth,
                     uint8_t* output);
