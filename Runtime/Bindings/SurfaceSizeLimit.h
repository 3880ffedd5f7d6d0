// The sizes scripts may ask a rendering surface to have: never negative,
// never past what the device can allocate as a render buffer.
#pragma once

// The limit when no device has reported one yet: the largest surface
// OpenGL ES 3 devices commonly allocate.
inline constexpr int kDefaultMaxSurfaceSize = 16384;

// False (an error logged, naming the caller) for a negative size; otherwise
// true with each side clamped to the device's maximum render-buffer size.
bool LimitScriptSurfaceSize(const char* caller, int& width, int& height);
