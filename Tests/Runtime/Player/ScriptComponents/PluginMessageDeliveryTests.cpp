// Plugin messages delivered to script components: lookup by name and path,
// every receiving component in order, the console lines for an object not
// found and for a method nobody has, and texts from outside printed as
// arguments only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Host/PluginMessageQueue.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Player/PluginMessageDelivery.h"
#include "ScriptComponentFixtures.h"

namespace plugins
{
// Messages are queued with an object name, a method name and a text, and nothing runs until they
// are dispatched. Dispatch finds the object and hands each message to the installed invoker, which
// calls the script's method; the scripts append what they got to this shared list. The tests
// compare that list and the captured console text. The list and the queue outlive a single test,
// so the fixture clears both before each one.
std::vector<std::string> g_Received;

// Each script puts its class name before the text, so the list shows which component received a
// message and in what order.
class Till : public MoxelEngine::MonoBehaviour
{
public:
    void OnPurchase(ostrac::String* text) { g_Received.push_back("Till " + std::string(text->ToUtf8().c_str())); }
};
class Ledger : public MoxelEngine::MonoBehaviour
{
public:
    void OnPurchase(ostrac::String* text) { g_Received.push_back("Ledger " + std::string(text->ToUtf8().c_str())); }
};
} // namespace plugins

// Registering the method makes it findable by name. Without this entry a lookup of OnPurchase
// would find nothing, although the C++ method exists.
OSTRAC_GAME_CLASS(plugins::Till, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(OnPurchase); }
OSTRAC_GAME_CLASS(plugins::Ledger, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(OnPurchase); }

namespace
{
using Moxel::GameObject;

// Stands in for the script components' message delivery where none is
// installed: a registered one-parameter method of that name on the script
// instance.
bool InvokeByName(MonoBehaviour& behaviour, const char* methodName, ScriptingObjectPtr argument)
{
    // A behaviour may have no instance, for example when its class is missing; it then counts as
    // having no such method.
    ScriptingObjectPtr instance = behaviour.GetInstance();
    // Only an instance method with exactly one parameter matches, since one argument is passed and
    // there is an object to call it on.
    ostrac::Method* method = instance != nullptr
                                 ? instance->GetClass()->FindMethod(methodName, 1, ostrac::kMethodSearchInstanceOnly)
                                 : nullptr;
    // False means that this component did not take the message. When no component takes it, the
    // missing receiver line is printed.
    if (method == nullptr)
        return false;
    void* arguments[] = {argument};
    ostrac::Invoke(method, instance, arguments, 1, nullptr);
    return true;
}

class PluginMessageDelivery : public ScriptComponentTest
{
protected:
    PluginMessageDelivery()
    {
        plugins::g_Received.clear();
        GetPluginMessageQueue().Clear();
        if (m_Installed == nullptr)
            SetScriptMessageInvoker(&InvokeByName);
    }
    ~PluginMessageDelivery() override { SetScriptMessageInvoker(m_Installed); }

    template <class Script> void AddScript(GameObject& gameObject)
    {
        ScriptFor(ostrac::ClassOf<Script>());
        // A failed assertion leaves only this helper and not the calling test.
        ASSERT_NE(nullptr, AddComponent(gameObject, MonoBehaviour::kClassID, ostrac::ClassOf<Script>(), nullptr));
    }
    ScriptMessageInvoker m_Installed = GetScriptMessageInvoker();
    // The child enters the fixture's list after its parent, so the reverse clean-up destroys it
    // first.
    GameObject& MakeChild(const char* name, GameObject& parent)
    {
        GameObject& child = MakeGameObject(name);
        SetParent(*child.QueryTransform(), parent.QueryTransform(), false);
        return child;
    }
};

TEST_F(PluginMessageDelivery, MessagesReachTheNamedObjectsScriptsOrReportWhyNot)
{
    GameObject& shop = MakeGameObject("Shop");
    AddScript<plugins::Till>(shop);
    AddScript<plugins::Ledger>(shop);
    GameObject& counter = MakeChild("Counter", shop);
    AddScript<plugins::Till>(counter);
    GameObject& storage = MakeChild("Storage", shop);
    AddScript<plugins::Till>(storage);
    // Storage has a Till that could receive the message, but an inactive object is not found, by
    // path or by plain name.
    storage.SetActive(false);
    MakeGameObject("Bare");
    // Drops whatever the set-up logged, so that the cases see only the output of dispatching.
    m_Log.Clear();

    struct Case
    {
        const char* object;
        const char* method;
        const char* text;
        std::vector<std::string> received;
        const char* console;
    };
    // A leading slash starts at the root: "/Shop/Counter" is found, while "/Counter" is not,
    // because Counter lies below Shop. "Shop/Counter" works without the slash. An empty name is
    // not found either and leaves two spaces in the line. An empty text is still delivered, giving
    // "Till ".
    const Case cases[] = {
        {"Shop", "OnPurchase", "book-7", {"Till book-7", "Ledger book-7"}, ""},
        {"/Shop/Counter", "OnPurchase", "pen", {"Till pen"}, ""},
        {"Shop/Counter", "OnPurchase", "", {"Till "}, ""},
        {"/Counter", "OnPurchase", "x", {}, "SendMessage: object /Counter not found!\n"},
        {"/Shop/Storage", "OnPurchase", "x", {}, "SendMessage: object /Shop/Storage not found!\n"},
        {"Storage", "OnPurchase", "x", {}, "SendMessage: object Storage not found!\n"},
        {"", "OnPurchase", "x", {}, "SendMessage: object  not found!\n"},
        {"Shop", "OnRefund", "x", {}, "SendMessage: object Shop does not have receiver for function OnRefund!\n"},
        {"Bare", "OnPurchase", "x", {}, "SendMessage: object Bare does not have receiver for function OnPurchase!\n"},
        // Texts from outside code are arguments, never formats.
        {"%s%n%x", "OnPurchase", "%s", {}, "SendMessage: object %s%n%x not found!\n"},
        {"Shop", "%n%s", "%s", {}, "SendMessage: object Shop does not have receiver for function %n%s!\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.object << " " << c.method);
        // List and log carry over from the previous case, so both are emptied before the next
        // message is queued.
        plugins::g_Received.clear();
        m_Log.Clear();
        QueuePluginMessage(c.object, c.method, c.text);
        DispatchPluginMessages();
        EXPECT_EQ(c.received, plugins::g_Received);
        EXPECT_EQ(c.console, m_Log.Text());
        // The capture keeps the format apart from the finished text. Each format must begin with
        // the fixed words and %s, which shows that the object's name was passed as an argument and
        // not joined into the format.
        for (const LogCapture::Write& write : m_Log.Writes())
            EXPECT_EQ(0u, write.format.find("SendMessage: object %s ")) << write.format;
    }
}

TEST_F(PluginMessageDelivery, MessagesToOneObjectArriveInQueueOrderAndAnEmptyQueuePrintsNothing)
{
    GameObject& shop = MakeGameObject("Shop");
    AddScript<plugins::Till>(shop);
    m_Log.Clear();
    DispatchPluginMessages();
    EXPECT_EQ("", m_Log.Text());

    for (const char* text : {"1", "2", "3"})
        QueuePluginMessage("Shop", "OnPurchase", text);
    // One dispatch delivers all three waiting messages, first in first out, and leaves the queue
    // empty.
    DispatchPluginMessages();
    EXPECT_EQ((std::vector<std::string>{"Till 1", "Till 2", "Till 3"}), plugins::g_Received);
    EXPECT_EQ(0u, GetPluginMessageQueue().GetCount());
}
} // namespace
