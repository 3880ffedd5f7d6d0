// The operations every asynchronous operation has unless it overrides them:
// priority 0 and scene activation allowed, their setters ignored.
#include <gtest/gtest.h>

#include "Runtime/AssetBundles/AsyncOperation.h"

namespace
{
class BareOperation : public AsyncOperation
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
};
}  // namespace

TEST(AsyncOperation, DefaultPriorityAndSceneActivationIgnoreTheirSetters)
{
    BareOperation* operation = new BareOperation();
    AsyncOperation& base = *operation;
    EXPECT_EQ(0, base.GetPriority());
    EXPECT_TRUE(base.GetAllowSceneActivation());
    base.SetPriority(7);
    base.SetAllowSceneActivation(false);
    EXPECT_EQ(0, base.GetPriority());
    EXPECT_TRUE(base.GetAllowSceneActivation());
    operation->Release();
}
