/*
 * Replaces the engine's internal calls with functions that work on one shared FrameworkDevice, so
 * framework code runs against plain strings and maps. A global test environment registers them
 * before the first test runs. FrameworkTestBase then gives each test a fresh device and, when the
 * test ends, resets the framework's stores and forgets the loaded assets. Loading a text resource
 * only remembers its path; the text itself is looked up when it is asked for.
 */
#include "Tests/Managed/Framework/FrameworkStandIns.h"

#include <gtest/gtest.h>

#include "Managed/Engine/TextAsset.h"
#include "Managed/Framework/Local.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/InternalCalls/ApplicationCalls.h"
#include "Runtime/InternalCalls/DebugCalls.h"
#include "Runtime/InternalCalls/ParseCalls.h"
#include "Runtime/InternalCalls/PlayerPrefsCalls.h"
#include "Runtime/InternalCalls/ResourcesCalls.h"
#include "Runtime/InternalCalls/TextAssetCalls.h"
#include "Tests/Support/ScriptStrings.h"

namespace
{
using ostrac::Ref;
using ostrac::String;

// Each loaded text asset stands for the resource path it was loaded from.
std::map<const ostrac::Object*, std::string>& LoadedAssets()
{
    // Keyed by object address, which identifies an asset only while it is alive. HeldAssets keeps
    // a reference to each one, since a freed address could be reused and lead to the wrong path.
    static std::map<const ostrac::Object*, std::string> assets;
    return assets;
}
std::vector<Ref<ostrac::Object>>& HeldAssets()
{
    static std::vector<Ref<ostrac::Object>> held;
    return held;
}

void StandInLog(int32_t level, String* message, ostrac::Object*)
{
    // Level 0 is a plain log and 1 a warning; any other level is logged as an error.
    const int mode = level == 0 ? kLogModeScriptLog : level == 1 ? kLogModeScriptWarning : kLogModeScriptError;
    LogMessage(ostrac::Utf8(message).c_str(), 0, "", 0, mode);
}

// Reads the device on each call, so a test can switch platform halfway through.
int32_t StandInPlatform() { return static_cast<int32_t>(FrameworkDevice::Current().platform); }
Ref<String> StandInDataPath() { return ScriptString(FrameworkDevice::Current().dataPath); }
Ref<String> StandInPersistentDataPath() { return ScriptString(FrameworkDevice::Current().persistentDataPath); }

bool StandInSetString(String* key, String* value)
{
    FrameworkDevice& device = FrameworkDevice::Current();
    // A refused write stores nothing and is not counted; the false result is what makes the
    // store's Write throw.
    if (device.refusePreferences)
        return false;
    device.preferences[ostrac::Utf8(key)] = ostrac::Utf8(value);
    // Counts accepted writes even when the value is unchanged, so tests can tell a skipped write
    // from a repeated one.
    ++device.preferenceWrites;
    return true;
}

Ref<String> StandInGetString(String* key, String* defaultValue)
{
    const auto& preferences = FrameworkDevice::Current().preferences;
    auto found = preferences.find(ostrac::Utf8(key));
    return found != preferences.end() ? ScriptString(found->second) : Ref<String>(defaultValue);
}

bool StandInHasKey(String* key) { return FrameworkDevice::Current().preferences.count(ostrac::Utf8(key)) != 0; }

Ref<ostrac::Object> StandInLoad(String* path, ostrac::Object*)
{
    const std::string wanted = ostrac::Utf8(path);
    // An unknown path gives an empty reference, which is how a test plays a missing resource.
    if (FrameworkDevice::Current().resources.count(wanted) == 0)
        return Ref<ostrac::Object>();
    Ref<ostrac::Object> asset = ostrac::New<MoxelEngine::TextAsset>();
    LoadedAssets()[asset.Get()] = wanted;
    HeldAssets().push_back(asset);
    return asset;
}

Ref<String> StandInText(ostrac::Object* asset)
{
    // Both lookups use at(), so an asset that did not come from StandInLoad, or whose path has
    // since been removed from the device, throws std::out_of_range.
    return ScriptString(FrameworkDevice::Current().resources.at(LoadedAssets().at(asset)));
}

void StandInTrackEvent(String* name, ostrac::ArrayBase* keys, ostrac::ArrayBase* values)
{
    FrameworkDevice::TrackedEvent event{ostrac::Utf8(name), {}};
    const auto* keyTexts = static_cast<Ref<String>*>(keys->GetElements());
    const auto* valueTexts = static_cast<Ref<String>*>(values->GetElements());
    // Keys and values are parallel arrays. The loop runs over the length of the keys, so the
    // values must be at least as long.
    for (int32_t i = 0; i < keys->GetLength(); ++i)
        event.dimensions.emplace_back(ostrac::Utf8(keyTexts[i].Get()), ostrac::Utf8(valueTexts[i].Get()));
    FrameworkDevice::Current().trackedEvents.push_back(event);
}

class FrameworkStandIns : public testing::Environment
{
public:
    void SetUp() override
    {
        namespace Calls = MoxelEngine::Calls;
        Calls::Debug::Internal_Log.Register(&StandInLog);
        Calls::Application::get_platform.Register(&StandInPlatform);
        Calls::Application::get_dataPath.Register(&StandInDataPath);
        Calls::Application::get_persistentDataPath.Register(&StandInPersistentDataPath);
        Calls::PlayerPrefs::TrySetSetString.Register(&StandInSetString);
        Calls::PlayerPrefs::GetString.Register(&StandInGetString);
        Calls::PlayerPrefs::HasKey.Register(&StandInHasKey);
        Calls::Resources::Load.Register(&StandInLoad);
        Calls::TextAsset::get_text.Register(&StandInText);
        Parse::Calls::TrackEvent.Register(&StandInTrackEvent);
    }
};

// The initializer runs before main, which puts the environment in place before the tests start.
// The test library owns the object and deletes it, so nothing here may.
testing::Environment* const s_StandIns = testing::AddGlobalTestEnvironment(new FrameworkStandIns);
}  // namespace

FrameworkDevice& FrameworkDevice::Current()
{
    static FrameworkDevice device;
    return device;
}

// Assigns over the one device instead of making another, so references to it, such as the
// fixture's own member, stay valid.
FrameworkTestBase::FrameworkTestBase() { FrameworkDevice::Current() = FrameworkDevice(); }

FrameworkTestBase::~FrameworkTestBase()
{
    Tollfen::Local::ResetForTests();
    // The assets and their paths go together, so that an address reused in a later test finds no
    // old path.
    HeldAssets().clear();
    LoadedAssets().clear();
}
