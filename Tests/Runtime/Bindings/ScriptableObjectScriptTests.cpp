// Scriptable objects made by script code: CreateInstance of a type binds a
// native half quietly (null without a type); constructing one as script
// code does (New) binds it through Internal_CreateScriptableObject, with a
// warning.
#include <gtest/gtest.h>

#include "BindingTestFixture.h"
#include "Managed/Engine/ScriptableObject.h"
#include "Platform/ScriptRuntime/Registration.h"

using MoxelEngine::ScriptableObject;

namespace soscripts
{
class PriceList : public ScriptableObject
{
};
}  // namespace soscripts

OSTRAC_GAME_CLASS(soscripts::PriceList, ScriptableObject) {}

namespace
{
constexpr char kNewWarning[] =
    "PriceList must be instantiated using the ScriptableObject.CreateInstance method instead of new "
    "PriceList.";

class ScriptableObjectScripts : public BindingTest
{
protected:
    ScriptableObjectScripts() { ScriptFor(ostrac::ClassOf<soscripts::PriceList>()); }

    ~ScriptableObjectScripts() override
    {
        for (const ostrac::Ref<ScriptableObject>& made : m_Made)
        {
            if (auto* native = NativeOf<Object>(made.Get()))
                DestroySingleObject(native);
        }
    }

    template <class T>
    ostrac::Ref<T> Keep(ostrac::Ref<T> made)
    {
        if (made)
            m_Made.push_back(made);
        return made;
    }

    std::vector<ostrac::Ref<ScriptableObject>> m_Made;
};

// A made script component used to get no managed instance: null came back
// and the component was left behind.
TEST_F(ScriptableObjectScripts, CreateInstanceOfATypeBindsANativeHalfWithoutAWord)
{
    ostrac::Ref<soscripts::PriceList> made = Keep(ScriptableObject::CreateInstance<soscripts::PriceList>());
    ASSERT_TRUE(made);
    EXPECT_NE(nullptr, NativeOf<Object>(made.Get()));
    ostrac::Ref<ScriptableObject> again = Keep(ScriptableObject::CreateInstance(ostrac::TypeOf<soscripts::PriceList>()));
    ASSERT_TRUE(ostrac::CastTo<soscripts::PriceList>(again));
    EXPECT_NE(made->GetInstanceID(), again->GetInstanceID());
    EXPECT_FALSE(m_Log.Contains("must be instantiated"));
    EXPECT_FALSE(ScriptableObject::CreateInstance(static_cast<ostrac::Object*>(nullptr)));
    EXPECT_FALSE(ScriptableObject::CreateInstanceFromType(nullptr));
}

TEST_F(ScriptableObjectScripts, ConstructingOneAsScriptCodeBindsItWithAWarning)
{
    ostrac::Ref<soscripts::PriceList> made = Keep(ScriptableObject::New<soscripts::PriceList>());
    ASSERT_TRUE(made);
    EXPECT_NE(nullptr, NativeOf<Object>(made.Get()));
    EXPECT_EQ(1u, m_Log.Count(kNewWarning));
    // Asking again for an object that has its native half changes nothing.
    const int32_t instanceID = made->GetInstanceID();
    ScriptableObject::Internal_CreateScriptableObject(made.Get());
    EXPECT_EQ(instanceID, made->GetInstanceID());
    EXPECT_EQ(1u, m_Log.Count(kNewWarning));
}
}  // namespace
