// The boot scene's login again, against the local social services: only a
// player who connected the social network in an earlier run logs in; one
// the network still knows is not asked to connect again and is reported
// logged in during the boot scene's start, while a logged-out one connects
// once and keeps the mark whatever the network answers.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Screens/FirstScene.h"
#include "Managed/Game/Social/SocialManager.h"
#include "Tests/Managed/Game/Social/OnBuiltData/SocialScreenFixture.h"

namespace
{
using bookstore::SocialManager;
using MoxelEngine::GameObject;
using MoxelEngine::PlayerPrefs;
using ostrac::Ref;
using ostrac::String;
using socialtest::LoginAnswer;
using socialtest::ScriptedNetwork;

class BootLogin : public socialtest::SocialWorld
{
};

SOCIAL_STORES(BootLogin);

SOCIAL_SCENARIO(BootLogin, OnlyAConnectedPlayerLogsInAgainAndAKnownUserIsNotConnectedAnew)
{
    const Ref<String> connectedKey = String::Create("FacebookConnected");
    const struct
    {
        const char* name;
        bool connected;
        bool loggedIn;
        LoginAnswer answer;
        int connects;
        // The login's success fills the player's name before the callback.
        const char* playerName;
    } cases[] = {
        {"never connected", false, false, LoginAnswer::Accept, 0, ""},
        {"connected and still logged in", true, true, LoginAnswer::Refuse, 0, "Ann Reader"},
        {"connected, logged out, accepted", true, false, LoginAnswer::Accept, 1, "Ann Reader"},
        {"connected, logged out, refused", true, false, LoginAnswer::Refuse, 1, ""},
    };
    for (const auto& c : cases)
    {
        ScriptedNetwork::s_Logins = 0;
        ScriptedNetwork::s_Answer = c.answer;
        SetLoggedIn(c.loggedIn);
        SocialManager::meName = String::Create("");
        if (c.connected)
            PlayerPrefs::SetInt(connectedKey, 1);
        else
            PlayerPrefs::DeleteKey(connectedKey);

        const Ref<GameObject> boot = Create("Boot");
        const Ref<MoxelEngine::Camera> camera = boot->AddComponent<MoxelEngine::Camera>();
        camera->set_orthographic(true);
        boot->AddComponent<bookstore::FirstScene>()->cam = camera;
        // The frame that runs the boot scene's Start, and nothing after it.
        RunFrame();
        EXPECT_EQ(c.connects, ScriptedNetwork::s_Logins) << c.name;
        EXPECT_EQ(c.playerName, ostrac::Utf8(SocialManager::meName)) << c.name;
        EXPECT_EQ(c.connected, PlayerPrefs::HasKey(connectedKey)) << c.name;
        EXPECT_EQ(0u, m_Log.Count("SocialHelper.Login")) << c.name;
        MoxelEngine::Object::DestroyImmediate(boot);
    }
}
}  // namespace
