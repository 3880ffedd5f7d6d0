/*
 * Compares and assigns setting values, so that a property setter marks its asset as changed only
 * after a real assignment, and writes a configuration record to disk as XML. Text is compared by
 * content, label arrays by identity. The writer reports failure through its return value and the
 * log.
 */
#include "Managed/Framework/SettingAsset.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/Debug.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace Tollfen
{
// Null equals only null, so a null text and an empty one count as different.
bool SameSettingText(const ostrac::String* current, const ostrac::String* value)
{
    if (current == nullptr || value == nullptr)
        return current == value;
    return Utf8(current) == Utf8(value);
}

bool AssignSetting(SettingText& field, const SettingText& value)
{
    if (SameSettingText(field.Get(), value.Get()))
        return false;
    field = value;
    return true;
}

// Two arrays with equal entries still count as different, because only the array object is
// compared.
bool AssignSetting(SettingTexts& field, const SettingTexts& value)
{
    if (field.GetObject() == value.GetObject())
        return false;
    field = value;
    return true;
}

bool AssignSettingEntry(const SettingTexts& labels, int32_t index, const SettingText& value)
{
    SettingText& entry = labels[index];
    return AssignSetting(entry, value);
}

SettingTexts RepeatedSettingText(const char* text, int32_t count)
{
    SettingTexts labels = SettingTexts::Create(count);
    for (int32_t i = 0; i < count; ++i)
        labels[i] = ostrac::String::Create(text);
    return labels;
}

bool WriteConfigRecordFile(MarlConfig* record, const char* createdLine)
{
    if (record == nullptr)
        ostrac::RaiseArgumentNull("record");
    const std::filesystem::path file = std::filesystem::path(Utf8(MoxelEngine::Application::dataPath().Get())) /
                                       "Resources" / "Pirog" / (std::string(record->GetClass()->GetName()) + ".xml");
    // The XML is built before the stream opens, because opening with trunc empties the old file.
    const std::string text = Utf8(record->GetXML().Get());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (stream)
        stream << text;
    if (!stream)
    {
        // errno can be zero after a stream failure, and EIO then gives the message a reason.
        MoxelEngine::Debug::LogError(
            ("Could not write " + file.string() + ": " + std::strerror(errno ? errno : EIO)).c_str());
        return false;
    }
    if (createdLine != nullptr)
        MoxelEngine::Debug::Log(createdLine);
    return true;
}
}  // namespace Tollfen
