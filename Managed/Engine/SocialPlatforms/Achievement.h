// MoxelEngine.SocialPlatforms.Impl.Achievement and AchievementDescription:
// a player's progress on an achievement, and the achievement as the game
// declared it at the platform.
#pragma once

#include <cstdint>

#include "Managed/Engine/SocialPlatforms/UserProfile.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"

namespace MoxelEngine::SocialPlatforms::Impl
{
// Holds two plain records, one for a player's progress on an achievement and one for its texts,
// picture and points. Neither refers to the other; both carry an id of their own. Values without a
// public member or setter are fixed by Create and read through getters.
class Achievement : public ostrac::Object
{
public:
    // Id "unknown", nothing completed.
    Achievement();
    // Stores the values as given: the percentage is not clamped, and it is not compared with the
    // completed flag.
    static ostrac::Ref<Achievement> Create(const ostrac::Ref<ostrac::String>& id, double percentCompleted,
                                           bool completed, bool hidden, ostrac::DateTime lastReportedDate);
    // Not completed, not hidden, reported at DateTime.MinValue.
    static ostrac::Ref<Achievement> Create(const ostrac::Ref<ostrac::String>& id, double percentCompleted);

    // Returns the stored flag, so it can be false at 100 percent.
    bool completed() const { return m_Completed; }
    bool hidden() const { return m_Hidden; }
    ostrac::DateTime lastReportedDate() const { return m_LastReportedDate; }

    // id " - " percentCompleted " - " completed " - " hidden " - " lastReportedDate.
    ostrac::Ref<ostrac::String> ToString() const;

    ostrac::Ref<ostrac::String> id;
    // Freely writable; changing it leaves completed() and lastReportedDate() as they were.
    double percentCompleted = 0.0;

private:
    // Lets the registration code name the private members below.
    OSTRAC_REGISTRATION_ACCESS;
    bool m_Completed = false;
    bool m_Hidden = false;
    ostrac::DateTime m_LastReportedDate;
};

// Apart from the public id, the image is the one value that can change after Create.
class AchievementDescription : public ostrac::Object
{
public:
    // Mind the order of the last two arguments: the hidden flag, then the points.
    static ostrac::Ref<AchievementDescription> Create(const ostrac::Ref<ostrac::String>& id,
                                                      const ostrac::Ref<ostrac::String>& title,
                                                      const ostrac::Ref<Texture2D>& image,
                                                      const ostrac::Ref<ostrac::String>& achievedDescription,
                                                      const ostrac::Ref<ostrac::String>& unachievedDescription,
                                                      bool hidden, int32_t points);

    ostrac::Ref<ostrac::String> title() const { return m_Title; }
    ostrac::Ref<Texture2D> image() const { return m_Image; }
    ostrac::Ref<ostrac::String> achievedDescription() const { return m_AchievedDescription; }
    ostrac::Ref<ostrac::String> unachievedDescription() const { return m_UnachievedDescription; }
    bool hidden() const { return m_Hidden; }
    int32_t points() const { return m_Points; }
    // Lets a picture arrive after the texts, as GameCenterPlatform::SetAchievementDescriptionImage
    // does. Null is accepted and leaves the description without an image.
    void SetImage(const ostrac::Ref<Texture2D>& image) { m_Image = image; }

    // id " - " title " - " achievedDescription " - " unachievedDescription " - " points " - " hidden.
    ostrac::Ref<ostrac::String> ToString() const;

    ostrac::Ref<ostrac::String> id;

private:
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::Ref<ostrac::String> m_Title;
    // Can be null, both from Create and after SetImage.
    ostrac::Ref<Texture2D> m_Image;
    ostrac::Ref<ostrac::String> m_AchievedDescription;
    ostrac::Ref<ostrac::String> m_UnachievedDescription;
    bool m_Hidden = false;
    int32_t m_Points = 0;
};
}  // namespace MoxelEngine::SocialPlatforms::Impl
