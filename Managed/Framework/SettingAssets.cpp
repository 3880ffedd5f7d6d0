/*
 * Turns the values of the three editor settings assets into the configuration records that ship
 * with the application. Each class reaches its single asset through Instance(), which falls back
 * to an object with default values. A Build method copies the current fields into a new record
 * without touching the disk, and the matching Create method passes that record to
 * WriteConfigRecordFile.
 */
#include "Managed/Framework/SettingAssets.h"

#include "Managed/Framework/FrameworkAssembly.h"

namespace Tollfen
{
namespace
{
// Called once for Android and once for iOS: the ids differ per platform, while the priorities come
// from the one setting. With untouched defaults both platforms get AdMob 1, Chartboost 2, Moxel 3
// and AdColony 4. Chartboost receives a priority only, as AdSetting holds no id for it.
void FillAdPlatform(AdPlatform* platform, const AdSetting& setting, const SettingText& admobUnit,
                    const SettingText& moxelApp, const SettingText& colonyApp, const SettingText& colonyZone)
{
    platform->AdMob->AdUnit = admobUnit;
    platform->AdMob->priority = setting._admobPriority;
    platform->Chartboost->priority = setting._chartboostPriority;
    platform->Moxel->AppId = moxelApp;
    platform->Moxel->priority = setting._moxelPriority;
    platform->AdColony->AppId = colonyApp;
    platform->AdColony->ZoneId = colonyZone;
    platform->AdColony->priority = setting._adColonyPriority;
}

template <class T> ostrac::Ref<T> CachedSetting(ostrac::Ref<T>& cache)
{
    // The new object goes into the cache too, so later calls return that same object along with
    // any changes made to it.
    return CachedSettingAsset(cache, [] { return ostrac::New<T>(); });
}
}  // namespace

ostrac::Ref<AdSetting> AdSetting::s_Instance;
ostrac::Ref<CloudSetting> CloudSetting::s_Instance;
ostrac::Ref<PushSetting> PushSetting::s_Instance;

ostrac::Ref<AdSetting> AdSetting::Instance() { return CachedSetting(s_Instance); }
ostrac::Ref<CloudSetting> CloudSetting::Instance() { return CachedSetting(s_Instance); }
ostrac::Ref<PushSetting> PushSetting::Instance() { return CachedSetting(s_Instance); }
void AdSetting::ResetForTests() { s_Instance = nullptr; }
void CloudSetting::ResetForTests() { s_Instance = nullptr; }
void PushSetting::ResetForTests() { s_Instance = nullptr; }

ostrac::Ref<AdConfig> AdSetting::BuildAdConfig() const
{
    ostrac::Ref<AdConfig> record = ostrac::New<AdConfig>();
    // Both platform parts must exist as soon as the record is constructed, since they are filled
    // in place.
    FillAdPlatform(record->Android.Get(), *this, _admobAndroidPublisherID, _moxelAndroidAppID, _adColonyAndroidAppID,
                   _adColonyAndroidZoneID);
    FillAdPlatform(record->iOS.Get(), *this, _admobIosPublisherID, _moxelIosAppID, _adColonyIosAppID,
                   _adColonyIosZoneID);
    return record;
}

// Only the other three records announce themselves.
void AdSetting::CreateAdConfig() const { WriteConfigRecordFile(BuildAdConfig().Get(), nullptr); }

ostrac::Ref<CloudConfig> CloudSetting::BuildRemoteConfig() const
{
    ostrac::Ref<CloudConfig> record = ostrac::New<CloudConfig>();
    record->ApplicationID = _applicationIDLabel;
    record->DotNetKey = _dotnetKeyLabel;
    return record;
}

void CloudSetting::CreateRemoteConfig() const
{
    WriteConfigRecordFile(BuildRemoteConfig().Get(), "CloudConfig was created");
}

ostrac::Ref<PushConfig> PushSetting::BuildPushConfig() const
{
    // This application id is PushSetting's own field; the CloudSetting field of the same name is
    // separate.
    ostrac::Ref<PushConfig> record = ostrac::New<PushConfig>();
    record->AppId = _applicationIDLabel;
    record->GCMProjectId = _gcmProjectIDLabel;
    return record;
}

void PushSetting::CreatePushConfig() const { WriteConfigRecordFile(BuildPushConfig().Get(), "PushConfig was created"); }
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::AdSetting, MoxelEngine::ScriptableObject)
{
    OSTRAC_FIELDS(_admobAndroidPublisherID, _admobIosPublisherID, _admobPriority, _chartboostPriority,
                  _moxelAndroidAppID, _moxelIosAppID, _moxelPriority, _adColonyAndroidAppID, _adColonyAndroidZoneID,
                  _adColonyIosAppID, _adColonyIosZoneID, _adColonyPriority);
    OSTRAC_STATIC_FIELD(s_Instance).Private();
}
TOLLFEN_CLASS(Tollfen::CloudSetting, MoxelEngine::ScriptableObject)
{
    OSTRAC_FIELDS(_applicationIDLabel, _dotnetKeyLabel);
    OSTRAC_STATIC_FIELD(s_Instance).Private();
}
TOLLFEN_CLASS(Tollfen::PushSetting, MoxelEngine::ScriptableObject)
{
    OSTRAC_FIELDS(_applicationIDLabel, _gcmProjectIDLabel);
    OSTRAC_STATIC_FIELD(s_Instance).Private();
}
