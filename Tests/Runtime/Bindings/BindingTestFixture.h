// Script code on the real engine assembly calling the engine through the
// registered bindings: the delivery fixture's game objects, script
// components and frames, a tag manager with one user tag, and what script
// code raised.
#pragma once

#include <functional>
#include <string>

#include <vector>

#include "Managed/Engine/GameObject.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Tests/Runtime/Mono/Delivery/DeliveryFixture.h"

class TagManager;

// What script code raised: "Namespace.Class" and the message; both empty
// when it raised nothing.
struct RaisedException
{
    std::string className;
    std::string message;

    bool operator==(const RaisedException&) const = default;
};
std::ostream& operator<<(std::ostream& stream, const RaisedException& raised);

RaisedException RaisedBy(const std::function<void()>& scriptCode);

class BindingTest : public DeliveryTest
{
protected:
    BindingTest();
    ~BindingTest() override;

    // GameObject.Create as script code calls it; destroyed with the fixture
    // unless the test destroyed it.
    ostrac::Ref<MoxelEngine::GameObject> Create(const char* name);
    // A script asset for the class, destroyed with the fixture.
    void ScriptFor(ostrac::Class* klass);
    // The native object behind a script object, null once destroyed.
    template <class T>
    static T* NativeOf(const MoxelEngine::Object* object)
    {
        return DynamicObjectCast<T>(static_cast<::Object*>(object->GetCachedPtr()));
    }

    static constexpr int kEnemyTag = 20000;
    static constexpr char kEnemyTagName[] = "Enemy";

    TagManager* m_Tags = nullptr;

private:
    std::vector<int32_t> m_Created;
    std::vector<int32_t> m_Scripts;
};

inline const RaisedException kNothingRaised{};
inline const RaisedException kNullReference{"System.NullReferenceException", ""};
