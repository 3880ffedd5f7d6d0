// Registrations of the engine object classes.
#include "Managed/Engine/EngineObjects.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Registers the engine object classes with the script runtime, each with its parent, so that
// RectTransform descends through Transform and Component from Object, and MonoBehaviour through
// Behaviour and Component. SendReapplyDrivenProperties does nothing when called, yet is registered
// as a method of RectTransform.
void RectTransform::SendReapplyDrivenProperties(RectTransform*) {}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Object, ostrac::Object, "Object")
{
    klass.Field("m_InstanceID", &MoxelEngine::Object::m_InstanceID).Private();
    klass.Field("m_CachedPtr", &MoxelEngine::Object::m_CachedPtr).Private();
}
MOXEL_ENGINE_CLASS(MoxelEngine::Component, MoxelEngine::Object, "Component") {}
MOXEL_ENGINE_CLASS(MoxelEngine::Transform, MoxelEngine::Component, "Transform") {}
MOXEL_ENGINE_CLASS(MoxelEngine::RectTransform, MoxelEngine::Transform, "RectTransform")
{
    OSTRAC_METHOD(SendReapplyDrivenProperties);
}
MOXEL_ENGINE_CLASS(MoxelEngine::Behaviour, MoxelEngine::Component, "Behaviour") {}
MOXEL_ENGINE_CLASS(MoxelEngine::MonoBehaviour, MoxelEngine::Behaviour, "MonoBehaviour") {}
// Descends from Object directly, so a ScriptableObject is not a Component.
MOXEL_ENGINE_CLASS(MoxelEngine::ScriptableObject, MoxelEngine::Object, "ScriptableObject") {}
