// Registrations of the scripting API stand-ins.
#include "TestScriptClasses.h"

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

#define TEST_ENGINE "MoxelEngine.dll"

OSTRAC_CLASS(testscripts::EngineObject, ostrac::Object, TEST_ENGINE, "MoxelEngine", "Object")
{
    klass.Field("m_InstanceID", &testscripts::EngineObject::m_InstanceID).Private();
    klass.Field("m_CachedPtr", &testscripts::EngineObject::m_CachedPtr).Private();
}
OSTRAC_CLASS(testscripts::Component, testscripts::EngineObject, TEST_ENGINE, "MoxelEngine", "Component") {}
OSTRAC_CLASS(testscripts::MonoBehaviour, testscripts::Component, TEST_ENGINE, "MoxelEngine", "MonoBehaviour") {}
OSTRAC_CLASS(testscripts::Texture, testscripts::EngineObject, TEST_ENGINE, "MoxelEngine", "Texture") {}
OSTRAC_CLASS(testscripts::SerializeField, ostrac::Attribute, TEST_ENGINE, "MoxelEngine", "SerializeField") {}
OSTRAC_CLASS(testscripts::MoxelException, ostrac::Exception, TEST_ENGINE, "MoxelEngine", "MoxelException") {}
OSTRAC_STRUCT(testscripts::Vector3, TEST_ENGINE, "MoxelEngine", "Vector3")
{
    klass.Field("x", &testscripts::Vector3::x);
    klass.Field("y", &testscripts::Vector3::y);
    klass.Field("z", &testscripts::Vector3::z);
}
OSTRAC_CLASS(testscripts::WaitForSeconds, ostrac::Object, TEST_ENGINE, "MoxelEngine", "WaitForSeconds")
{
    klass.Field("m_Seconds", &testscripts::WaitForSeconds::m_Seconds).Private();
}

namespace testscripts
{
ostrac::Ref<WaitForSeconds> WaitForSeconds::Create(float seconds)
{
    ostrac::Ref<WaitForSeconds> wait = ostrac::New<WaitForSeconds>();
    wait->m_Seconds = seconds;
    return wait;
}

float Time::DeltaTime()
{
    static ostrac::InternalCall<float()> s_GetDeltaTime("MoxelEngine.Time::get_deltaTime()");
    return s_GetDeltaTime();
}
} // namespace testscripts
