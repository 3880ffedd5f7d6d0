// Tollfen.SocialSetting: the social settings asset the developer edits,
// kept in the resources under "Marl/Social". At run time only whether
// social networking is used is read from it; a build without the asset
// uses social networking.
#pragma once

#include "Managed/Engine/ScriptableObject.h"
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
    static bool IsUseSocial() { return Instance()->_isUseSocial; }
    static void SetIsUseSocial(bool value) { Instance()->_isUseSocial = value; }

    ostrac::Ref<ostrac::String> _inviteMessage = ostrac::String::Create("Come play this great game!");
    int32_t _sendGiftDelay = 3600;
    bool _publishAction = true;
    ostrac::Array<ostrac::Ref<ostrac::String>> _captionLabels;
    ostrac::Array<ostrac::Ref<ostrac::String>> _descriptionLabels;
    ostrac::Array<ostrac::Ref<ostrac::String>> _idLabels;
    ostrac::Ref<ostrac::String> _pictureLabel = ostrac::String::Create("");
    ostrac::Ref<ostrac::String> _linkLabel = ostrac::String::Create("");
    ostrac::Ref<ostrac::String> _nameLabel = ostrac::String::Create("");
    bool _isUseSocial = true;

    // Forgets the cached asset (tests).
    static void ResetForTests();

private:
    OSTRAC_REGISTRATION_ACCESS;

    static ostrac::Ref<SocialSetting> s_Instance;
};
}  // namespace Tollfen
