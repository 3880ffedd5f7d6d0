// Fuzz target: the physics kit's height-field creation on raw sample words.
// The selector gives the rows and columns (2 to 17 each), the input the
// words (repeated to fill the grid) and the description's stride and
// thickness bits. A field the kit accepts is put under a shape on a static
// actor and a ray is cast down through it; a field it refuses is null.
// Whatever the words, the kit never reads past them and every hit is finite.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr uint32_t kSideChoices = 16;
constexpr uint32_t kLeastSide = 2;
}  // namespace

void FuzzSetUp()
{
    CreateJobQueue();
    InitializePhysicsManagerClass();
    FuzzCheck(gPhysicsSDK != nullptr);
}

void FuzzOneInput(const FuzzInput& input)
{
    if (input.size < sizeof(uint32_t))
        return;
    const uint32_t rows = kLeastSide + input.selector % kSideChoices;
    const uint32_t columns = kLeastSide + (input.selector / kSideChoices) % kSideChoices;
    // A stride of one or two words, the second word of each pair unused.
    const uint32_t strideWords = 1u + (input.bytes[0] & 1u);
    std::vector<uint32_t> words(static_cast<size_t>(rows) * columns * strideWords);
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t b = 0; b < sizeof(uint32_t); ++b)
            reinterpret_cast<uint8_t*>(&words[i])[b] = input.bytes[(i * sizeof(uint32_t) + b) % input.size];
    physx::PxHeightFieldDesc desc;
    desc.nbRows = rows;
    desc.nbColumns = columns;
    desc.samples.data = words.data();
    desc.samples.stride = strideWords * static_cast<uint32_t>(sizeof(uint32_t));
    std::memcpy(&desc.thickness, &words[0], sizeof(float));
    physx::PxHeightField* field = gPhysicsSDK->createHeightField(desc);
    if (field == nullptr)
        return;
    FuzzCheck(field->getNbRows() == rows && field->getNbColumns() == columns);
    physx::PxRigidStatic* actor = gPhysicsSDK->createRigidStatic(physx::PxTransform());
    physx::PxMaterial* material = nullptr;
    gPhysicsSDK->getMaterials(&material, 1, 0);
    if (actor->createShape(physx::PxHeightFieldGeometry(field, 0.01f, 1.0f, 1.0f), &material, 1,
                           physx::PxShapeFlag::eSCENE_QUERY_SHAPE) != nullptr)
    {
        gPhysicsScene->addActor(*actor);
        physx::PxRaycastBuffer hit;
        if (gPhysicsScene->raycast(physx::PxVec3(0.5f, 1000.0f, 0.5f), physx::PxVec3(0.0f, -1.0f, 0.0f), 2000.0f,
                                   hit) &&
            hit.hasBlock)
            FuzzCheck(std::isfinite(hit.block.position.y));
    }
    actor->release();
    field->release();
}
