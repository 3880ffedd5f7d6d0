// Intermediate renderers as cameras cull them: a renderer queued for the
// scene is seen by every camera of the frame and gone once the frame's
// lists are emptied; one queued for a camera is seen by that camera only and
// gone after its render; one with a matrix that is not finite is never seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "CameraFixture.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"

namespace
{
class PlainIntermediateRenderer final : public IntermediateRenderer
{
public:
    explicit PlainIntermediateRenderer(const Matrix4x4f& matrix)
    {
        Initialize(matrix, AABB{Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)}, PPtr<Material>(), 0, 1, true);
    }
    void OnMeshDeleted(Mesh&) override {}
};

class IntermediateRendererCulling : public CameraTest
{
protected:
    ~IntermediateRendererCulling() override { GetSceneIntermediateRenderers().Resize(0); }

    // Five units in front of a camera at the origin, which looks along +z.
    static PlainIntermediateRenderer* Make(float x = 0.0f)
    {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.Get(0, 3) = x;
        matrix.Get(2, 3) = 5.0f;
        return new PlainIntermediateRenderer(matrix);
    }

    static bool Sees(Camera& camera, const BaseRenderer* renderer)
    {
        CullResults results;
        camera.Cull(results);
        return std::any_of(results.visibleRenderers.begin(), results.visibleRenderers.end(),
                           [&](const VisibleNode& node) { return node.renderer == renderer; });
    }
};

TEST_F(IntermediateRendererCulling, SceneRenderersAreSeenByEveryCameraAndCameraOnesByTheirOwn)
{
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second", 1.0f);
    PlainIntermediateRenderer* shared = Make();
    PlainIntermediateRenderer* own = Make(1.0f);
    AddIntermediateRenderer(*shared, nullptr);
    AddIntermediateRenderer(*own, &first);

    EXPECT_TRUE(Sees(first, shared));
    EXPECT_TRUE(Sees(first, own));
    EXPECT_TRUE(Sees(second, shared));
    EXPECT_FALSE(Sees(second, own));

    // The camera's render ends its renderers' lives; the scene's stay for the frame.
    CullResults results;
    first.Cull(results);
    ShaderPassContext context;
    first.Render(results, context, kRenderFlagSetTarget);
    EXPECT_EQ(0, first.GetIntermediateRenderers().GetCount());
    EXPECT_TRUE(Sees(second, shared));

    // What the player loop does after the frame's cameras.
    GetSceneIntermediateRenderers().Resize(0);
    EXPECT_EQ(0, GetSceneIntermediateRenderers().GetCount());
    CullResults next;
    second.Cull(next);
    EXPECT_TRUE(next.visibleRenderers.empty());
}

TEST_F(IntermediateRendererCulling, TheFirstEyeOfAStereoPairLeavesItsRenderersForTheSecond)
{
    Camera& camera = MakeCamera("Eyes");
    AddIntermediateRenderer(*Make(), &camera);
    CullResults results;
    camera.Cull(results);
    ShaderPassContext context;
    camera.Render(results, context, kRenderFlagSetTarget | kRenderFlagKeepIntermediateRenderers);
    EXPECT_EQ(1, camera.GetIntermediateRenderers().GetCount());
}

TEST_F(IntermediateRendererCulling, AMatrixThatIsNotFiniteIsNeverSeen)
{
    Camera& camera = MakeCamera("Camera");
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(2, 3) = std::numeric_limits<float>::quiet_NaN();
    auto* renderer = new PlainIntermediateRenderer(matrix);
    AddIntermediateRenderer(*renderer, nullptr);
    EXPECT_FALSE(renderer->IsVisibleInScene());
    EXPECT_FALSE(Sees(camera, renderer));
}
}  // namespace
