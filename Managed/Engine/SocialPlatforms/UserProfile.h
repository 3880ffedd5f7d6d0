// MoxelEngine.SocialPlatforms.Impl.UserProfile and LocalUser: a player of
// the social platform as the platform hands it to scripts, and the player
// on this device with friends and sign-in state.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/SocialPlatforms/SocialEnums.h"
#include "Managed/Engine/Texture.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::SocialPlatforms::Impl
{
class UserProfile : public ostrac::Object
{
public:
    // "Uninitialized", id "0", no friend, Offline. The 32 x 32 default image
    // is left null until textures can be made from script code.
    UserProfile();
    static ostrac::Ref<UserProfile> Create();
    static ostrac::Ref<UserProfile> Create(const ostrac::Ref<ostrac::String>& name, const ostrac::Ref<ostrac::String>& id,
                                           bool isFriend, UserState state, const ostrac::Ref<Texture2D>& image);

    ostrac::Ref<ostrac::String> userName() const { return m_UserName; }
    ostrac::Ref<ostrac::String> id() const { return m_ID; }
    bool isFriend() const { return m_IsFriend; }
    UserState state() const { return m_State; }
    ostrac::Ref<Texture2D> image() const { return m_Image; }
    void SetUserName(const ostrac::Ref<ostrac::String>& name) { m_UserName = name; }
    void SetUserID(const ostrac::Ref<ostrac::String>& id) { m_ID = id; }
    void SetImage(const ostrac::Ref<Texture2D>& image) { m_Image = image; }

    // id " - " userName " - " isFriend " - " state.
    ostrac::Ref<ostrac::String> ToString() const;

private:
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::Ref<ostrac::String> m_UserName;
    ostrac::Ref<ostrac::String> m_ID;
    bool m_IsFriend = false;
    UserState m_State = UserState::Offline;
    ostrac::Ref<Texture2D> m_Image;
};

class LocalUser : public UserProfile
{
public:
    using AuthenticateCallback = Events::MoxelAction<bool>;

    LocalUser();
    static ostrac::Ref<LocalUser> Create();

    // Asks the active platform to sign this user in; the callback hears
    // whether it did.
    void Authenticate(const ostrac::Ref<AuthenticateCallback>& callback);
    void SetFriends(const ostrac::Array<ostrac::Ref<UserProfile>>& friends) { m_Friends = friends; }
    void SetAuthenticated(bool value) { m_Authenticated = value; }
    void SetUnderage(bool value) { m_Underage = value; }
    ostrac::Array<ostrac::Ref<UserProfile>> friends() const { return m_Friends; }
    bool authenticated() const { return m_Authenticated; }
    bool underage() const { return m_Underage; }

private:
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::Array<ostrac::Ref<UserProfile>> m_Friends;
    bool m_Authenticated = false;
    bool m_Underage = false;
};
}  // namespace MoxelEngine::SocialPlatforms::Impl
