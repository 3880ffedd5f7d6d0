// UserProfile and LocalUser: construction, text and registration.
#include "Managed/Engine/SocialPlatforms/UserProfile.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/SocialPlatforms/Social.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::SocialPlatforms::Impl
{
// Builds profiles and the local user, renders a profile as text and hands sign-in to the active
// platform. Name and ID start as placeholder strings, so neither is null in a fresh object; the
// longer Create begins from that default and overwrites it. LocalUser adds friends and sign-in
// flags, which change through its setters.
UserProfile::UserProfile() : m_UserName(ostrac::String::Create("Uninitialized")), m_ID(ostrac::String::Create("0")) {}

ostrac::Ref<UserProfile> UserProfile::Create() { return ostrac::New<UserProfile>(); }

ostrac::Ref<UserProfile> UserProfile::Create(const ostrac::Ref<ostrac::String>& name,
                                             const ostrac::Ref<ostrac::String>& id, bool isFriend, UserState state,
                                             const ostrac::Ref<Texture2D>& image)
{
    // The placeholders are made first and then replaced, so a null name or id passed in ends up
    // stored as null.
    ostrac::Ref<UserProfile> profile = Create();
    profile->m_UserName = name;
    profile->m_ID = id;
    profile->m_IsFriend = isFriend;
    profile->m_State = state;
    profile->m_Image = image;
    return profile;
}

ostrac::Ref<ostrac::String> UserProfile::ToString() const
{
    // The state goes in by name; a value outside the enumeration leaves the last part empty.
    return MoxelString::Format("{0} - {1} - {2} - {3}", m_ID, m_UserName, m_IsFriend,
                               ostrac::String::Create(EnumName(m_State)));
}

// An empty array rather than null, so friends() can be walked before SetFriends is called.
LocalUser::LocalUser() : m_Friends(ostrac::Array<ostrac::Ref<UserProfile>>::Create(0)) {}

ostrac::Ref<LocalUser> LocalUser::Create() { return ostrac::New<LocalUser>(); }

void LocalUser::Authenticate(const ostrac::Ref<AuthenticateCallback>& callback)
{
    // Nothing is recorded here: m_Authenticated stays as it was until SetAuthenticated is called.
    ActivePlatform::Instance()->Authenticate(this, callback);
}
}  // namespace MoxelEngine::SocialPlatforms::Impl

namespace Impl = MoxelEngine::SocialPlatforms::Impl;

OSTRAC_CLASS_IN(::MoxelEngine::kSocialImplScope, Impl::UserProfile, ostrac::Object)
{
    OSTRAC_FIELDS(m_UserName, m_ID, m_IsFriend, m_State, m_Image).Private();
    OSTRAC_METHOD(ToString);
}
OSTRAC_CLASS_IN(::MoxelEngine::kSocialImplScope, Impl::LocalUser, Impl::UserProfile)
{
    OSTRAC_FIELDS(m_Friends, m_Authenticated, m_Underage).Private();
}
