/*
 * Supplies the start values of the social settings, replaces single label entries and turns the
 * labels into a sharing record. The caption array sets the size of that record: each caption
 * becomes one share object after "default", and the description and id arrays are measured against
 * it. BuildShareConfig makes that check before it creates anything, which is what lets its loop
 * index all three arrays without further tests. CreateShareConfig passes the result on to be
 * written.
 */
#include "Managed/Framework/SocialSetting.h"

#include "Managed/Framework/FrameworkAssembly.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace Tollfen
{
namespace
{
// Share objects after "default" take these ids, then the id labels.
constexpr const char* kFixedShareIds[] = {"recommend", "score"};
// Must equal the number of entries in kFixedShareIds: it bounds the index into them and is the
// offset taken off for _idLabels.
constexpr int32_t kFixedShareIdCount = 2;

// An array that was never assigned counts as empty, so it shows up as missing labels.
int32_t LengthOf(const SettingTexts& labels) { return labels ? labels.Length() : 0; }

// Lists the indices from "from" up to but not including "to", so 1 and 3 give [1] and [2]. When
// "to" is not above "from", even negative, nothing is added.
void AppendMissing(std::string& missing, const char* field, int32_t from, int32_t to)
{
    for (int32_t i = from; i < to; ++i)
        missing += (missing.empty() ? "" : ", ") + std::string(field) + "[" + std::to_string(i) + "]";
}
}  // namespace

ostrac::Ref<SocialSetting> SocialSetting::s_Instance;

ostrac::Ref<SocialSetting> SocialSetting::Instance() { return CachedSettingAsset(s_Instance, &WithStartValues); }

ostrac::Ref<SocialSetting> SocialSetting::WithStartValues()
{
    // Only its fields are read: the object needs no engine side.
    ostrac::Ref<SocialSetting> setting = ostrac::New<SocialSetting>();
    setting->_captionLabels = RepeatedSettingText("Caption", 2);
    setting->_descriptionLabels = RepeatedSettingText("Description", 2);
    // Two captions use up both fixed ids, so no id label is needed and the start values can be
    // built as they are.
    setting->_idLabels = SettingTexts::Create(0);
    return setting;
}

void SocialSetting::SetCaptionLabel(int32_t index, const SettingText& text)
{
    // The asset is marked for saving only when the assignment reports true; the other two setters
    // follow the same pattern.
    if (AssignSettingEntry(_captionLabels, index, text))
        DirtyEditor();
}

void SocialSetting::SetDescriptionLabel(int32_t index, const SettingText& text)
{
    if (AssignSettingEntry(_descriptionLabels, index, text))
        DirtyEditor();
}

void SocialSetting::SetIdLabel(int32_t index, const SettingText& text)
{
    if (AssignSettingEntry(_idLabels, index, text))
        DirtyEditor();
}

std::string SocialSetting::MissingShareLabels() const
{
    const int32_t captions = LengthOf(_captionLabels);
    std::string missing;
    AppendMissing(missing, "_descriptionLabels", LengthOf(_descriptionLabels), captions);
    // Three captions with two descriptions and no id labels give "_descriptionLabels[2],
    // _idLabels[0]". With a single caption the bound is -1 and no id is asked for.
    AppendMissing(missing, "_idLabels", LengthOf(_idLabels), captions - kFixedShareIdCount);
    return missing;
}

ostrac::Ref<SocialConfig> SocialSetting::BuildShareConfig() const
{
    if (!MissingShareLabels().empty())
        ostrac::Raise<ostrac::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    ostrac::Ref<SocialConfig> record = ostrac::New<SocialConfig>();
    record->PublishPermission = _publishAction;
    record->GiftDelay = _sendGiftDelay;
    record->InviteMessage = _inviteMessage;
    ostrac::Ref<SocialObject> fallback = ostrac::New<SocialObject>();
    fallback->Id = ostrac::String::Create("default");
    fallback->Picture = _pictureLabel;
    fallback->Link = _linkLabel;
    fallback->Name = _nameLabel;
    record->Objects->Add(fallback.Get());
    // Shares get only an id, a caption and a description. Picture, link and name are set on
    // "default" alone.
    for (int32_t i = 0; i < LengthOf(_captionLabels); ++i)
    {
        ostrac::Ref<SocialObject> share = ostrac::New<SocialObject>();
        // The third caption (i = 2) is the first to take its id from _idLabels, at index 0.
        share->Id =
            i < kFixedShareIdCount ? ostrac::String::Create(kFixedShareIds[i]) : _idLabels[i - kFixedShareIdCount];
        share->Caption = _captionLabels[i];
        share->Description = _descriptionLabels[i];
        record->Objects->Add(share.Get());
    }
    return record;
}

void SocialSetting::CreateShareConfig() const
{
    // The record is built before the writer is entered, so missing labels raise without a file
    // being written.
    WriteConfigRecordFile(BuildShareConfig().Get(), "SocialConfig was created");
}

void SocialSetting::ResetForTests() { s_Instance = nullptr; }
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::SocialSetting, MoxelEngine::ScriptableObject)
{
    OSTRAC_FIELDS(_inviteMessage, _sendGiftDelay, _publishAction, _captionLabels, _descriptionLabels, _idLabels,
                  _pictureLabel, _linkLabel, _nameLabel, _isUseSocial);
    OSTRAC_STATIC_FIELD(s_Instance).Private();
}
