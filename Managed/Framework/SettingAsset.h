// What the four settings assets share: loading the one asset of a class
// from its resource path, the property setters that assign only a changed
// value, and writing a configuration record into the project's record
// folder "Resources/Pirog".
#pragma once

#include <string>

#include "Managed/Engine/Resources.h"
#include "Managed/Framework/PirogObject.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace Tollfen
{
using SettingText = ostrac::Ref<ostrac::String>;
using SettingTexts = ostrac::Array<SettingText>;

// The cached asset; on first use the asset at T::kResourcePath, else the
// result of makeNew (not stored).
template <class T, class MakeNew> ostrac::Ref<T> CachedSettingAsset(ostrac::Ref<T>& cache, MakeNew makeNew)
{
    if (!cache)
        cache = ostrac::CastTo<T>(
            MoxelEngine::Resources::Load(ostrac::String::Create(T::kResourcePath), ostrac::TypeOf<T>()));
    if (!cache)
        cache = makeNew();
    return cache;
}

bool SameSettingText(const ostrac::String* current, const ostrac::String* value);
// Each returns whether it assigned (the value differed).
bool AssignSetting(SettingText& field, const SettingText& value);
bool AssignSetting(SettingTexts& field, const SettingTexts& value);
template <class T> bool AssignSetting(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
// One entry of a label array; an index outside it is an index error.
bool AssignSettingEntry(const SettingTexts& labels, int32_t index, const SettingText& value);

SettingTexts RepeatedSettingText(const char* text, int32_t count);

// "<data path>/Resources/Pirog/<record class>.xml", the record's XML as
// UTF-8 without a byte-order mark, replacing any file there, then logs the
// created line when there is one. False, with the file system's error
// logged, when it cannot be written.
bool WriteConfigRecordFile(MarlConfig* record, const char* createdLine);
}  // namespace Tollfen

// Declares Name() and SetName(value) over a field; the setter assigns only
// a changed value.
#define TOLLFEN_SETTING_PROPERTY(Type, Name, field)                                                                    \
    Type Name() const { return field; }                                                                                \
    void Set##Name(Type value)                                                                                         \
    {                                                                                                                  \
        if (::Tollfen::AssignSetting(field, value))                                                                    \
            DirtyEditor();                                                                                             \
    }
