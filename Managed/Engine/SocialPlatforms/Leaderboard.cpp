// Leaderboard: defaults, text and registration.
#include "Managed/Engine/SocialPlatforms/Leaderboard.h"

#include <string>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/SocialPlatforms/Achievement.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::SocialPlatforms::Impl
{
namespace
{
constexpr char kInvalid[] = "Invalid";
}

Leaderboard::Leaderboard()
    : id(ostrac::String::Create(kInvalid)), m_LocalUserScore(Score::Create(ostrac::String::Create(kInvalid), 0)),
      m_Scores(ostrac::Array<ostrac::Ref<Score>>::Create(0)), m_Title(ostrac::String::Create(kInvalid)),
      m_UserIDs(ostrac::Array<ostrac::Ref<ostrac::String>>::Create(0))
{
}

ostrac::Ref<Leaderboard> Leaderboard::Create() { return ostrac::New<Leaderboard>(); }

ostrac::Ref<ostrac::String> Leaderboard::ToString() const
{
    const std::string text =
        "ID: '" + Utf8(id.Get()) + "' Title: '" + Utf8(m_Title.Get()) + "' Loading: '" + BoolText(m_Loading) +
        "' Range: [" + std::to_string(range.from) + "," + std::to_string(range.count) + "] MaxRange: '" +
        std::to_string(m_MaxRange) + "' Scores: '" + std::to_string(m_Scores.Length()) + "' UserScope: '" +
        EnumName(userScope) + "' TimeScope: '" + EnumName(timeScope) + "' UserFilter: '" +
        std::to_string(m_UserIDs.Length());
    return ostrac::String::Create(text.c_str());
}
}  // namespace MoxelEngine::SocialPlatforms::Impl

namespace Impl = MoxelEngine::SocialPlatforms::Impl;

OSTRAC_CLASS(Impl::Leaderboard, ostrac::Object, ::MoxelEngine::kEngineAssemblyFileName, Impl::kImplNamespace,
             "Leaderboard")
{
    OSTRAC_FIELD(m_Loading).Private();
    OSTRAC_FIELD(m_LocalUserScore).Private();
    OSTRAC_FIELD(m_MaxRange).Private();
    OSTRAC_FIELD(m_Scores).Private();
    OSTRAC_FIELD(m_Title).Private();
    OSTRAC_FIELD(m_UserIDs).Private();
    klass.Field("<id>k__BackingField", &Impl::Leaderboard::id).Private();
    klass.Field("<userScope>k__BackingField", &Impl::Leaderboard::userScope).Private();
    klass.Field("<range>k__BackingField", &Impl::Leaderboard::range).Private();
    klass.Field("<timeScope>k__BackingField", &Impl::Leaderboard::timeScope).Private();
    OSTRAC_METHOD(ToString);
}
