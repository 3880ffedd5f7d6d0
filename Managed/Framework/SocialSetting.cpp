#include "Managed/Framework/SocialSetting.h"

#include "Managed/Engine/Resources.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace Tollfen
{
namespace
{
ostrac::Array<ostrac::Ref<ostrac::String>> Repeated(const char* text, int32_t count)
{
    auto labels = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(count);
    for (int32_t i = 0; i < count; ++i)
        labels[i] = ostrac::String::Create(text);
    return labels;
}
}  // namespace

ostrac::Ref<SocialSetting> SocialSetting::s_Instance;

ostrac::Ref<SocialSetting> SocialSetting::Instance()
{
    if (s_Instance)
        return s_Instance;
    s_Instance = ostrac::CastTo<SocialSetting>(
        MoxelEngine::Resources::Load(ostrac::String::Create(kResourcePath), ostrac::TypeOf<SocialSetting>()));
    if (!s_Instance)
    {
        // Only its fields are read: the object needs no engine side.
        s_Instance = ostrac::New<SocialSetting>();
        s_Instance->_captionLabels = Repeated("Caption", 2);
        s_Instance->_descriptionLabels = Repeated("Description", 2);
        s_Instance->_idLabels = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(0);
    }
    return s_Instance;
}

void SocialSetting::ResetForTests() { s_Instance = nullptr; }
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::SocialSetting, MoxelEngine::ScriptableObject, "SocialSetting")
{
    OSTRAC_FIELD(_inviteMessage);
    OSTRAC_FIELD(_sendGiftDelay);
    OSTRAC_FIELD(_publishAction);
    OSTRAC_FIELD(_captionLabels);
    OSTRAC_FIELD(_descriptionLabels);
    OSTRAC_FIELD(_idLabels);
    OSTRAC_FIELD(_pictureLabel);
    OSTRAC_FIELD(_linkLabel);
    OSTRAC_FIELD(_nameLabel);
    OSTRAC_FIELD(_isUseSocial);
    OSTRAC_STATIC_FIELD(s_Instance).Private();
}
