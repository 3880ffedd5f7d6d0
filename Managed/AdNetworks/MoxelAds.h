// The engine maker's video ad service as the ad mediation calls it: the
// support check, the pre-cache switch, the start with a game id, and ready
// and show by zone with a pause option and a result callback.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::Advertisements
{
enum class ShowResult : int32_t
{
    Failed = 0,
    Skipped = 1,
    Finished = 2,
};

class ShowResultCallback : public MoxelEngine::Events::TypedDelegate<ShowResultCallback, int32_t>
{
};

class ShowOptions : public ostrac::Object
{
public:
    bool pause = false;
    // Called with the ShowResult's value.
    ostrac::Ref<ShowResultCallback> resultCallback;
};

class Advertisement
{
public:
    static bool isSupported();
    static void set_allowPrecache(bool value);
    static void Initialize(const ostrac::Ref<ostrac::String>& appId, bool testMode);
    static bool IsReady(const char* zone);
    // The result comes on a later frame.
    static void Show(const char* zone, ShowOptions* options);
};
}  // namespace MoxelEngine::Advertisements
