// The temporary render-texture pool on a null device: reuse in release
// order, descriptions that do not match, sizes taken from the current
// camera, refused requests, collection by age, double releases, the names
// of new textures and the final clean-up.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Each test gets a newly built fixture and so its own empty pool, which is why the tests can
// expect exact counts and numbered names. They tell reuse from creation by comparing pointers, and
// destruction by looking up an instance ID noted earlier.
class RenderBufferManagerTest : public TextureTestFixture
{
protected:
    RenderBufferManagerTest()
    {
        // The static initialiser runs once per process, however many tests build the fixture; the
        // comma expression only serves to give it a value.
        static const bool registered = (RegisterClassCallbacksOf<RenderTexture>(), true);
        (void)registered;
        Object::RunClassRegistration();
    }

    // Two calls with the defaults describe the same texture, so the second can reuse what the
    // first gave back. A test changes one argument to get a mismatch.
    RenderTexture* Take(int width = 256, int height = 256, int antiAliasing = 1, uint32_t flags = 0)
    {
        return m_Pool.GetTempBuffer(width, height, 2, 0, flags, 1, antiAliasing);
    }
    // Takes the ID rather than a pointer, because a pointer kept past destruction would dangle.
    static bool Exists(int32_t id) { return Object::IDToPointer(id) != nullptr; }

    RenderBufferManager m_Pool;
};

TEST_F(RenderBufferManagerTest, ReleasedTexturesAreReusedInReleaseOrderWithClampedSettings)
{
    RenderTexture* first = Take();
    RenderTexture* second = Take();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(2, m_Pool.GetTempBufferCount());
    // Moves the wrap mode away from the 1 expected after reuse, so the later check proves that the
    // pool resets it.
    first->SetWrapMode(0);
    m_Pool.ReleaseTempBuffer(first);
    m_Pool.ReleaseTempBuffer(second);
    EXPECT_EQ(0, m_Pool.GetTempBufferCount());
    EXPECT_EQ(2, m_Pool.GetFreeCount());
    RenderTexture* again = Take();
    EXPECT_EQ(first, again);
    EXPECT_EQ(1, again->GetWrapMode());
    EXPECT_EQ(0, again->GetAnisoLevel());
    EXPECT_EQ(second, Take());
}

TEST_F(RenderBufferManagerTest, AnotherDescriptionMakesANewTexture)
{
    RenderTexture* plain = Take();
    m_Pool.ReleaseTempBuffer(plain);
    RenderTexture* multisampled = Take(256, 256, 2);
    ASSERT_NE(nullptr, multisampled);
    EXPECT_NE(plain, multisampled);
    EXPECT_EQ(2, multisampled->GetAntiAliasing());
    EXPECT_NE(plain, Take(128, 256));
    // Same size as the free texture, but the third argument is 0 where Take passes 2, which alone
    // must prevent a match.
    EXPECT_NE(plain, m_Pool.GetTempBuffer(256, 256, 0, 0, 0, 1, 1));
    // The three mismatched requests must have left the plain texture free for this matching one.
    EXPECT_EQ(plain, Take());
}

TEST_F(RenderBufferManagerTest, SizesBelowOneComeFromTheCurrentCamera)
{
    EXPECT_EQ(nullptr, Take(0, 0)) << "no camera";
    static const bool registered = (RegisterClassCallbacksOf<Camera>(), true);
    (void)registered;
    Object::RunClassRegistration();
    Camera* camera = ProduceObject<Camera>(0, kMemBaseObjectId);
    ASSERT_NE(nullptr, camera);
    camera->Reset();
    // The render manager outlives the test, so its window is put back at the end.
    const RenderWindowRect savedWindow = GetRenderManager().GetWindowRect();
    GetRenderManager().SetWindowRect({0, 0, 1025, 769});
    GetRenderManager().SetCurrentCamera(camera);
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    // Zero gives the camera's full size and -2 half of it, rounded down: 1025 / 2 is 512 and 769 /
    // 2 is 384. In the last case one size below one is enough to bring in the camera for both, so
    // the height 256 gives the full 769.
    for (const Case& c : {Case{-2, -2, 512, 384}, Case{0, 0, 1025, 769}, Case{-2, 256, 512, 769}})
    {
        RenderTexture* texture = Take(c.width, c.height);
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(c.expectedWidth, texture->GetWidth()) << c.width << " x " << c.height;
        EXPECT_EQ(c.expectedHeight, texture->GetHeight()) << c.width << " x " << c.height;
    }
    EXPECT_EQ(nullptr, Take(0, 0, 1, RenderBufferManager::kFlagCube)) << "a cube takes no camera size";
    // Cleared before the camera is destroyed, so the manager is not left pointing at a dead
    // object.
    GetRenderManager().SetCurrentCamera(nullptr);
    GetRenderManager().SetWindowRect(savedWindow);
    DestroySingleObject(camera);
}

TEST_F(RenderBufferManagerTest, CubesMustBeSquarePowersOfTwoAndAntiAliasingAPowerOfTwoUpToEight)
{
    // 256 and 128 are both powers of two but not equal; 300 x 300 below is square but no power of
    // two.
    EXPECT_EQ(nullptr, Take(256, 128, 1, RenderBufferManager::kFlagCube));
    EXPECT_EQ(nullptr, Take(300, 300, 1, RenderBufferManager::kFlagCube));
    EXPECT_EQ(nullptr, Take(256, 256, 3));
    EXPECT_EQ(nullptr, Take(256, 256, 16));
    RenderTexture* cube = Take(128, 128, 1, RenderBufferManager::kFlagCube);
    ASSERT_NE(nullptr, cube);
    EXPECT_EQ(4, cube->GetDimension());
}

TEST_F(RenderBufferManagerTest, AFreeTextureLivesFifteenCollectionsAfterItsRelease)
{
    // Each collection advances the counter by one. Starting at 10 makes the age count from the
    // release, not from zero.
    while (m_Pool.GetCurrentFrame() < 10)
        m_Pool.GarbageCollect(RenderBufferManager::kDefaultMaxAge);
    RenderTexture* texture = Take();
    const int32_t id = texture->GetInstanceID();
    m_Pool.ReleaseTempBuffer(texture);
    while (m_Pool.GetCurrentFrame() < 25)
    {
        m_Pool.GarbageCollect(RenderBufferManager::kDefaultMaxAge);
        ASSERT_TRUE(Exists(id)) << "counter " << m_Pool.GetCurrentFrame();
    }
    // The texture was released at 10 and survived at 25, an age of 15; this call brings the
    // counter to 26, and an age of 16 is too old.
    m_Pool.GarbageCollect(RenderBufferManager::kDefaultMaxAge);
    EXPECT_EQ(26u, m_Pool.GetCurrentFrame());
    EXPECT_FALSE(Exists(id));
    EXPECT_EQ(0, m_Pool.GetFreeCount());
}

TEST_F(RenderBufferManagerTest, ReleasingTwiceOrAForeignTextureIsAnError)
{
    RenderTexture* texture = Take();
    m_Pool.ReleaseTempBuffer(texture);
    LogCapture log;
    m_Pool.ReleaseTempBuffer(texture);
    m_Pool.ReleaseTempBuffer(nullptr);
    // The two faulty calls together log the message once, and the free count below shows that the
    // texture was not listed twice.
    EXPECT_EQ(1u, log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    EXPECT_EQ(1, m_Pool.GetFreeCount());
}

TEST_F(RenderBufferManagerTest, NewTexturesAreHiddenAndNamedInCreationOrder)
{
    RenderTexture* first = Take();
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("TempBuffer 1 256x256", first->GetName());
    EXPECT_EQ(61u, first->GetHideFlags());
    EXPECT_FALSE(first->IsCreated()) << "surfaces are made when first made active";
    RenderTexture* second = Take(64, 32);
    EXPECT_STREQ("TempBuffer 2 64x32", second->GetName());
}

TEST_F(RenderBufferManagerTest, CleanupDestroysTakenAndFreeTextures)
{
    const int32_t taken = Take()->GetInstanceID();
    // The first texture is still taken, so this is a second one, and the clean-up meets one of
    // each kind.
    RenderTexture* given = Take();
    const int32_t free = given->GetInstanceID();
    m_Pool.ReleaseTempBuffer(given);
    m_Pool.Cleanup();
    EXPECT_FALSE(Exists(taken));
    EXPECT_FALSE(Exists(free));
    EXPECT_EQ(0, m_Pool.GetTempBufferCount());
    EXPECT_EQ(0, m_Pool.GetFreeCount());
}
}  // namespace
