// Registrations of the serialization attributes and callback interface.
#include "Managed/Engine/SerializationAttributes.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::SerializeField, ostrac::Attribute, "SerializeField") {}
MOXEL_ENGINE_CLASS(MoxelEngine::SerializePrivateVariables, ostrac::Attribute, "SerializePrivateVariables") {}
MOXEL_ENGINE_INTERFACE(MoxelEngine::ISerializationCallbackReceiver, "ISerializationCallbackReceiver")
{
    klass.AbstractMethod<void()>("OnBeforeSerialize");
    klass.AbstractMethod<void()>("OnAfterDeserialize");
}
