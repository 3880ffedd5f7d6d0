// Starts the object model once for the networking tests, so that network
// views can live on game objects with transforms or body and animation stand-ins.
#include <gtest/gtest.h>

#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Tests/Runtime/Networking/BodyStandIn.h"

namespace
{
class NetworkObjectModelEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<NetworkManager>();
        RegisterClassCallbacksOf<NetworkView>();
        RegisterClassCallbacksOf<BodyStandIn>();
        RegisterClassCallbacksOf<AnimationStandIn>();
        StartObjectModel();
    }

    void TearDown() override { StopObjectModel(); }
};

testing::Environment* const s_NetworkObjectModelEnvironment =
    testing::AddGlobalTestEnvironment(new NetworkObjectModelEnvironment);
}  // namespace
