// MoxelEngine.UserAuthorizationDialog: the behaviour that asks the user to
// authorise web-camera and microphone use on platforms that need it. This
// platform asks through the system, so it shows nothing.
#pragma once

#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Texture.h"

namespace MoxelEngine
{
class UserAuthorizationDialog : public MonoBehaviour
{
public:
    void Start() {}
    void OnGUI() {}
    void DoUserAuthorizationDialog(int32_t) {}

    Rect windowRect{};
    ostrac::Ref<Texture> warningIcon;
};
}  // namespace MoxelEngine
