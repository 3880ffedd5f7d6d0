// PlayerPrefs: internal calls, and the exception for a refused write.
#include "Managed/Engine/PlayerPrefs.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;

constexpr char kCouldNotStore[] = "Could not store preference value";

void ThrowUnlessStored(bool stored)
{
    if (!stored)
        ostrac::Throw(PlayerPrefsException::Create(kCouldNotStore));
}
}  // namespace

ostrac::Ref<PlayerPrefsException> PlayerPrefsException::Create(const char* error)
{
    ostrac::Ref<PlayerPrefsException> exception = ostrac::New<PlayerPrefsException>();
    if (exception)
        exception->m_Message = ostrac::String::Create(error);
    return exception;
}

void PlayerPrefs::SetInt(const StringRef& key, int32_t value)
{
    static InternalCall<bool(ostrac::String*, int32_t)> call(
        "MoxelEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)");
    ThrowUnlessStored(call(key.Get(), value));
}

void PlayerPrefs::SetFloat(const StringRef& key, float value)
{
    static InternalCall<bool(ostrac::String*, float)> call(
        "MoxelEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)");
    ThrowUnlessStored(call(key.Get(), value));
}

void PlayerPrefs::SetString(const StringRef& key, const StringRef& value)
{
    static InternalCall<bool(ostrac::String*, ostrac::String*)> call(
        "MoxelEngine.PlayerPrefs::TrySetSetString(System.String,System.String)");
    ThrowUnlessStored(call(key.Get(), value.Get()));
}

int32_t PlayerPrefs::GetInt(const StringRef& key, int32_t defaultValue)
{
    static InternalCall<int32_t(ostrac::String*, int32_t)> call(
        "MoxelEngine.PlayerPrefs::GetInt(System.String,System.Int32)");
    return call(key.Get(), defaultValue);
}

float PlayerPrefs::GetFloat(const StringRef& key, float defaultValue)
{
    static InternalCall<float(ostrac::String*, float)> call(
        "MoxelEngine.PlayerPrefs::GetFloat(System.String,System.Single)");
    return call(key.Get(), defaultValue);
}

PlayerPrefs::StringRef PlayerPrefs::GetString(const StringRef& key) { return GetString(key, ostrac::String::Create("")); }

PlayerPrefs::StringRef PlayerPrefs::GetString(const StringRef& key, const StringRef& defaultValue)
{
    static InternalCall<StringRef(ostrac::String*, ostrac::String*)> call(
        "MoxelEngine.PlayerPrefs::GetString(System.String,System.String)");
    return call(key.Get(), defaultValue.Get());
}

bool PlayerPrefs::HasKey(const StringRef& key)
{
    static InternalCall<bool(ostrac::String*)> call("MoxelEngine.PlayerPrefs::HasKey(System.String)");
    return call(key.Get());
}

void PlayerPrefs::DeleteKey(const StringRef& key)
{
    static InternalCall<void(ostrac::String*)> call("MoxelEngine.PlayerPrefs::DeleteKey(System.String)");
    call(key.Get());
}

void PlayerPrefs::Save()
{
    static InternalCall<void()> call("MoxelEngine.PlayerPrefs::Save()");
    call();
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::PlayerPrefsException, ostrac::Exception, "PlayerPrefsException") {}
