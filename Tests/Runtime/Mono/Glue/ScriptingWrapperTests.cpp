// Engine object wrappers: the class-ID walk to the nearest bound managed
// class, wrappers made without constructors, and their link to the engine
// object through m_InstanceID, m_CachedPtr and a GC handle.
#include <gtest/gtest.h>

#include "Tests/Support/LogCapture.h"
#include "EngineScriptStandIns.h"
#include "LoadedMonoManager.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingWrapper.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Checks how engine class IDs and managed classes map to each other, and how a managed wrapper is
// tied to its engine object and cut loose again. The fixture keeps a script manager loaded with
// one assembly for tests that need the mapping, while the plain tests at the end run with no
// manager of their own. A fresh wrapper is unlinked, so the linking test fills in the ID, the
// pointer and the engine object's side by hand before it destroys the engine object.
class ScriptingWrapperTest : public testing::Test
{
protected:
    // Declared before the manager, so it is constructed first and destroyed last, and spans the
    // manager's whole lifetime.
    LogCapture m_Console{LogCaptureHooks::kConsole};
    LoadedMonoManager m_Manager{{"MoxelEngine.dll"}};
};

TEST_F(ScriptingWrapperTest, ClassIDsWalkUpToTheNearestBaseWithAManagedClass)
{
    struct Case
    {
        int classID;
        ostrac::Class* expected;
    };
    // Behaviour expects the Component class because the walk passes it by, and GameObject falls
    // through to EngineObject.
    const Case cases[] = {
        {Transform::kClassID, ostrac::ClassOf<standins::Transform>()},
        {Moxel::Component::kClassID, ostrac::ClassOf<standins::Component>()},
        {Behaviour::kClassID, ostrac::ClassOf<standins::Component>()},
        {Moxel::GameObject::kClassID, ostrac::ClassOf<standins::EngineObject>()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Object::ClassIDToString(c.classID));
        EXPECT_EQ(c.expected, m_Manager->GetScriptingClassForClassID(c.classID));
        ScriptingObjectRef wrapper = InstantiateScriptingWrapperForClassID(c.classID);
        ASSERT_TRUE(wrapper);
        EXPECT_EQ(c.expected, ScriptingObjectGetClass(wrapper.Get()));
    }
    // An ID with no class behind it gives an empty reference, not a wrapper of some base class.
    EXPECT_FALSE(InstantiateScriptingWrapperForClassID(-5));
    // Only a class of its own name maps back.
    EXPECT_EQ(Moxel::Component::kClassID,
              m_Manager->GetClassIDForScriptingClass(ostrac::ClassOf<standins::Component>()));
    EXPECT_EQ(Transform::kClassID, m_Manager->GetClassIDForScriptingClass(ostrac::ClassOf<standins::Transform>()));
    // A managed class without an engine counterpart maps to -1.
    EXPECT_EQ(-1, m_Manager->GetClassIDForScriptingClass(ostrac::ClassOf<standins::StackTraceUtility>()));
}

TEST_F(ScriptingWrapperTest, AWrapperIsMadeWithoutConstructorAndLinkedToItsEngineObject)
{
    Transform* transform = ProduceObject<Transform>();
    ScriptingObjectRef wrapper = InstantiateScriptingWrapperForClassID(Transform::kClassID);
    ASSERT_TRUE(wrapper);
    ScriptingObject* engineSide = ToEngineWrapper(wrapper.Get());
    EXPECT_EQ(0, ScriptingObjectGetInstanceID(engineSide));
    EXPECT_EQ(nullptr, ScriptingObjectGetCachedPtr(engineSide));

    // The wrapper gets its ID and pointer before the engine object is told about it, so both
    // directions are set when the handle is asked for.
    ScriptingObjectSetInstanceID(engineSide, transform->GetInstanceID());
    ScriptingObjectSetCachedPtr(engineSide, transform);
    transform->SetCachedScriptingObject(engineSide);
    // Reading the raw fields shows that the accessors write the very storage managed code sees.
    auto* wrapperFields = static_cast<standins::Transform*>(wrapper.Get());
    EXPECT_EQ(transform->GetInstanceID(), wrapperFields->m_InstanceID);
    EXPECT_EQ(transform, wrapperFields->m_CachedPtr);

    // The engine object pins its wrapper with a handle until it goes away.
    uint32_t handle = transform->GetScriptingGCHandle();
    ASSERT_NE(0u, handle);
    EXPECT_EQ(wrapper.Get(), ScriptingGCHandleGetTarget(handle).Get());
    DestroySingleObject(transform);
    // Destruction clears the link from the engine side; the managed object itself is still read
    // here, now as a wrapper of nothing.
    EXPECT_EQ(0, wrapperFields->m_InstanceID);
    EXPECT_EQ(nullptr, wrapperFields->m_CachedPtr);
    EXPECT_FALSE(ScriptingGCHandleGetTarget(handle));
}

// Uses no fixture, so no manager is set up and the call has to come back empty.
TEST(ScriptingWrapper, WithoutAScriptManagerNoWrapperIsMade)
{
    EXPECT_FALSE(InstantiateScriptingWrapperForClassID(Transform::kClassID));
}
}  // namespace

TEST(ScriptingWrapper, ANullWrapperReadsAsNoObject)
{
    EXPECT_EQ(0, ScriptingObjectGetInstanceID(nullptr));
    EXPECT_EQ(nullptr, ScriptingObjectGetCachedPtr(nullptr));
}
