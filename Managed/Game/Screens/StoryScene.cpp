/*
 * Runs the story as a chain of coroutines with Update between them. CountingLastDialogTime fades
 * over to the next picture and starts SetStoryIndex, which counts the picture, reads its number of
 * lines and opens the dialog panel. Update then keeps the current line on the label, and once the
 * taps counted by PressNext have used up the lines it closes the panel and starts the chain again.
 * With no picture left, SetStoryIndex goes on to Leave, as PressSkip does. FadeIn and FadeOut only
 * set flags; Update moves the overlay's alpha.
 */
#include "Managed/Game/Screens/StoryScene.h"

#include <charconv>
#include <string>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/ScreenTransitions.h"

namespace bookstore
{
namespace
{
constexpr float kFadeSeconds = 1.0f;
constexpr float kDialogDelaySeconds = 0.5f;
constexpr float kBetweenPicturesSeconds = 1.0f;

// A whole decimal integer, nothing before or after it.
bool ReadDecimal(const std::string& text, int32_t& value)
{
    // from_chars takes no leading blank or plus sign and stops at the first character that is no
    // digit, so "12" passes while " 12", "12a" and an empty text fail. A number too large for 32
    // bits fails through error.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}
}  // namespace

void StoryScene::Start()
{
    const Ref<GameObject> listener = GameObject::Find(Str("DatabaseListener"));
    dataManager = Object::Exists(listener.Get()) ? listener->GetComponent<DataManager>() : nullptr;
    if (!Object::Exists(dataManager.Get()))
    {
        Debug::LogError("StoryScene: there is no 'DatabaseListener' with its DataManager; the story does not run.");
        return;
    }
    countingStory = 0;
    countingDialog = 0;
    dialogID = Str("story" + std::to_string(PlayerPrefs::GetInt(Str("StoryID"), 0)) + "-");
    SetOverlayAlpha(1.0f);
    StartCoroutine(FadeIn());
    StartCoroutine(CountingLastDialogTime(0.0f));
}

void StoryScene::Update()
{
    // At 3 per second a full fade takes about a third of a second, well within the kFadeSeconds
    // for which the coroutines hold the flags.
    if (fadeIn && OverlayAlpha() > 0.0f)
        SetOverlayAlpha(OverlayAlpha() - kFadePerSecond * Time::deltaTime());
    if (fadeOut && OverlayAlpha() < 1.0f)
        SetOverlayAlpha(OverlayAlpha() + kFadePerSecond * Time::deltaTime());
    if (!Object::Exists(dialogPanel.Get()) || !dialogPanel->activeSelf())
        return;
    if (countingDialog < dialogCount)
    {
        if (Object::Exists(dialogLabel.Get()))
            dialogLabel->set_text(TextManager::GetText(LineKey(countingDialog + 1)));
        return;
    }
    ActivateRecursively(dialogPanel, false);
    // changeNext lets one change run at a time; CountingLastDialogTime clears it when the next
    // picture is under way. A picture with no lines comes here too, as soon as Update finds its
    // panel open.
    if (!changeNext)
    {
        changeNext = true;
        StartCoroutine(CountingLastDialogTime(kBetweenPicturesSeconds));
    }
}

ostrac::Enumerator StoryScene::FadeIn()
{
    fadeIn = true;
    fadeOut = false;
    co_yield WaitForSeconds::Create(kFadeSeconds);
    fadeIn = false;
}

ostrac::Enumerator StoryScene::FadeOut()
{
    fadeIn = false;
    fadeOut = true;
    co_yield WaitForSeconds::Create(kFadeSeconds);
    fadeOut = false;
}

ostrac::Enumerator StoryScene::CountingLastDialogTime(float seconds)
{
    if (!fadeOut)
        StartCoroutine(FadeOut());
    co_yield WaitForSeconds::Create(seconds);
    // FadeIn and FadeOut each clear the other's flag, so starting FadeIn here turns the overlay
    // around even while FadeOut is still waiting.
    if (!fadeIn)
        StartCoroutine(FadeIn());
    StartCoroutine(SetStoryIndex());
    changeNext = false;
}

ostrac::Enumerator StoryScene::SetStoryIndex()
{
    // shown is the new picture's zero-based index, countingStory its one-based number. After the
    // last of 5 pictures shown is 5, the test below fails and countingStory stays at 6, which also
    // makes PressSkip do nothing.
    const int32_t shown = countingStory;
    countingStory = shown + 1;
    countingDialog = 0;
    if (storyList && shown < storyList->Count())
    {
        // The count has to be read before the panel opens, since Update compares against it as
        // soon as the panel is active.
        dialogCount = LineCount();
        SetStoryActive();
        co_yield WaitForSeconds::Create(kDialogDelaySeconds);
        ActivateRecursively(dialogPanel, true);
        co_return;
    }
    if (!fadeOut)
    {
        fadeOut = true;
        if (Object::Exists(fader.Get()))
            fader->set_enabled(true);
    }
    co_yield StartCoroutine(Leave());
}

void StoryScene::SetStoryActive()
{
    if (Object::Exists(storyMat.Get()) && storyList && countingStory >= 1 && countingStory <= storyList->Count())
        storyMat->set_mainTexture((*storyList)[countingStory - 1].Get());
}

void StoryScene::PressNext()
{
    if (Object::Exists(dialogPanel.Get()) && dialogPanel->activeSelf() && Input::GetMouseButtonUp(0))
        ++countingDialog;
}

ostrac::Enumerator StoryScene::PressSkip()
{
    const int32_t pictures = storyList ? storyList->Count() : 0;
    // Past the last picture the story is already leaving, and a set fadeOut means that a fade or
    // an earlier skip is under way.
    if (countingStory > pictures || fadeOut)
        co_return;
    fadeOut = true;
    if (Object::Exists(fader.Get()))
        fader->set_enabled(true);
    co_yield StartCoroutine(Leave());
}

ostrac::Enumerator StoryScene::Leave()
{
    co_yield WaitForSeconds::Create(kFadeSeconds);
    ActivateRecursively(loadingImg, true);
    co_yield WaitForSeconds::Create(kLoadingSeconds);
    // The title sets this key when it opens the story. Deleting it here sends the next story to
    // the menu, unless the title sets it again.
    if (PlayerPrefs::HasKey(Str("Special")))
    {
        PlayerPrefs::DeleteKey(Str("Special"));
        Application::LoadLevel(Str("1_Title"));
    }
    else
        Application::LoadLevel(Str("NewMenu"));
}

Ref<String> StoryScene::LineKey(int32_t line) const
{
    return Str(ostrac::Utf8(dialogID) + std::to_string(countingStory) + "-" + std::to_string(line));
}

int32_t StoryScene::LineCount() const
{
    const Ref<String> key = LineKey(0);
    const std::string text = ostrac::Utf8(TextManager::GetText(key));
    int32_t count = 0;
    // The sign needs its own test, because ReadDecimal accepts "-3".
    if (ReadDecimal(text, count) && count >= 0)
        return count;
    Debug::LogWarning(("StoryScene: the line count '" + text + "' of '" + ostrac::Utf8(key) +
                       "' is no decimal integer; the picture shows no dialog.")
                          .c_str());
    return 0;
}

float StoryScene::OverlayAlpha() const { return Object::Exists(fadescreen.Get()) ? fadescreen->color().a : 0.0f; }

void StoryScene::SetOverlayAlpha(float alpha)
{
    if (!Object::Exists(fadescreen.Get()))
        return;
    Color color = fadescreen->color();
    color.a = alpha;
    fadescreen->set_color(color);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::StoryScene, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(gameLevel, dialogPanel, dialogLabel, storyMat, storyList, storyTimeLastDialog, fadescreen, fader,
                  loadingImg);
    OSTRAC_FIELDS(dataManager, dialogID, countingStory, countingDialog, dialogCount, changeNext, fadeIn, fadeOut)
        .Private();
    OSTRAC_METHOD(FadeIn);
    OSTRAC_METHOD(FadeOut);
    OSTRAC_METHOD(CountingLastDialogTime);
    OSTRAC_METHOD(SetStoryIndex);
    OSTRAC_METHOD(SetStoryActive);
    OSTRAC_METHOD(PressNext);
    OSTRAC_METHOD(PressSkip);
}
