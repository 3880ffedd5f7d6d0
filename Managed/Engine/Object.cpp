// MoxelEngine.Object's registration.
#include "Managed/Engine/Object.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::Object, ostrac::Object, "Object")
{
    klass.Field("m_InstanceID", &MoxelEngine::Object::m_InstanceID).Private();
    klass.Field("m_CachedPtr", &MoxelEngine::Object::m_CachedPtr).Private();
}
