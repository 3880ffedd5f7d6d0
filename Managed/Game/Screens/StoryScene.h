// StoryScene: one chapter of the story between chapters of play. Its
// pictures show one after another on the full-screen picture's material,
// each followed by the lines of dialog the player taps through, with fades
// between them; at the end, or on skip, the loading picture shows and the
// scene leaves for the level-select menu, or for the title when the story
// was opened from there ("Special").
#pragma once

#include "Managed/Engine/Material.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Toolkit/Controls/TweenAlpha.h"
#include "Managed/Toolkit/Widgets/UILabel.h"

namespace bookstore
{
class StoryScene : public MonoBehaviour
{
public:
    // The overlay's alpha changes this much a second while it fades.
    static constexpr float kFadePerSecond = 3.0f;

    void Start();
    void Update();

    ostrac::Enumerator FadeIn();
    ostrac::Enumerator FadeOut();
    ostrac::Enumerator CountingLastDialogTime(float seconds);
    ostrac::Enumerator SetStoryIndex();
    void SetStoryActive();
    // A release of the primary pointer while the dialog shows moves to the
    // next line.
    void PressNext();
    ostrac::Enumerator PressSkip();

    Ref<String> gameLevel;
    Ref<GameObject> dialogPanel;
    Ref<toolkit::UILabel> dialogLabel;
    Ref<Material> storyMat;
    Ref<List<Texture*>> storyList = List<Texture*>::Create();
    Ref<List<float>> storyTimeLastDialog = List<float>::Create();
    Ref<Material> fadescreen;
    Ref<toolkit::TweenAlpha> fader;
    Ref<GameObject> loadingImg;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The key of a line (0: the picture's line count) of the current picture.
    Ref<String> LineKey(int32_t line) const;
    // The picture's line count; a text that is no decimal integer counts as
    // no lines, with a warning naming its key.
    int32_t LineCount() const;
    float OverlayAlpha() const;
    void SetOverlayAlpha(float alpha);
    // The shared end of the story and of a skip.
    ostrac::Enumerator Leave();

    Ref<DataManager> dataManager;
    Ref<String> dialogID;
    int32_t countingStory = 0;
    int32_t countingDialog = 0;
    int32_t dialogCount = 0;
    bool changeNext = false;
    bool fadeIn = false;
    bool fadeOut = false;
};
}  // namespace bookstore
