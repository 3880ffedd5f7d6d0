// PlayerPrefs bindings: keys and texts cross as UTF-8.
#include "Runtime/Bindings/PlayerPrefsBindings.h"

#include "Platform/Host/PlayerPrefs.h"
#include "Runtime/Bindings/BindingConventions.h"

namespace
{
// Passes script preference calls to the PlayerPrefs store and caches nothing between them. The
// setters return the store's own success flag to the script, and the getters give the store the
// script's default to answer with when it has no value. Each key goes through this helper, so all
// calls name an entry by the same UTF-8 text.
std::string Key(ScriptingStringPtr key) { return ICallString{key}.ToUTF8(); }

bool PlayerPrefs_TrySetInt(ScriptingStringPtr key, int32_t value) { return PlayerPrefs::SetInt(Key(key), value); }

bool PlayerPrefs_TrySetFloat(ScriptingStringPtr key, float value) { return PlayerPrefs::SetFloat(Key(key), value); }

bool PlayerPrefs_TrySetSetString(ScriptingStringPtr key, ScriptingStringPtr value)
{
    return PlayerPrefs::SetString(Key(key), ICallString{value}.ToUTF8());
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
    // A stored "0" passes the first probe but answers "0" again to the second, so it is not
    // mistaken for a missing text. The probes run only for a null default; other defaults go
    // straight to the lookup below.
    if (defaultValue == nullptr && PlayerPrefs::GetString(Key(key), "0") == "0" &&
        PlayerPrefs::GetString(Key(key), "1") == "1")
        return nullptr;
    // A null default gets this far only when the key holds a text, so its converted form is not
    // what the script receives.
    const std::string text = PlayerPrefs::GetString(Key(key), ICallString{defaultValue}.ToUTF8());
    // Passing the size keeps a text whole even if it contains a zero character.
    return CreateScriptingStringWithLength(text.data(), text.size());
}

bool PlayerPrefs_HasKey(ScriptingStringPtr key) { return PlayerPrefs::HasKey(Key(key)); }

void PlayerPrefs_DeleteKey(ScriptingStringPtr key) { PlayerPrefs::DeleteKey(Key(key)); }

void PlayerPrefs_Save() { PlayerPrefs::Save(); }
}  // namespace

void RegisterPlayerPrefsBindings()
{
    // These names are plain strings and have to match the script declarations exactly, including
    // the doubled "Set" in TrySetSetString.
    RegisterBinding("MoxelEngine.PlayerPrefs::TrySetInt", &PlayerPrefs_TrySetInt);
    RegisterBinding("MoxelEngine.PlayerPrefs::TrySetFloat", &PlayerPrefs_TrySetFloat);
    RegisterBinding("MoxelEngine.PlayerPrefs::TrySetSetString", &PlayerPrefs_TrySetSetString);
    RegisterBinding("MoxelEngine.PlayerPrefs::GetInt", &PlayerPrefs_GetInt);
    RegisterBinding("MoxelEngine.PlayerPrefs::GetFloat", &PlayerPrefs_GetFloat);
    RegisterBinding("MoxelEngine.PlayerPrefs::GetString", &PlayerPrefs_GetString);
    RegisterBinding("MoxelEngine.PlayerPrefs::HasKey", &PlayerPrefs_HasKey);
    RegisterBinding("MoxelEngine.PlayerPrefs::DeleteKey", &PlayerPrefs_DeleteKey);
    RegisterBinding("MoxelEngine.PlayerPrefs::Save", &PlayerPrefs_Save);
}
