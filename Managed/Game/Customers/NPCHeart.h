// NPCHeart: the mood heart over a customer, one picture per heart level,
// pulsing while the mood is about to drop a level. Every frame it places
// its screen texture over the customer's head, from the main camera's
// screen point, and shows it only while play runs and no curtain closes.
#pragma once

#include "Managed/Engine/GUITexture.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Game/Level/GuiGameControl.h"

namespace bookstore
{
class NPCHeart : public MonoBehaviour
{
public:
    static constexpr int32_t kPictures = 6;

    // The screen height over the height the overlays' insets were authored for.
    static float ScreenRatio();

    void Start();
    void LateUpdate();
    // Whether the overlays over the customers show this frame: play runs
    // and the HUD is not closing the curtains.
    static bool OverlaysShown(const Ref<GuiGameControl>& hud);

    // Ends the pulse and shows the picture of that heart level (0-5).
    void ChangeHeart(int32_t level);
    // Starts the pulse unless it runs already.
    void WarnHeart();
    // Back to the authored inset; the last pulse growth stays in pAdd.
    void StopWarnHeart();
    void HideHeart() { hideHeart = true; }
    void ShowHeart() { hideHeart = false; }

    Ref<Transform> npc;
    ostrac::Array<Ref<Texture>> tex = ostrac::Array<Ref<Texture>>::Create(kPictures);
    Ref<GUITexture> heart;
    Ref<Camera> cam;
    Ref<Transform> heartTrans;
    Vector2 originCenter{0, 0};
    Vector2 originSize{0, 0};
    bool pingpong = false;
    float ratio = 1.0f;
    Ref<GuiGameControl> guiGameControl;
    float startTime = 0.0f;
    bool hideHeart = false;
    float pAdd = 0.0f;
};
}  // namespace bookstore
