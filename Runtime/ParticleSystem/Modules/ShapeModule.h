// ShapeModule: where new particles start and which way they go: spheres,
// hemispheres, cones, boxes, a mesh, circles or a line segment. This build
// holds its settings; with the module enabled particles still start at the
// emitter's origin along its forward axis.
#pragma once

#include <cstdint>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"
#include "Runtime/Serialize/PPtr.h"

class ShapeModule : public ParticleSystemModule
{
public:
    static constexpr int32_t kMaxShapeType = 12;
    static constexpr int32_t kConeType = 4;
    static constexpr int32_t kMaxPlacementMode = 2;

    ShapeModule() : ParticleSystemModule(true) {}
    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void CheckConsistency();

    int32_t type = kConeType;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f;
    float arc = 360.0f;
    int32_t placementMode = 0;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;
};
