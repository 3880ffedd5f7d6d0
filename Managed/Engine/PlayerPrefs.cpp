// PlayerPrefs: internal calls, and the exception for a refused write.
#include "Managed/Engine/PlayerPrefs.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/PlayerPrefsCalls.h"

namespace MoxelEngine
{
namespace
{

// Forwards preference reads and writes to the platform's store through internal calls. The three
// setters pass the call's result to ThrowUnlessStored, which turns a refusal into a
// PlayerPrefsException. The other methods have no such check, so they raise nothing of their own.
constexpr char kCouldNotStore[] = "Could not store preference value";

void ThrowUnlessStored(bool stored)
{
    // A stored value returns quietly; a refusal leaves the setter by exception, so script code
    // sees no status value.
    if (!stored)
        ostrac::Throw(PlayerPrefsException::Create(kCouldNotStore));
}
}  // namespace

ostrac::Ref<PlayerPrefsException> PlayerPrefsException::Create(const char* error)
{
    ostrac::Ref<PlayerPrefsException> exception = ostrac::New<PlayerPrefsException>();
    // Set only when the allocation gave an object; otherwise the null reference is returned as it
    // is.
    if (exception)
        exception->m_Message = ostrac::String::Create(error);
    return exception;
}

void PlayerPrefs::SetInt(const StringRef& key, int32_t value)
{
    ThrowUnlessStored(Calls::PlayerPrefs::TrySetInt(key.Get(), value));
}

void PlayerPrefs::SetFloat(const StringRef& key, float value)
{
    ThrowUnlessStored(Calls::PlayerPrefs::TrySetFloat(key.Get(), value));
}

void PlayerPrefs::SetString(const StringRef& key, const StringRef& value)
{
    // Key and value are handed on as they are, without a null test here.
    ThrowUnlessStored(Calls::PlayerPrefs::TrySetSetString(key.Get(), value.Get()));
}

int32_t PlayerPrefs::GetInt(const StringRef& key, int32_t defaultValue)
{
    return Calls::PlayerPrefs::GetInt(key.Get(), defaultValue);
}

float PlayerPrefs::GetFloat(const StringRef& key, float defaultValue)
{
    return Calls::PlayerPrefs::GetFloat(key.Get(), defaultValue);
}

// Passes a newly created empty string as the default, so the other overload does the lookup for
// both.
PlayerPrefs::StringRef PlayerPrefs::GetString(const StringRef& key) { return GetString(key, ostrac::String::Create("")); }

PlayerPrefs::StringRef PlayerPrefs::GetString(const StringRef& key, const StringRef& defaultValue)
{
    return Calls::PlayerPrefs::GetString(key.Get(), defaultValue.Get());
}

bool PlayerPrefs::HasKey(const StringRef& key) { return Calls::PlayerPrefs::HasKey(key.Get()); }

void PlayerPrefs::DeleteKey(const StringRef& key) { Calls::PlayerPrefs::DeleteKey(key.Get()); }

void PlayerPrefs::Save() { Calls::PlayerPrefs::Save(); }
}  // namespace MoxelEngine

// Registers no fields, since the message is inherited from the base exception.
MOXEL_ENGINE_CLASS(MoxelEngine::PlayerPrefsException, ostrac::Exception) {}
