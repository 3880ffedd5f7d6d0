// The packer bound to a managed BitStream. The stream's m_Ptr is script
// data, so a binding uses it only while it names the packer bound for the
// call in progress; any other value reads as an unbound stream.
#include "Runtime/Networking/NetworkScriptState.h"

#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/InternalCalls/BitStreamCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkStatePacker.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/GameObject.h"

namespace
{
using MoxelEngine::Quaternion;
using MoxelEngine::Vector3;

// Main thread only; a state pass binds one stream at a time.
NetworkStatePacker* g_BoundPacker = nullptr;
// Set when the bound stream refused a received value that is not finite.
bool g_RefusedNonFinite = false;

bool IsFiniteValue(float value) { return std::isfinite(value); }
bool IsFiniteValue(const Vector3f& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}
bool IsFiniteValue(const Quaternionf& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) && std::isfinite(value.w);
}

NetworkStatePacker& PackerOf(ScriptingObjectPtr stream)
{
    void* bound = ScriptingOwnerToOptionalStructure(stream);
    if (bound == nullptr || bound != g_BoundPacker)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
    return *g_BoundPacker;
}

// A value of the script's type that the packer reads and writes as its own.
template <class Engine, class Script>
void SerializeScriptValue(ScriptingObjectPtr stream, Script* value)
{
    NetworkStatePacker& packer = PackerOf(stream);
    Engine engine = ReadScriptingValue<Engine>(value);
    packer.Serialize(engine);
    WriteScriptingValue(value, engine);
}

// A received value that is not finite never reaches the script, which
// keeps its own; the state then counts as not finite.
template <class Engine, class Script>
void SerializeScriptValueWithin(ScriptingObjectPtr stream, Script* value, float maxDelta)
{
    NetworkStatePacker& packer = PackerOf(stream);
    Engine engine = ReadScriptingValue<Engine>(value);
    packer.Serialize(engine, maxDelta);
    if (packer.IsReading() && !IsFiniteValue(engine))
    {
        g_RefusedNonFinite = true;
        return;
    }
    WriteScriptingValue(value, engine);
}

bool StreamIsReading(ScriptingObjectPtr stream) { return PackerOf(stream).IsReading(); }
bool StreamIsWriting(ScriptingObjectPtr stream) { return PackerOf(stream).IsWriting(); }

// Binds the packer to the stream for its lifetime.
class BoundStream
{
public:
    BoundStream(ScriptingObjectPtr stream, NetworkStatePacker& packer)
        : m_Slot(ScriptingObjectGetNativePointerSlot(stream))
    {
        MOXEL_ASSERT(m_Slot != nullptr && g_BoundPacker == nullptr);
        *m_Slot = &packer;
        g_BoundPacker = &packer;
        g_RefusedNonFinite = false;
    }
    ~BoundStream()
    {
        *m_Slot = nullptr;
        g_BoundPacker = nullptr;
    }
    BoundStream(const BoundStream&) = delete;
    BoundStream& operator=(const BoundStream&) = delete;

private:
    void** m_Slot;
};
}  // namespace

bool SerializeScriptState(MonoBehaviour& behaviour, NetworkStatePacker& packer, const NetworkMessageInfo& info)
{
    MonoScriptCache* cache = behaviour.GetScriptCache();
    ScriptingObjectPtr instance = behaviour.GetInstance();
    Moxel::GameObject* owner = behaviour.GetGameObjectPtr();
    MonoManager* manager = GetMonoManager();
    if (cache == nullptr || instance == nullptr || owner == nullptr || !owner->IsActive() || manager == nullptr)
        return true;
    ScriptingMethodPtr method =
        cache->methods.size() > kSlotSerializeNetView ? cache->methods[kSlotSerializeNetView] : nullptr;
    ScriptingClassPtr streamClass = manager->GetCommonClasses().bitStream;
    if (method == nullptr || streamClass == nullptr)
        return true;
    ScriptingObjectRef stream = ScriptingInstantiateObject(streamClass);
    if (stream == nullptr)
        return true;
    NetworkMessageInfo argument = info;
    BoundStream bound(stream.Get(), packer);
    ScriptingInvocation invocation(method);
    invocation.target = instance;
    invocation.objectInstanceID = behaviour.GetInstanceID();
    invocation.Arguments().AddObject(stream.Get());
    invocation.Arguments().AddStruct(&argument);
    invocation.AdjustArgumentCount();
    ScriptingExceptionPtr exception = nullptr;
    invocation.InvokeChecked(&exception);
    return !g_RefusedNonFinite;
}

void RegisterBitStreamBindings()
{
    namespace Calls = MoxelEngine::Calls::BitStream;
    RegisterBinding(Calls::SerializeBoolean, &SerializeScriptValue<bool, bool>);
    RegisterBinding(Calls::SerializeByte, &SerializeScriptValue<unsigned char, uint8_t>);
    RegisterBinding(Calls::SerializeInt32, &SerializeScriptValue<int32_t, int32_t>);
    RegisterBinding(Calls::SerializeSingle, &SerializeScriptValueWithin<float, float>);
    RegisterBinding(Calls::SerializeVector3, &SerializeScriptValueWithin<Vector3f, Vector3>);
    RegisterBinding(Calls::SerializeQuaternion, &SerializeScriptValueWithin<Quaternionf, Quaternion>);
    RegisterBinding(Calls::SerializeViewID, &SerializeScriptValue<NetworkViewID, MoxelEngine::NetworkViewID>);
    RegisterBinding(Calls::get_isReading, &StreamIsReading);
    RegisterBinding(Calls::get_isWriting, &StreamIsWriting);
}
