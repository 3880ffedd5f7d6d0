// Records made as boxed values, their fields set through the runtime.
#include "Classes/Shell/GameCenter/GameCenterRecordWriter.h"

#include <ctime>

#include "Classes/Shell/GameCenter/GameCenterCalls.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Type.h"
#include "Platform/ScriptRuntime/ValueOps.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
// Larger than every record: the zeros a new record is copied from.
constexpr size_t kLargestRecordSize = 256;

// Finds a record class by name and accepts only a value type of at most kLargestRecordSize bytes.
// The bound matters because the constructor boxes from a zero block of that size, and a larger
// class would be read past its end.
ScriptingClassPtr RecordClass(const char* className)
{
    ScriptingClassPtr klass = GetScriptingClassByName(kGameCenterAssemblyName, kGameCenterNamespace, className);
    if (klass == nullptr || !klass->IsValueType() || klass->GetValueOps() == nullptr ||
        klass->GetValueOps()->size > kLargestRecordSize)
    {
        LogError(FormatString("Game Center: the record class %s was not found", className).c_str());
        return nullptr;
    }
    return klass;
}
}  // namespace

GameCenterRecord::GameCenterRecord(const char* className) : m_Class(RecordClass(className))
{
    // An unusable class leaves m_Boxed empty. FieldOfType then finds nothing, so a chain of
    // setters can run on such a record without a check and changes nothing.
    if (m_Class == nullptr)
        return;
    // Boxing copies from this block, so every field starts as zero or null, and a field whose
    // setter finds no match stays that way.
    alignas(16) static const unsigned char kZeros[kLargestRecordSize] = {};
    m_Boxed = ScriptingBoxValue(m_Class, kZeros);
}

// Finds an instance field by name and checks its type before anything is written. A null type
// stands for any reference field, and then only value-type fields are refused.
ScriptingFieldPtr GameCenterRecord::FieldOfType(const char* name, ScriptingClassPtr type) const
{
    if (!m_Boxed)
        return nullptr;
    ScriptingFieldPtr field = m_Class->FindField(name);
    // The class must match exactly because SetValue gets a bare pointer: a four-byte int written
    // to a double field would be read as eight bytes.
    if (field == nullptr || field->IsStatic() ||
        (field->GetType()->klass != type && !(type == nullptr && !field->GetType()->klass->IsValueType())))
    {
        LogError(FormatString("Game Center: the record %s has no field %s of the expected type", m_Class->GetName(),
                              name)
                     .c_str());
        return nullptr;
    }
    return field;
}

GameCenterRecord& GameCenterRecord::SetString(const char* field, const std::string& text)
{
    if (ScriptingFieldPtr found = FieldOfType(field, ostrac::ClassOf<ostrac::String>()))
    {
        // The Ref keeps the new string alive until the record's field refers to it. The length is
        // passed along, so the text does not depend on a closing zero byte.
        ostrac::Ref<ostrac::String> string = CreateScriptingStringWithLength(text.data(), text.size());
        ScriptingObjectPtr value = string.Get();
        // SetValue takes the address of a variable holding the value, so a reference goes in as a
        // pointer to the pointer, just as an int goes in by its address.
        found->SetValue(m_Boxed.Get(), &value);
    }
    return *this;
}

GameCenterRecord& GameCenterRecord::SetInt(const char* field, int32_t value)
{
    if (ScriptingFieldPtr found = FieldOfType(field, ostrac::ClassOf<int32_t>()))
        found->SetValue(m_Boxed.Get(), &value);
    return *this;
}

GameCenterRecord& GameCenterRecord::SetDouble(const char* field, double value)
{
    if (ScriptingFieldPtr found = FieldOfType(field, ostrac::ClassOf<double>()))
        found->SetValue(m_Boxed.Get(), &value);
    return *this;
}

GameCenterRecord& GameCenterRecord::SetObject(const char* field, ScriptingObjectPtr object)
{
    // Any reference field; the runtime refuses an object of another class.
    if (ScriptingFieldPtr found = FieldOfType(field, nullptr))
        found->SetValue(m_Boxed.Get(), &object);
    return *this;
}

// The pointer leads into the boxed value, so the record must stay alive while it is used.
void* GameCenterRecord::GetValue() const { return m_Boxed ? ScriptingUnboxValue(m_Boxed.Get()) : nullptr; }

ostrac::Ref<ostrac::ArrayBase> CreateGameCenterRecordArray(const char* className, const std::vector<GameCenterRecord>& records)
{
    // Looked up again by name instead of taken from the first record, so an empty list still gives
    // an array of the right element type.
    ScriptingClassPtr klass = RecordClass(className);
    if (klass == nullptr)
        return nullptr;
    ostrac::Ref<ostrac::ArrayBase> array = CreateScriptingArray(klass, static_cast<int>(records.size()));
    if (!array)
        return nullptr;
    for (size_t i = 0; i < records.size(); ++i)
    {
        // A record of another class, or without a value, is skipped and its element stays as
        // created, so the other positions do not shift. The class's own copy operation is used
        // because records hold references to script objects.
        if (records[i].GetClass() == klass && records[i].IsValid())
            klass->GetValueOps()->copyAssign(array->GetElementAddress(static_cast<int32_t>(i)), records[i].GetValue());
    }
    return array;
}

std::string DescribeGameCenterDate(int64_t secondsSince1970)
{
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    // Gives UTC, which is why the format can end in a fixed +0000, and writes to the local struct
    // instead of a buffer shared between threads. Zero seconds gives "1970-01-01 00:00:00 +0000".
    gmtime_r(&time, &parts);
    char text[64];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S +0000", &parts);
    return text;
}
