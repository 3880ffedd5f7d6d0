// A terrain data asset's heightmap from a 16-bit grey PNG under the content
// folder, in place of the heightmap's stored fields:
//   heights: {source: Textures/StreetVergeHeights.png, size: [32, 3, 16]}
// The image's columns run along the terrain's X and its rows, bottom first,
// along Z; it is 16 × 2^levels + 1 pixels square (levels 0 to 8). A pixel of
// 65535 stands for the full height, size's y; size's x and z are the
// terrain's width and length. The patch tables are computed from the samples.
#pragma once

#include <string>

#include <yaml-cpp/node/node.h>

class TerrainData;

// The object key that holds the description.
inline constexpr const char* kTerrainHeightsKey = "heights";

// The asset's fields the description replaces.
bool IsFieldOfTerrainHeights(const std::string& field);

// Fills the heightmap from the description; false, reported at the place in
// `part`, when the description is refused or its source is not a square
// 16-bit grey PNG of a heightmap's size.
bool FillTerrainFromHeightsSource(const std::string& part, const YAML::Node& heights, const std::string& contentFolder,
                                  TerrainData& terrainData);
