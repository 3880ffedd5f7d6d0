// Registrations of the serialization attributes and callback interface.
#include "Managed/Engine/SerializationAttributes.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/NewAttribute.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::Serialization
{
// Registers the serialization attributes and the callback interface with the script runtime. Two
// of the attributes are bare markers with nothing to register beyond their class, while the third
// carries one runtime string, which Create converts from the C string it is given.
ostrac::Ref<FormerlySerializedAsAttribute> FormerlySerializedAsAttribute::Create(const char* oldName)
{
    return NewAttribute<FormerlySerializedAsAttribute>(
        [&](FormerlySerializedAsAttribute& made) { made.m_oldName = ostrac::String::Create(oldName); });
}
}  // namespace MoxelEngine::Serialization

MOXEL_ENGINE_CLASS(MoxelEngine::SerializeField, ostrac::Attribute) {}
MOXEL_ENGINE_CLASS(MoxelEngine::SerializePrivateVariables, ostrac::Attribute) {}
MOXEL_ENGINE_INTERFACE(MoxelEngine::ISerializationCallbackReceiver)
{
    klass.AbstractMethod<void()>("OnBeforeSerialize");
    klass.AbstractMethod<void()>("OnAfterDeserialize");
}
// Names its scope explicitly because the attribute lives in the nested Serialization namespace.
OSTRAC_CLASS_IN(::MoxelEngine::kSerializationScope, MoxelEngine::Serialization::FormerlySerializedAsAttribute,
                ostrac::Attribute)
{
    OSTRAC_FIELDS(m_oldName).Private();
}
