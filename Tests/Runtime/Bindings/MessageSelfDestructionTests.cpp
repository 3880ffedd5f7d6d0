// A script method reached by name that destroys its own game object and then
// reads its own field: SendMessage, BroadcastMessage and the plugin message
// queue keep the script instance for the call, and the send stops after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BindingTestFixture.h"
#include "Platform/Host/PluginMessageQueue.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/Player/PluginMessageDelivery.h"

namespace selfdestroyingscripts
{
class SelfDestroying : public MoxelEngine::MonoBehaviour
{
public:
    void Vanish()
    {
        MoxelEngine::Object::DestroyImmediate(ostrac::Ref<MoxelEngine::Object>(gameObject()));
        Note(farewell);
    }

    std::string farewell = "farewell";
};
}  // namespace selfdestroyingscripts

OSTRAC_GAME_CLASS(selfdestroyingscripts::SelfDestroying, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(Vanish); }

namespace
{
using selfdestroyingscripts::SelfDestroying;

struct SendCase
{
    const char* description;
    void (*send)(Moxel::GameObject& gameObject);
};

const SendCase kSendCases[] = {
    {"SendMessage",
     [](Moxel::GameObject& gameObject) {
         SendScriptingMessage(gameObject, "Vanish", nullptr);
     }},
    {"BroadcastMessage",
     [](Moxel::GameObject& gameObject) {
         BroadcastScriptingMessage(gameObject, "Vanish", nullptr);
     }},
    {"plugin message queue",
     [](Moxel::GameObject& gameObject) {
         QueuePluginMessage(gameObject.GetName(), "Vanish", "now");
         DispatchPluginMessages();
     }},
};

using MessageSelfDestruction = BindingTest;

TEST_F(MessageSelfDestruction, TheInstanceOutlivesTheCallThatDestroysItsGameObject)
{
    for (const SendCase& test : kSendCases)
    {
        SCOPED_TRACE(test.description);
        Journal().clear();
        Moxel::GameObject& gameObject = MakeGameObject("SelfDestroying");
        const int32_t gameObjectID = gameObject.GetInstanceID();
        AddScript<SelfDestroying>(gameObject);
        AddScript<SelfDestroying>(gameObject);
        test.send(gameObject);
        EXPECT_EQ(std::vector<std::string>{"farewell"}, Journal());
        EXPECT_EQ(nullptr, Object::IDToPointer(gameObjectID));
    }
    EXPECT_TRUE(Reports().empty());
}
}  // namespace
