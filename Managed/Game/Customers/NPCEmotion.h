// NPCEmotion: the speech balloon over a customer with an emoticon, shown
// for a few seconds on a mood change, a complaint or an apology, and held
// for a waiting disturbance or delivery. The balloon and the emoticon are
// detached from the customer at start, so they go with DisableEmotion, not
// with the customer; every frame they are placed over its head.
#pragma once

#include <cstdint>

#include "Managed/Engine/GUITexture.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Game/Level/GuiGameControl.h"

namespace bookstore
{
class NPCEmotion : public MonoBehaviour
{
public:
    static constexpr int32_t kPictures = 5;

    void Start();
    // Places the balloon and the bobbing emoticon over the customer's head
    // and shows them while the bubble is not hidden and play runs.
    void LateUpdate();

    // The emoticon of that heart level for three seconds, unless the
    // complaint stays; a waiting delivery man's icon comes back after it.
    ostrac::Enumerator ShowEmoticon(int32_t level);
    // "TooLongQueue" (the complaint, kept until the customer is gone) or
    // "SoSorry" for three seconds; another id shows the picture it has.
    ostrac::Enumerator ShowEmoticon(Ref<String> id);
    void ShowDisturbEmotion();
    void HideDisturbEmotion() { hideEmo = true; }
    // Destroys the detached balloon and emoticon objects.
    void DisableEmotion();

    Ref<Transform> npc;
    ostrac::Array<Ref<Texture>> tex = ostrac::Array<Ref<Texture>>::Create(kPictures);
    Ref<Texture> disturbEmo;
    Ref<Texture> sorryEmo;
    Ref<Texture> badMood;
    Ref<GUITexture> balloon;
    Ref<GUITexture> emo;
    Ref<Camera> cam;
    Ref<Transform> balloonTrans;
    Ref<Transform> emoTrans;
    Vector2 originCenter{0, 0};
    Vector2 originBalloon{0, 0};
    float ratio = 1.0f;
    Ref<GuiGameControl> guiGameControl;
    bool hideEmo = true;
    bool dontChangeEmo = false;

private:
    void SetShown(bool shown);
    void SetPicture(const Ref<Texture>& picture);
    // Shows the bubble for the emoticon's time, then hides it.
    ostrac::Enumerator ShowForAWhile();
};
}  // namespace bookstore
