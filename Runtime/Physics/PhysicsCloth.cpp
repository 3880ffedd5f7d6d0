// The frame's cloth step: the separate cloth scene made on first use,
// the cloth renderers' skinning handed over, one simulate of the frame's
// delta time, the write-back of every cloth actor and the release of the
// scene once no cloth is left in it.
#include <vector>

#include "Platform/PhysicsKit/PxCloth.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

namespace
{
// Actor lists of this many bytes stay on the stack.
constexpr size_t kStackActorBytes = 2000;

PhysicsManager::DeltaTimeSource g_DeltaTimeSource = nullptr;
}  // namespace

void PhysicsManager::SetDeltaTimeSource(DeltaTimeSource source) { g_DeltaTimeSource = source; }

float PhysicsManager::GetDeltaTime() { return g_DeltaTimeSource != nullptr ? g_DeltaTimeSource() : 0.0f; }

physx::PxScene* PhysicsManager::GetClothScene()
{
    if (gClothScene != nullptr || gPhysicsSDK == nullptr || gPhysicsScene == nullptr)
        return gClothScene;
    physx::PxSceneDesc desc(gPhysicsSDK->getTolerancesScale());
    desc.gravity = physx::PxVec3(m_Gravity.x, m_Gravity.y, m_Gravity.z);
    desc.filterShader = &physx::PxDefaultSimulationFilterShader;
    desc.cpuDispatcher = gPhysicsScene->getCpuDispatcher();
    gClothScene = gPhysicsSDK->createScene(desc);
    if (gClothScene != nullptr)
        gClothScene->setGravity(desc.gravity);
    return gClothScene;
}

void PhysicsManager::PhysicsClothUpdate(float deltaTime)
{
    m_SmoothedClothFrameTime =
        m_SmoothedClothFrameTime == 0.0f ? deltaTime : 0.99f * m_SmoothedClothFrameTime + 0.01f * deltaTime;
    if (gClothScene != nullptr)
    {
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kClothPass, &m_ClothRenderers);
        const physx::PxU32 count = gClothScene->getNbActors(physx::PxActorTypeSelectionFlag::eCLOTH);
        if (count != 0)
        {
            if (deltaTime > 0.0f)
            {
                m_ClothCompletion.SimulateAndWait(*gClothScene, deltaTime);
            }
            gClothScene->fetchResults(true);
            physx::PxCloth* stackActors[kStackActorBytes / sizeof(physx::PxCloth*)];
            std::vector<physx::PxCloth*> heapActors;
            physx::PxCloth** actors = stackActors;
            if (count * sizeof(physx::PxCloth*) + 15 >= kStackActorBytes)
            {
                heapActors.resize(count);
                actors = heapActors.data();
            }
            const physx::PxU32 written = gClothScene->getActors(physx::PxActorTypeSelectionFlag::eCLOTH, actors, count);
            for (physx::PxU32 i = 0; i < written; ++i)
                if (auto* cloth = static_cast<Cloth*>(actors[i]->userData))
                    cloth->WriteBack();
        }
        else
        {
            gClothScene->release();
            gClothScene = nullptr;
        }
    }
    if (!m_ClothRenderers.empty())
        SkinnedMeshRenderer::UploadClothResults(m_ClothRenderers);
    m_ClothRenderers.clear();
}
