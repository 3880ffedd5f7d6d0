// Cloth: simulates the mesh of the SkinnedMeshRenderer on its game object.
// The mesh is welded into particles and triangles that make one kit cloth
// in the physics manager's cloth scene. Each frame the renderer's skinned
// vertices become the cloth's target pose and its motion and separation
// constraints; after the cloth scene's step the simulated positions and
// recomputed normals are written back into the renderer's skinned buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/PhysicsKit/PxCloth.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"

class CapsuleCollider;
class Mesh;
class SkinnedMeshRenderer;
class SphereCollider;
class Transform;

struct ClothConstrainCoefficients
{
    DECLARE_SERIALIZE(ClothConstrainCoefficients)
    // How far the particle may leave its skinned position; 0 or less fixes it.
    float maxDistance = 3.4028235e38f;
    // Depth of the separation sphere behind the surface.
    float collisionSphereDistance = 3.4028235e38f;
};

// One sphere collider (both the same) or a tapered capsule between two.
struct ClothSphereColliderPair
{
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    PPtr<SphereCollider> first;
    PPtr<SphereCollider> second;
};

class Cloth : public Behaviour
{
    DECLARE_OBJECT_CLASS(Cloth, Behaviour, 183, false)
public:
    // Late-update list key.
    static constexpr int32_t kExecutionOrder = -1;
    static constexpr float kUnconstrained = 3.4028235e38f;
    // Frame time over which the simulation takes over from the skinned pose.
    static constexpr float kBlendInTime = 0.1f;

    Cloth(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Cloth() override;

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int operation) override;
    void LateUpdate() override;
    // The late update's work for a frame of deltaTime seconds: the external
    // acceleration with its random and world-velocity parts, the blend-in
    // and a pending wake-up.
    void UpdateForFrame(float deltaTime, float inverseDeltaTime);
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void Create();
    void Release();
    void ApplyParameters();

    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetBendingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetStretchingStiffness(float value);
    bool GetUseTethers() const { return m_UseTethers; }
    void SetUseTethers(bool value);
    float GetDamping() const { return m_Damping; }
    void SetDamping(float value);
    float GetFriction() const { return m_Friction; }
    void SetFriction(float value);
    float GetCollisionMassScale() const { return m_CollisionMassScale; }
    void SetCollisionMassScale(float value);
    bool GetUseVirtualParticles() const { return m_UseVirtualParticles; }
    void SetUseVirtualParticles(bool value);
    uint32_t GetSolverFrequency() const { return m_SolverFrequency; }
    void SetSolverFrequency(uint32_t value);
    float GetSleepThreshold() const { return m_SleepThreshold; }
    void SetSleepThreshold(float value);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetExternalAcceleration(const Vector3f& value) { m_ExternalAcceleration = value; }
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }
    void SetRandomAcceleration(const Vector3f& value) { m_RandomAcceleration = value; }
    void SetUseGravity(bool value) { m_UseGravity = value; }
    void SetWorldVelocityScale(float value) { m_WorldVelocityScale = value; }

    std::vector<ClothConstrainCoefficients>& GetCoefficients() { return m_Coefficients; }
    std::vector<PPtr<CapsuleCollider>>& GetCapsuleColliders() { return m_CapsuleColliders; }
    std::vector<ClothSphereColliderPair>& GetSphereColliders() { return m_SphereColliders; }

    // The renderer's skinned buffers of this frame: vertex count vertices
    // stride bytes apart, three floats of position each (and of normal).
    void SetUpSkinning(uint8_t* positions, uint8_t* normals, const uint8_t* tangents, int stride);
    void WriteBack();
    void SetUpColliders();
    void UpdateColliderSpheres();
    void ComputeNormals();
    void AdjustPauseCount(bool pause);

    physx::PxCloth* GetKitCloth() const { return m_KitCloth; }
    int GetParticleCount() const { return m_ParticleCount; }
    int GetVertexCount() const { return m_VertexCount; }
    // The particle of each mesh vertex.
    const std::vector<uint16_t>& GetRemap() const { return m_Remap; }
    const std::vector<uint16_t>& GetTriangles() const { return m_Triangles; }
    const std::vector<Vector3f>& GetNormals() const { return m_Normals; }
    const std::vector<physx::PxClothCollisionSphere>& GetCollisionSpheres() const { return m_Spheres; }
    float GetBlendWeight() const { return m_BlendWeight; }
    bool HasFixedParticles() const { return m_HasFixedParticles; }
    // False before the first creation.
    bool GetWorldBounds(Vector3f& center, Vector3f& extents) const;

    // The cloths' shared random generator: the next value in [0, 1).
    static float NextRandom();
    static void ResetRandom();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    SkinnedMeshRenderer* Renderer() const;
    // The renderer's root bone, else its own transform; null without one.
    Transform* RootTransform() const;
    void ReadWorldBounds();
    void ReleaseKitCloth();

    float m_BendingStiffness = 0.0f;
    float m_StretchingStiffness = 1.0f;
    bool m_UseTethers = true;
    bool m_UseGravity = true;
    float m_Damping = 0.0f;
    Vector3f m_ExternalAcceleration{0.0f, 0.0f, 0.0f};
    Vector3f m_RandomAcceleration{0.0f, 0.0f, 0.0f};
    float m_WorldVelocityScale = 0.5f;
    float m_WorldAccelerationScale = 1.0f;
    float m_Friction = 0.5f;
    float m_CollisionMassScale = 0.0f;
    bool m_UseContinuousCollision = true;
    bool m_UseVirtualParticles = true;
    uint32_t m_SolverFrequency = 120;
    float m_SleepThreshold = 0.1f;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    std::vector<PPtr<CapsuleCollider>> m_CapsuleColliders;
    std::vector<ClothSphereColliderPair> m_SphereColliders;

    std::vector<int32_t> m_SphereColliderList;
    std::vector<physx::PxClothCollisionSphere> m_Spheres;
    physx::PxCloth* m_KitCloth = nullptr;
    physx::PxScene* m_KitScene = nullptr;
    PPtr<Mesh> m_Mesh;
    int m_ParticleCount = 0;
    int m_VertexCount = 0;
    std::vector<uint16_t> m_Remap;
    std::vector<uint16_t> m_Triangles;
    std::vector<Vector3f> m_RestVertices;
    std::vector<Vector3f> m_Normals;
    uint8_t* m_SkinnedPositions = nullptr;
    uint8_t* m_SkinnedNormals = nullptr;
    int m_Stride = 0;
    float m_BlendWeight = 0.0f;
    int m_PauseCount = 0;
    bool m_PausedByComponent = false;
    bool m_WakeRequest = false;
    bool m_TeleportRequest = true;
    bool m_HasFixedParticles = false;
    bool m_HasBounds = false;
    Vector3f m_PreviousPosition{0.0f, 0.0f, 0.0f};
    Vector3f m_BoundsCenter{0.0f, 0.0f, 0.0f};
    Vector3f m_BoundsExtents{0.0f, 0.0f, 0.0f};
    BehaviourListNode m_LateUpdateNode{this};
};
