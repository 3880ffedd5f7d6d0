// Writes a frame read back from the GPU as an 8-bit RGBA PNG file.
#pragma once

#include <cstdint>
#include <string>

// `rgba` holds width x height pixels, bottom row first as GL reads them; the
// file is written top row first. False, logged, when the file cannot be written.
bool WriteFramePng(const std::string& path, int width, int height, const uint8_t* rgba);
