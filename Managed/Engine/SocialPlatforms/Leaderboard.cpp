// Leaderboard: defaults, text and registration.
#include "Managed/Engine/SocialPlatforms/Leaderboard.h"

#include <string>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::SocialPlatforms::Impl
{
namespace
{
// Gives a leaderboard query its starting state, prints query and answer as one line of text, and
// registers the class. The constant here fills the id, the title and the placeholder local score
// until real values are set.
constexpr char kInvalid[] = "Invalid";
}

// Both arrays start empty, not null, so ToString can take their lengths before any load. The
// placeholder score comes from the two-argument Score::Create and so carries the time this board
// was made.
Leaderboard::Leaderboard()
    : id(ostrac::String::Create(kInvalid)), m_LocalUserScore(Score::Create(ostrac::String::Create(kInvalid), 0)),
      m_Scores(ostrac::Array<ostrac::Ref<Score>>::Create(0)), m_Title(ostrac::String::Create(kInvalid)),
      m_UserIDs(ostrac::Array<ostrac::Ref<ostrac::String>>::Create(0))
{
}

ostrac::Ref<Leaderboard> Leaderboard::Create() { return ostrac::New<Leaderboard>(); }

// The second number of the range is a count, not the last rank: from 5 with count 10 prints [5,10]
// yet covers ranks 5 to 14.
ostrac::Ref<ostrac::String> Leaderboard::ToString() const
{
    // An unsigned number prints through its decimal text.
    return MoxelString::Format("ID: '{0}' Title: '{1}' Loading: '{2}' Range: [{3},{4}] MaxRange: '{5}' Scores: '{6}' "
                               "UserScope: '{7}' TimeScope: '{8}' UserFilter: '{9}",
                               id, m_Title, m_Loading, range.from, range.count,
                               ostrac::String::Create(std::to_string(m_MaxRange).c_str()), m_Scores.Length(),
                               ostrac::String::Create(EnumName(userScope)), ostrac::String::Create(EnumName(timeScope)),
                               m_UserIDs.Length());
}
}  // namespace MoxelEngine::SocialPlatforms::Impl

namespace Impl = MoxelEngine::SocialPlatforms::Impl;

OSTRAC_CLASS_IN(::MoxelEngine::kSocialImplScope, Impl::Leaderboard, ostrac::Object)
{
    OSTRAC_FIELDS(m_Loading, m_LocalUserScore, m_MaxRange, m_Scores, m_Title, m_UserIDs).Private();
    // Registered under the backing field name of a C# auto-property, so lookups by name need this
    // exact string, not the C++ member's name.
    klass.Field("<id>k__BackingField", &Impl::Leaderboard::id).Private();
    klass.Field("<userScope>k__BackingField", &Impl::Leaderboard::userScope).Private();
    klass.Field("<range>k__BackingField", &Impl::Leaderboard::range).Private();
    klass.Field("<timeScope>k__BackingField", &Impl::Leaderboard::timeScope).Private();
    OSTRAC_METHOD(ToString);
}
