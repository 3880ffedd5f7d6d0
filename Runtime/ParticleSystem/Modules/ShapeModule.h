// ShapeModule: where new particles start and which way they go: spheres,
// hemispheres, cones, boxes, circles or a line segment, drawn from the
// module's own generator in the emitter's space and moved into the
// simulation space; or a mesh's vertices, edges or triangles, from a copy
// kept while the module is one of the mesh's users.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeMeshCache.h"
#include "Runtime/ParticleSystem/ParticleRandom.h"
#include "Runtime/Serialize/PPtr.h"

class ParticleBuffer;
struct Matrix4x4f;
struct ParticleSystemConfig;
struct ParticleSystemPlayback;

// The box a shape's particles can reach, before the emission frame.
struct ShapeBounds
{
    Vector3f min;
    Vector3f max;
};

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
    void ResetSeed(const ParticleSystemConfig& config);
    // Offsets and directions of the particles [first, count); `frame` is the
    // emission matrix the initial module placed them with, and their
    // velocity still has the start speed's length to come.
    void Start(const ParticleSystemPlayback& playback, ParticleBuffer& particles, const Matrix4x4f& frame,
               size_t first);
    // The offsets scaled by `scale`, grown by the directions times the
    // distances a particle can travel, between the ends `a` and `b` of its
    // start speed times its life, of either sign.
    ShapeBounds ComputeBounds(const Vector3f& scale, float a, float b) const;

    // Main thread. Resolves the mesh, puts `userNode` (the owning system's)
    // among its users and copies it.
    void LinkMesh(ListNode<Object>& userNode);
    // The mesh changed: copies it again (no copy for one that is not
    // triangles or a strip). The system's job must not be running.
    void RebuildMeshCache();
    // The mesh is going: forgets it and its copy.
    void ClearMesh();
    const ShapeMeshCache& GetMeshCache() const { return m_MeshCache; }

    int32_t type = kConeType;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f;
    float arc = 360.0f;
    int32_t placementMode = 0;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;
    ParticleRandomState random;

private:
    float Draw01() { return RandomBitsTo01(random.Next()); }
    // An angle in (0, 2π].
    float DrawAngle() { return (1.0f - Draw01()) * kTwoPi; }
    Vector3f DrawSphereSurface();
    // Offset into p, direction into d and the colour the particle is tinted
    // by into tint; false for a shape that emits nothing.
    bool DrawOffsetAndDirection(Vector3f& p, Vector3f& d, ColorRGBA32& tint);
    bool DrawMeshPoint(Vector3f& p, Vector3f& d, ColorRGBA32& tint);

    Mesh* m_CachedMesh = nullptr;
    ShapeMeshCache m_MeshCache;

    static constexpr float kTwoPi = 6.28318530717958647692f;
};
