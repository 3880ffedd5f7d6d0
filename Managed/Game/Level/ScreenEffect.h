// ScreenEffect: a skill's full-screen flash, a screen texture that grows
// about the screen centre and fades out within its one second, hidden
// while play is paused or the curtains close.
#pragma once

#include "Managed/Engine/GUITexture.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Game/Level/GuiGameControl.h"

namespace bookstore
{
class ScreenEffect : public MonoBehaviour
{
public:
    void Awake();
    void Start();
    void Update();

    Ref<GUITexture> whiteScreen;
    Ref<GUITexture> gui;
    Ref<GuiGameControl> guiGameControl;
    Vector2 originSize{0, 0};
    float startTime = 0.0f;
};
}  // namespace bookstore
