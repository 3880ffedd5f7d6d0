// PlayerPrefs bindings: keys and texts cross as UTF-8. A key is only ever a
// key in the store, never a file name.
#include "Runtime/Player/PlayerBindings.h"

#include "Platform/Host/PlayerPrefs.h"
#include "Platform/Host/PlayerPrefsFormat.h"
#include "Runtime/InternalCalls/PlayerPrefsCalls.h"
#include "Runtime/Mono/BindingConventions.h"

namespace
{
std::string Key(ScriptingStringPtr key) { return ICallString{key}.ToUTF8(); }

// A key and value that alone pass the store's size cap could never be
// saved: the write is refused at once, so the script hears of it.
bool FitsTheStore(const std::string& key, size_t valueBytes)
{
    return key.size() <= kMaxPlayerPrefsFileSize && valueBytes <= kMaxPlayerPrefsFileSize - key.size();
}

bool PlayerPrefs_TrySetInt(ScriptingStringPtr key, int32_t value)
{
    const std::string name = Key(key);
    return FitsTheStore(name, sizeof(value)) && PlayerPrefs::SetInt(name, value);
}

bool PlayerPrefs_TrySetFloat(ScriptingStringPtr key, float value)
{
    const std::string name = Key(key);
    return FitsTheStore(name, sizeof(value)) && PlayerPrefs::SetFloat(name, value);
}

bool PlayerPrefs_TrySetSetString(ScriptingStringPtr key, ScriptingStringPtr value)
{
    const std::string name = Key(key);
    const std::string text = ICallString{value}.ToUTF8();
    return FitsTheStore(name, text.size()) && PlayerPrefs::SetString(name, text);
}

int32_t PlayerPrefs_GetInt(ScriptingStringPtr key, int32_t defaultValue)
{
    return PlayerPrefs::GetInt(Key(key), defaultValue);
}

float PlayerPrefs_GetFloat(ScriptingStringPtr key, float defaultValue)
{
    return PlayerPrefs::GetFloat(Key(key), defaultValue);
}

// A null default comes back as null when the key holds no text: the store
// answers each of two different defaults only then.
ScriptingStringRef PlayerPrefs_GetString(ScriptingStringPtr key, ScriptingStringPtr defaultValue)
{
    if (defaultValue == nullptr && PlayerPrefs::GetString(Key(key), "0") == "0" &&
        PlayerPrefs::GetString(Key(key), "1") == "1")
        return nullptr;
    const std::string text = PlayerPrefs::GetString(Key(key), ICallString{defaultValue}.ToUTF8());
    return CreateScriptingStringWithLength(text.data(), text.size());
}

bool PlayerPrefs_HasKey(ScriptingStringPtr key) { return PlayerPrefs::HasKey(Key(key)); }

void PlayerPrefs_DeleteKey(ScriptingStringPtr key) { PlayerPrefs::DeleteKey(Key(key)); }

void PlayerPrefs_Save() { PlayerPrefs::Save(); }
}  // namespace

void RegisterPlayerPrefsBindings()
{
    RegisterBinding(Calls::PlayerPrefs::TrySetInt, &PlayerPrefs_TrySetInt);
    RegisterBinding(Calls::PlayerPrefs::TrySetFloat, &PlayerPrefs_TrySetFloat);
    RegisterBinding(Calls::PlayerPrefs::TrySetSetString, &PlayerPrefs_TrySetSetString);
    RegisterBinding(Calls::PlayerPrefs::GetInt, &PlayerPrefs_GetInt);
    RegisterBinding(Calls::PlayerPrefs::GetFloat, &PlayerPrefs_GetFloat);
    RegisterBinding(Calls::PlayerPrefs::GetString, &PlayerPrefs_GetString);
    RegisterBinding(Calls::PlayerPrefs::HasKey, &PlayerPrefs_HasKey);
    RegisterBinding(Calls::PlayerPrefs::DeleteKey, &PlayerPrefs_DeleteKey);
    RegisterBinding(Calls::PlayerPrefs::Save, &PlayerPrefs_Save);
}
