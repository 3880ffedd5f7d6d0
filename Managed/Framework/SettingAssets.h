// The editor-side settings assets of ad mediation, the backend and push
// notifications: the developer edits them, and their create operations
// write the configuration records the application ships. The player never
// reads them.
#pragma once

#include "Managed/Engine/ScriptableObject.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/SettingAsset.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"

namespace Tollfen
{
class AdSetting : public MoxelEngine::ScriptableObject
{
public:
    static constexpr char kResourcePath[] = "Marl/Ad";

    static ostrac::Ref<AdSetting> Instance();

    TOLLFEN_SETTING_PROPERTY(SettingText, AdmobAndroidPublisherID, _admobAndroidPublisherID)
    TOLLFEN_SETTING_PROPERTY(SettingText, AdmobIosPublisherID, _admobIosPublisherID)
    TOLLFEN_SETTING_PROPERTY(int32_t, AdmobPriority, _admobPriority)
    TOLLFEN_SETTING_PROPERTY(int32_t, ChartboostPriority, _chartboostPriority)
    TOLLFEN_SETTING_PROPERTY(SettingText, MoxelAndroidAppID, _moxelAndroidAppID)
    TOLLFEN_SETTING_PROPERTY(SettingText, MoxelIosAppID, _moxelIosAppID)
    TOLLFEN_SETTING_PROPERTY(int32_t, MoxelPriority, _moxelPriority)
    TOLLFEN_SETTING_PROPERTY(SettingText, AdColonyAndroidAppID, _adColonyAndroidAppID)
    TOLLFEN_SETTING_PROPERTY(SettingText, AdColonyAndroidZoneID, _adColonyAndroidZoneID)
    TOLLFEN_SETTING_PROPERTY(SettingText, AdColonyIosAppID, _adColonyIosAppID)
    TOLLFEN_SETTING_PROPERTY(SettingText, AdColonyIosZoneID, _adColonyIosZoneID)
    TOLLFEN_SETTING_PROPERTY(int32_t, AdColonyPriority, _adColonyPriority)

    // The record the create operation writes.
    ostrac::Ref<AdConfig> BuildAdConfig() const;
    void CreateAdConfig() const;

    SettingText _admobAndroidPublisherID = ostrac::String::Create("");
    SettingText _admobIosPublisherID = ostrac::String::Create("");
    int32_t _admobPriority = 1;
    int32_t _chartboostPriority = 2;
    SettingText _moxelAndroidAppID = ostrac::String::Create("");
    SettingText _moxelIosAppID = ostrac::String::Create("");
    int32_t _moxelPriority = 3;
    SettingText _adColonyAndroidAppID = ostrac::String::Create("");
    SettingText _adColonyAndroidZoneID = ostrac::String::Create("");
    SettingText _adColonyIosAppID = ostrac::String::Create("");
    SettingText _adColonyIosZoneID = ostrac::String::Create("");
    int32_t _adColonyPriority = 4;

    // Marks the asset for saving in the editor; nothing in the player.
    void DirtyEditor() {}
    static void ResetForTests();

private:
    OSTRAC_REGISTRATION_ACCESS;
    static ostrac::Ref<AdSetting> s_Instance;
};

class CloudSetting : public MoxelEngine::ScriptableObject
{
public:
    static constexpr char kResourcePath[] = "Marl/Cloud";

    static ostrac::Ref<CloudSetting> Instance();
    static SettingText ParseApplicationID() { return Instance()->_applicationIDLabel; }
    static SettingText ParseDotnetKey() { return Instance()->_dotnetKeyLabel; }

    TOLLFEN_SETTING_PROPERTY(SettingText, ApplicationIDLabel, _applicationIDLabel)
    TOLLFEN_SETTING_PROPERTY(SettingText, DotnetKeyLabel, _dotnetKeyLabel)

    ostrac::Ref<CloudConfig> BuildRemoteConfig() const;
    // Logs "CloudConfig was created" once written.
    void CreateRemoteConfig() const;

    SettingText _applicationIDLabel = ostrac::String::Create("");
    SettingText _dotnetKeyLabel = ostrac::String::Create("");

    // Marks the asset for saving in the editor; nothing in the player.
    void DirtyEditor() {}
    static void ResetForTests();

private:
    OSTRAC_REGISTRATION_ACCESS;
    static ostrac::Ref<CloudSetting> s_Instance;
};

class PushSetting : public MoxelEngine::ScriptableObject
{
public:
    static constexpr char kResourcePath[] = "Marl/Push";

    static ostrac::Ref<PushSetting> Instance();

    TOLLFEN_SETTING_PROPERTY(SettingText, ApplicationIDLabel, _applicationIDLabel)
    TOLLFEN_SETTING_PROPERTY(SettingText, GCMProjectID, _gcmProjectIDLabel)

    ostrac::Ref<PushConfig> BuildPushConfig() const;
    // Logs "PushConfig was created" once written.
    void CreatePushConfig() const;

    SettingText _applicationIDLabel = ostrac::String::Create("");
    SettingText _gcmProjectIDLabel = ostrac::String::Create("");

    // Marks the asset for saving in the editor; nothing in the player.
    void DirtyEditor() {}
    static void ResetForTests();

private:
    OSTRAC_REGISTRATION_ACCESS;
    static ostrac::Ref<PushSetting> s_Instance;
};
}  // namespace Tollfen
