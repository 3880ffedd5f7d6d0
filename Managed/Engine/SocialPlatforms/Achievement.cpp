// Achievement and AchievementDescription: construction, texts and registration.
#include "Managed/Engine/SocialPlatforms/Achievement.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/SocialPlatforms/RecordDates.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::SocialPlatforms::Impl
{
// Builds achievements and their descriptions, formats them as single-line texts and registers both
// classes with the script runtime. The Create methods allocate an object and then overwrite its
// fields with the arguments, without checking them. An Achievement made without Create keeps the
// id "unknown" set here.
Achievement::Achievement() : id(ostrac::String::Create("unknown")) {}

ostrac::Ref<Achievement> Achievement::Create(const ostrac::Ref<ostrac::String>& id, double percentCompleted,
                                             bool completed, bool hidden, ostrac::DateTime lastReportedDate)
{
    ostrac::Ref<Achievement> achievement = ostrac::New<Achievement>();
    // Replaces the constructor's "unknown" even when the given id is null.
    achievement->id = id;
    achievement->percentCompleted = percentCompleted;
    achievement->m_Completed = completed;
    achievement->m_Hidden = hidden;
    achievement->m_LastReportedDate = lastReportedDate;
    return achievement;
}

ostrac::Ref<Achievement> Achievement::Create(const ostrac::Ref<ostrac::String>& id, double percentCompleted)
{
    // Completion is not worked out from the percentage: Create(id, 100.0) still gives an
    // achievement whose completed() is false.
    return Create(id, percentCompleted, false, false, kMinDate);
}

ostrac::Ref<ostrac::String> Achievement::ToString() const
{
    // The date is turned into text first, so its form is decided by GeneralDateText and not by the
    // format string.
    return MoxelString::Format("{0} - {1} - {2} - {3} - {4}", id, percentCompleted, m_Completed, m_Hidden,
                               GeneralDateText(m_LastReportedDate));
}

ostrac::Ref<AchievementDescription> AchievementDescription::Create(
    const ostrac::Ref<ostrac::String>& id, const ostrac::Ref<ostrac::String>& title, const ostrac::Ref<Texture2D>& image,
    const ostrac::Ref<ostrac::String>& achievedDescription, const ostrac::Ref<ostrac::String>& unachievedDescription,
    bool hidden, int32_t points)
{
    ostrac::Ref<AchievementDescription> description = ostrac::New<AchievementDescription>();
    description->id = id;
    description->m_Title = title;
    description->m_Image = image;
    description->m_AchievedDescription = achievedDescription;
    description->m_UnachievedDescription = unachievedDescription;
    description->m_Hidden = hidden;
    description->m_Points = points;
    return description;
}

ostrac::Ref<ostrac::String> AchievementDescription::ToString() const
{
    // Points come before the hidden flag here, while Create takes hidden before points.
    return MoxelString::Format("{0} - {1} - {2} - {3} - {4} - {5}", id, m_Title, m_AchievedDescription,
                               m_UnachievedDescription, m_Points, m_Hidden);
}
}  // namespace MoxelEngine::SocialPlatforms::Impl

namespace Impl = MoxelEngine::SocialPlatforms::Impl;

OSTRAC_CLASS_IN(::MoxelEngine::kSocialImplScope, Impl::Achievement, ostrac::Object)
{
    OSTRAC_FIELDS(m_Completed, m_Hidden, m_LastReportedDate).Private();
    // The name follows the C# pattern for the field behind an auto-property. A lookup by name
    // needs exactly this spelling, whatever the C++ member is called.
    klass.Field("<id>k__BackingField", &Impl::Achievement::id).Private();
    klass.Field("<percentCompleted>k__BackingField", &Impl::Achievement::percentCompleted).Private();
    OSTRAC_METHOD(ToString);
}
OSTRAC_CLASS_IN(::MoxelEngine::kSocialImplScope, Impl::AchievementDescription, ostrac::Object)
{
    // The fields are registered as private although C++ code reads them through public getters.
    OSTRAC_FIELDS(m_Title, m_Image, m_AchievedDescription, m_UnachievedDescription, m_Hidden, m_Points).Private();
    // Same naming pattern as the id of Achievement.
    klass.Field("<id>k__BackingField", &Impl::AchievementDescription::id).Private();
    OSTRAC_METHOD(ToString);
}
