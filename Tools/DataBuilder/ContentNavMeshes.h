// The navigation bake of the content: a scene's NavMeshSettings gives its
// bake under "bake": the settings, the game objects whose box colliders
// (their own and their children's) are walked on or only block, the area
// marks of walkable ones, whether a height mesh is baked and how far drop
// links reach. The builder bakes their world-space boxes into a
// NavMeshData stored under the path ID "data" names in the same file, makes
// the settings refer to it, and loads it into the navigation manager once;
// a refused tile or asset fails the build naming the scene's text.
#pragma once

#include <cstdint>

#include "Tools/DataBuilder/BuiltFile.h"
#include "Tools/DataBuilder/ContentFile.h"
#include "Tools/DataBuilder/NavMeshBake.h"

inline constexpr const char* kNavMeshBakeKey = "bake";

struct ContentNavMeshBake
{
    NavMeshBakeGeometry geometry;
    NavMeshBakeSettings settings;
    int64_t dataID = 0;  // the baked asset's path ID
};

// The bake a settings object's text gives, with its boxes in world space
// from the file's objects (filled in content order); false, with every
// refusal reported at its place.
bool ReadContentNavMeshBake(const ContentFile& content, const ContentObject& settings, BuiltFile& file,
                            ContentNavMeshBake& bake);

// False, with every refusal reported at its place. The file holds the
// content's objects in content order (FillFromContent succeeded).
bool BakeContentNavMeshes(const ContentFile& content, BuiltFile& file);
