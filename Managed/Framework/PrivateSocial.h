// Tollfen.PrivateSocial: the device-only identity of a player without a
// social login: a random id kept in the preferences under "GUID", and the
// web server's default picture for everyone.
#pragma once

#include "Managed/Framework/Social.h"

namespace Tollfen
{
class PrivateSocial : public ISocialInterface
{
public:
    static constexpr char kIdentityKey[] = "GUID";
    static constexpr char kDefaultPicturePath[] = "/tollfen/images/no-pic.png";

    ostrac::Ref<ostrac::String> UserId() override;
    void Init() override;
    void Login(SocialSuccessCallback* callback) override;
    // The default picture, whatever the user id; nothing is downloaded
    // while no web server is set.
    void LoadProfilePicture(const ostrac::Ref<ostrac::String>& userId, SocialPictureCallback* callback) override;

    // The id kept under "GUID", made and kept there on first use.
    void SetUserId();

    // The application's web server ("http://host:port"), where the default
    // picture is; empty (the start value): none.
    static void SetWebServer(const ostrac::Ref<ostrac::String>& address);
    static ostrac::Ref<ostrac::String> WebServer();

private:
    OSTRAC_REGISTRATION_ACCESS;

    static ostrac::Ref<ostrac::String> s_WebServer;
};
}  // namespace Tollfen
