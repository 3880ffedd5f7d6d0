// The records the Game Center layer hands to scripts (GcUserProfileData,
// GcAchievementDescriptionData, GcAchievementData, GcScoreData), filled
// field by field by name, alone or as arrays. Platform text becomes script
// strings as it stands; a field missing or of another type is logged and
// left empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ScriptRuntime/Array.h"
#include "Runtime/Mono/ScriptingTypes.h"

class GameCenterRecord
{
public:
    // A new, empty record of the class of that name in the Game Center namespace.
    explicit GameCenterRecord(const char* className);

    bool IsValid() const { return static_cast<bool>(m_Boxed); }
    GameCenterRecord& SetString(const char* field, const std::string& text);
    GameCenterRecord& SetInt(const char* field, int32_t value);
    GameCenterRecord& SetDouble(const char* field, double value);
    GameCenterRecord& SetObject(const char* field, ScriptingObjectPtr object);

    ScriptingClassPtr GetClass() const { return m_Class; }
    // The value, for a value-type argument of a script call; null when invalid.
    void* GetValue() const;

private:
    ScriptingFieldPtr FieldOfType(const char* field, ScriptingClassPtr type) const;

    ScriptingClassPtr m_Class = nullptr;
    ScriptingObjectRef m_Boxed;
};

// A script array of the records, all of the class of that name; an empty
// array for none, null when the class is missing.
ostrac::Ref<ostrac::ArrayBase> CreateGameCenterRecordArray(const char* className, const std::vector<GameCenterRecord>& records);

// A date as the platform describes it in its logs: "2024-05-01 10:20:30 +0000".
std::string DescribeGameCenterDate(int64_t secondsSince1970);
