// FirstScene: the boot scene's behaviour. At its start it clears the
// navigation preferences the last run left, fits its camera to a fixed
// half-width, starts the service framework and, when the player connected
// the social network in an earlier run, logs in again; the scene's logo
// clip then calls GoToMenu, which leads on to the title.
#pragma once

#include "Managed/Engine/Camera.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class FirstScene : public MonoBehaviour
{
public:
    // The half-width in world units the boot camera shows on any screen.
    static constexpr float kHalfWidth = 1.777778f;

    void Start();
    void GoToMenu();

    Ref<Camera> cam;

private:
    OSTRAC_REGISTRATION_ACCESS;
    // The boot scene has nothing to do with the login's outcome.
    void LoginCallback(bool succeeded);
};
}  // namespace bookstore
