// The culling mask that takes in every layer, as the lighting tests give it
// to lights and to the scene.
#pragma once

#include <cstdint>

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
