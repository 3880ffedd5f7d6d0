// Physics2DManager: the 2D physics module's IPhysics2D. Once per fixed step
// it steps the world and writes the simulated poses of awake rigid bodies
// back to their transforms, parents before children (bodies sit in 64 lists
// by transform depth); once per frame it interpolates or extrapolates the
// bodies that ask for it. After the step's write-back the listener's
// collision messages go out. The module's create callback makes it.
#pragma once

#include <vector>

#include "Runtime/Interfaces/IPhysics2D.h"

class Effector2D;
class Rigidbody2D;

class Physics2DManager final : public IPhysics2D
{
public:
    static constexpr int kDepthListCount = 64;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

    // Collects the collider classes, whose transform messages the manager's
    // own writes switch off.
    Physics2DManager();
    ~Physics2DManager() override = default;
    Physics2DManager(const Physics2DManager&) = delete;
    Physics2DManager& operator=(const Physics2DManager&) = delete;

    void FixedUpdate(float fixedDeltaTime) override;
    void DynamicUpdate(float sinceLastStep, float fixedDeltaTime) override;
    ostrac::Ref<ostrac::Object> CreateCollision2DObject(Collision2D* collision) override;
    bool GetRayIntersection(const Ray& ray, uint32_t layerMask, RaycastHit2D& hit, float distance) override;
    Moxel::GameObject* GetRayIntersectionObject(const RaycastHit2D& hit) override;

    // Files the body at the end of the list of its depth (min(depth, 63)),
    // taking it out of any other first.
    void AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    // The effectors that act on their records before each world step, in
    // the order they were enabled.
    void AddEffector(Effector2D& effector);
    void RemoveEffector(Effector2D& effector);
    const std::vector<Effector2D*>& GetEffectors() const { return m_Effectors; }
    const std::vector<Rigidbody2D*>& GetDepthList(int depth) const { return m_DepthLists[depth]; }
    // The bodies interpolated or extrapolated, in write-back order.
    const std::vector<Rigidbody2D*>& GetInterpolationList() const { return m_InterpolationList; }

    // Off while the manager writes transforms, so colliders and bodies know
    // the writes as its own.
    bool GetColliderTransformMessages() const { return m_ColliderTransformMessages; }
    // The step of the last FixedUpdate, which rotation overrides spread a turn over.
    float GetFixedDeltaTime() const { return m_FixedDeltaTime; }

private:
    void WriteBack(Rigidbody2D& body);
    // The collider classes' support of "OnTransformChanged", and the flag.
    void SetColliderTransformMessages(bool on);
    static void SetTransformMessageSupport(int classID, bool on);

    std::vector<Rigidbody2D*> m_DepthLists[kDepthListCount];
    std::vector<Rigidbody2D*> m_InterpolationList;
    std::vector<Effector2D*> m_Effectors;
    std::vector<int> m_ColliderClasses;
    float m_FixedDeltaTime = kDefaultFixedDeltaTime;
    bool m_ColliderTransformMessages = true;
    bool m_ListsDirty = true;
};

// The installed manager; null before the module's create callback and after
// its release callback.
Physics2DManager* GetPhysics2DManager();
