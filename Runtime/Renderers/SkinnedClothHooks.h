// What the skinned renderer asks of the physics module's legacy cloth: take
// the deformed vertices of a renderer and give back the cloth's world
// bounds. The physics module installs the hooks; without them no renderer
// carries a cloth and the cloth pass hands nothing over.
#pragma once

#include <cstdint>

#include "Runtime/Objects/AABB.h"

class SkinnedCloth;

struct SkinnedClothHooks
{
    // Positions, normals and tangents (null when absent) of vertexCount
    // vertices, stride bytes apart; firstTime for a new mesh.
    void (*handOver)(SkinnedCloth* cloth, const uint8_t* positions, const uint8_t* normals, const uint8_t* tangents,
                     int stride, int vertexCount, bool firstTime) = nullptr;
    // False when the cloth has no bounds yet.
    bool (*worldBounds)(SkinnedCloth* cloth, AABB& bounds) = nullptr;
};

void SetSkinnedClothHooks(const SkinnedClothHooks& hooks);
const SkinnedClothHooks& GetSkinnedClothHooks();
