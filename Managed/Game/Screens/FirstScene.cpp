/*
 * Clears two stored keys, fits the camera and initialises the framework before a login is tried.
 * The login is attempted only when the FacebookConnected key exists, whatever its value, and its
 * result is ignored. Start does not change the scene; that waits for GoToMenu.
 */
#include "Managed/Game/Screens/FirstScene.h"

#include "Managed/Engine/Application.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Framework/TF.h"
#include "Managed/Game/Social/SocialHelper.h"

namespace bookstore
{
void FirstScene::Start()
{
    if (PlayerPrefs::HasKey(String::Create("Special")))
        PlayerPrefs::DeleteKey(String::Create("Special"));
    PlayerPrefs::DeleteKey(String::Create("Page"));
    // The orthographic size is half the view's height, so dividing by the aspect keeps the half
    // width at kHalfWidth: an aspect of 0.5 gives a size of twice kHalfWidth.
    if (Object::Exists(cam.Get()))
        cam->set_orthographicSize(kHalfWidth / cam->aspect());
    else
        Debug::LogError("FirstScene: no camera is set in 'cam'; the boot view keeps its size.");
    Tollfen::TF::Init();
    if (PlayerPrefs::HasKey(String::Create("FacebookConnected")))
        SocialHelper::Login(loginCallbackDel::Create(this, &FirstScene::LoginCallback).Get());
}

void FirstScene::GoToMenu() { Application::LoadLevel(String::Create("1_Title")); }

void FirstScene::LoginCallback(bool) {}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::FirstScene, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(cam);
    OSTRAC_METHOD(GoToMenu);
    OSTRAC_METHOD(LoginCallback);
}
