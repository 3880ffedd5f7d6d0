// A camera's render loop gives its textures back to the main thread's pool,
// so it goes when the camera is prepared for destruction on the main thread,
// never in the destructor, which batched deletion runs on a thread of its own.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/ClassRegistration.h"

namespace
{
int g_RenderLoopsDestroyed = 0;

void CountRenderLoopDestroyed(RenderLoop*) { ++g_RenderLoopsDestroyed; }
}  // namespace

TEST(CameraDestruction, TheRenderLoopGoesWhenTheCameraIsPreparedForDestruction)
{
    g_RenderLoopsDestroyed = 0;
    Camera* camera = static_cast<Camera*>(ProduceObjectOfClass<Camera>(kMemBaseObjectId, kCreateAndRegister));
    ASSERT_NE(nullptr, camera);
    int loop = 0;
    camera->SetRenderLoop(reinterpret_cast<RenderLoop*>(&loop), CountRenderLoopDestroyed);
    LockObjectCreation();
    Object::PrepareForDestroy(camera);
    UnlockObjectCreation();
    EXPECT_EQ(1, g_RenderLoopsDestroyed);
    EXPECT_EQ(nullptr, camera->GetRenderLoop());
    Object::DeleteAfterPrepare(camera);
    EXPECT_EQ(1, g_RenderLoopsDestroyed) << "destroyed again by the destructor";
}
