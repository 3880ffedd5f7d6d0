// Tollfen.SocialSetting: the social settings asset the developer edits,
// kept in the resources under "Marl/Social". At run time only whether
// social networking is used is read from it; a build without the asset
// uses social networking. Its create operation writes the sharing record.
#pragma once

#include <string>

#include "Managed/Engine/ScriptableObject.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/SettingAsset.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace Tollfen
{
class SocialSetting : public MoxelEngine::ScriptableObject
{
public:
    static constexpr char kResourcePath[] = "Marl/Social";

    // Loaded on first use, else made with the start values (not stored, and
    // without an engine object); kept.
    static ostrac::Ref<SocialSetting> Instance();
    // A new asset with the start values, without an engine object.
    static ostrac::Ref<SocialSetting> WithStartValues();
    static bool IsUseSocial() { return Instance()->_isUseSocial; }
    static void SetIsUseSocial(bool value) { Instance()->_isUseSocial = value; }
    static SettingText inviteMessage() { return Instance()->_inviteMessage; }
    static int32_t sendGiftDelay() { return Instance()->_sendGiftDelay; }
    static bool publish_actions() { return Instance()->_publishAction; }

    TOLLFEN_SETTING_PROPERTY(SettingText, pictureLabel, _pictureLabel)
    TOLLFEN_SETTING_PROPERTY(SettingText, linkLabel, _linkLabel)
    TOLLFEN_SETTING_PROPERTY(SettingText, nameLabel, _nameLabel)
    TOLLFEN_SETTING_PROPERTY(SettingTexts, captionLabels, _captionLabels)
    TOLLFEN_SETTING_PROPERTY(SettingTexts, descriptionLabels, _descriptionLabels)
    TOLLFEN_SETTING_PROPERTY(SettingTexts, idLabels, _idLabels)
    // One entry; an index outside the array is an index error.
    void SetCaptionLabel(int32_t index, const SettingText& text);
    void SetDescriptionLabel(int32_t index, const SettingText& text);
    void SetIdLabel(int32_t index, const SettingText& text);

    // The labels the share objects need and lack ("_descriptionLabels[2]",
    // "_idLabels[0]"); empty when the record can be built.
    std::string MissingShareLabels() const;
    // The sharing record: "default" with the picture, link and name, then one
    // object per caption ("recommend", "score", then the id labels). Missing
    // labels are an index error, raised before anything is built.
    ostrac::Ref<SocialConfig> BuildShareConfig() const;
    // Logs "SocialConfig was created" once written.
    void CreateShareConfig() const;

    // Marks the asset for saving in the editor; nothing in the player.
    void DirtyEditor() {}

    SettingText _inviteMessage = ostrac::String::Create("Come play this great game!");
    int32_t _sendGiftDelay = 3600;
    bool _publishAction = true;
    SettingTexts _captionLabels;
    SettingTexts _descriptionLabels;
    SettingTexts _idLabels;
    SettingText _pictureLabel = ostrac::String::Create("");
    SettingText _linkLabel = ostrac::String::Create("");
    SettingText _nameLabel = ostrac::String::Create("");
    bool _isUseSocial = true;

    // Forgets the cached asset (tests).
    static void ResetForTests();

private:
    OSTRAC_REGISTRATION_ACCESS;

    static ostrac::Ref<SocialSetting> s_Instance;
};
}  // namespace Tollfen
