// AdColony's SDK as the ad mediation calls it: configuration with a
// version, an app id and zones, availability and show by zone, and the
// video-finished event carrying whether the ad was shown. Its component
// lives on the object "AdColony".
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

class AdColonyVideoFinished : public MoxelEngine::Events::TypedDelegate<AdColonyVideoFinished, bool>
{
};

class AdColony : public MoxelEngine::MonoBehaviour
{
public:
    static void Configure(const ostrac::Ref<ostrac::String>& version, const ostrac::Ref<ostrac::String>& appId,
                          const ostrac::Array<ostrac::Ref<ostrac::String>>& zoneIds);
    static bool IsVideoAvailable(const ostrac::Ref<ostrac::String>& zoneId);
    // OnVideoFinished comes on a later frame.
    static void ShowVideoAd(const ostrac::Ref<ostrac::String>& zoneId);

    static ostrac::Ref<AdColonyVideoFinished> OnVideoFinished;

    static void ResetForTests() { OnVideoFinished = nullptr; }

private:
    OSTRAC_REGISTRATION_ACCESS;
};
