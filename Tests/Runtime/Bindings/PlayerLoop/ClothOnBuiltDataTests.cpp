// The built data's cloth under the player loop: the entrance's awning hangs
// by its fixed top row, which stays at its skinned positions, while the
// gusts move the rest within its motion constraints; its world bounds
// change from frame to frame and the renderer's skinned vertices are the
// simulated particles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/PhysicsKit/PxCloth.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using ClothOnBuiltData = StartupTest;

// The awning's mesh: seven particles a row, the top row hung on the wall.
constexpr int kRowLength = 7;
constexpr int kAwningFrames = 100;
// How far a particle may be from where it should hang or move.
constexpr float kClothTolerance = 1e-4f;

std::vector<physx::PxClothParticle> Particles(physx::PxCloth& cloth)
{
    physx::PxClothParticleData* data = cloth.lockParticleData();
    if (data == nullptr)
        return {};
    std::vector<physx::PxClothParticle> particles(data->particles, data->particles + cloth.getNbParticles());
    data->unlock();
    return particles;
}

Vector3f SkinnedPosition(const SkinnedMeshRenderer& renderer, int vertex)
{
    const std::vector<uint8_t>& buffer = renderer.GetCPUOutputBuffer();
    const size_t stride = buffer.size() / static_cast<size_t>(renderer.GetMesh()->GetVertexCount());
    Vector3f position;
    std::memcpy(&position, &buffer[static_cast<size_t>(vertex) * stride], sizeof(position));
    return position;
}

Vector3f ToVector(const physx::PxVec3& v) { return Vector3f(v.x, v.y, v.z); }

TEST_F(ClothOnBuiltData, TheAwningsFreeRowsBlowAboutWithinTheirLimitsWhileItsTopRowHangsStill)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        // The module takes the skinned vertices to the cloth, as the program
        // installs it.
        InstallPhysicsModule();
        ASSERT_TRUE(StartAndRunOneFrame(folder));
        Transform* awning = FindTransformWithAbsolutePath("Awning");
        ASSERT_NE(nullptr, awning);
        auto* cloth = awning->GetGameObject().QueryComponent<Cloth>();
        auto* renderer = awning->GetGameObject().QueryComponent<SkinnedMeshRenderer>();
        ASSERT_NE(nullptr, cloth);
        ASSERT_NE(nullptr, renderer);
        // The null device draws no camera: the awning is seen as the main
        // camera sees it through the doorway.
        renderer->BecameVisible();
        physx::PxCloth* kit = cloth->GetKitCloth();
        ASSERT_NE(nullptr, kit);
        ASSERT_TRUE(cloth->HasFixedParticles());
        const std::vector<physx::PxClothParticle> rest = Particles(*kit);
        ASSERT_EQ(static_cast<size_t>(cloth->GetParticleCount()), rest.size());
        const std::vector<uint16_t>& remap = cloth->GetRemap();
        ASSERT_EQ(static_cast<size_t>(renderer->GetMesh()->GetVertexCount()), remap.size());

        Vector3f lastCenter, lastExtents;
        ASSERT_TRUE(cloth->GetWorldBounds(lastCenter, lastExtents));
        int boundsChanges = 0;
        float farthest = 0.0f;
        std::vector<physx::PxClothParticleMotionConstraints> motion(rest.size());
        for (int frame = 0; frame < kAwningFrames; ++frame)
        {
            RunFrames(1);
            ASSERT_EQ(kit, cloth->GetKitCloth()) << "the awning's cloth lives on at frame " << frame;
            const std::vector<physx::PxClothParticle> particles = Particles(*kit);
            ASSERT_EQ(rest.size(), particles.size());
            const bool constrained = kit->getMotionConstraints(motion.data());
            ASSERT_TRUE(constrained) << "the free rows have finite limits";
            for (size_t k = 0; k < particles.size(); ++k)
            {
                const Vector3f position = ToVector(particles[k].pos);
                if (rest[k].invWeight == 0.0f)
                {
                    EXPECT_LT(Magnitude(position - ToVector(rest[k].pos)), kClothTolerance)
                        << "fixed particle " << k << " at frame " << frame;
                    EXPECT_LT(Magnitude(position - ToVector(motion[k].pos)), kClothTolerance)
                        << "fixed particle " << k << " at its skinned position at frame " << frame;
                }
                else
                {
                    EXPECT_LE(Magnitude(position - ToVector(motion[k].pos)), motion[k].radius + kClothTolerance)
                        << "particle " << k << " at frame " << frame;
                    farthest = std::max(farthest, Magnitude(position - ToVector(rest[k].pos)));
                }
            }
            // The renderer's vertices are the particles, blended in once the
            // first tenth of a second has passed.
            if (cloth->GetBlendWeight() == 1.0f)
            {
                for (size_t i = 0; i < remap.size(); ++i)
                    EXPECT_LT(
                        Magnitude(SkinnedPosition(*renderer, static_cast<int>(i)) - ToVector(particles[remap[i]].pos)),
                        kClothTolerance)
                        << "vertex " << i << " at frame " << frame;
            }
            Vector3f center, extents;
            ASSERT_TRUE(cloth->GetWorldBounds(center, extents));
            if (Magnitude(center - lastCenter) > kClothTolerance || Magnitude(extents - lastExtents) > kClothTolerance)
                ++boundsChanges;
            lastCenter = center;
            lastExtents = extents;
        }
        EXPECT_EQ(kRowLength, std::count_if(rest.begin(), rest.end(), [](const physx::PxClothParticle& particle) {
                      return particle.invWeight == 0.0f;
                  }));
        EXPECT_GT(farthest, 0.05f) << "the gusts move the free rows";
        // The gusts are random every frame: the bounds move in nearly all.
        EXPECT_GT(boundsChanges, kAwningFrames * 9 / 10);
        StopEngine();
    });
}
}  // namespace
