// The binding fixture's tag manager and the capture of raised exceptions.
#include "BindingTestFixture.h"

#include <ostream>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"

namespace
{
// The constructor and the destructor have to use the same slot; otherwise the context would keep
// pointing at a destroyed tag manager.
constexpr int kTagManagerSlot = 2;
}  // namespace

std::ostream& operator<<(std::ostream& stream, const RaisedException& raised)
{
    // Lets a failed comparison print readable text; a result with no exception shows as: nothing
    // "".
    return stream << (raised.className.empty() ? "nothing" : raised.className) << " \"" << raised.message << "\"";
}

RaisedException RaisedBy(const std::function<void()>& scriptCode)
{
    ostrac::Ref<ostrac::Exception> exception;
    // Filled by CallScript when the code raises. It stays null otherwise, and the empty result
    // then equals kNothingRaised.
    ostrac::CallScript(
        [&]
        {
            scriptCode();
            return 0;
        },
        &exception);
    if (!exception)
        return {};
    const ostrac::Class* klass = exception->GetClass();
    std::string name = klass->GetNamespace();
    // The dot is added only after a namespace: "System" and "ArgumentException" give
    // "System.ArgumentException", while a class without a namespace keeps its bare name.
    name += name.empty() ? "" : ".";
    name += klass->GetName();
    return {name, ostrac::StringToUtf8(exception->GetMessage()).c_str()};
}

BindingTest::BindingTest()
{
    m_Tags = ProduceObject<TagManager>();
    m_Tags->ResetToDefaults();
    // Registered after the reset, so the reset cannot undo it.
    m_Tags->RegisterTag(kEnemyTag, kEnemyTagName);
    SetManagerPtrInContext(kTagManagerSlot, m_Tags);
}

ostrac::Ref<MoxelEngine::GameObject> BindingTest::Create(const char* name)
{
    ostrac::Ref<MoxelEngine::GameObject> made = MoxelEngine::GameObject::Create(ostrac::String::Create(name));
    // The ID is kept and not the pointer, so the destructor can find out whether the test has
    // already destroyed the object.
    m_Created.push_back(made->GetInstanceID());
    return made;
}

void BindingTest::ScriptFor(ostrac::Class* klass)
{
    m_Scripts.push_back(CreateMonoScriptForClass(klass)->GetInstanceID());
}

BindingTest::~BindingTest()
{
    // Newest first; an ID that no longer leads to a game object is skipped.
    for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
    {
        if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(Object::IDToPointer(*it)))
            DestroyObjectWithChecks(gameObject, false);
    }
    for (int32_t scriptID : m_Scripts)
    {
        if (Object* script = Object::IDToPointer(scriptID))
            DestroySingleObject(script);
    }
    // Taken out of the context before it is destroyed, so nothing can reach a dead manager through
    // the slot.
    SetManagerPtrInContext(kTagManagerSlot, nullptr);
    DestroySingleObject(m_Tags);
}
