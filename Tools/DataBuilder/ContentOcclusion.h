// The occlusion data of the content: a SceneSettings object gives under
// "occlusion" the scene's cells (boxes), the static objects each cell holds
// (a box and the position of its renderer in m_PVSObjectsArray) and the
// portals joining two cells (a box and the position of its component in
// m_PVSPortalsArray). The builder writes the data with the occlusion kit's
// writer, checks it with the kit's own loader and hands the bytes to the
// settings; what is wrong fails the build naming the scene's text.
#pragma once

#include "Tools/DataBuilder/BuiltFile.h"
#include "Tools/DataBuilder/ContentFile.h"

inline constexpr const char* kOcclusionDataKey = "occlusion";

// False, with every refusal reported at its place. The file holds the
// content's objects in content order (FillFromContent succeeded).
bool BuildContentOcclusion(const ContentFile& content, BuiltFile& file);
