/*
 * Drives the title screen. Start loads the saved data and applies its sound and language before it
 * fills the labels; ClickButton then compares the pressed object with the button fields and moves
 * panels, changes a setting or leaves for another scene. Two flags guard the input: ClickButton
 * ignores clicks while loading is set, and Update opens the exit question on Escape only while
 * canBack is set. SlideSound locks both, SetDeactivePanel releases loading after a panel has
 * moved, and LoadScene closes the curtains before it loads. Settings go to the first profile
 * entry, which FirstProfile looks up anew for each change.
 */
#include "Managed/Game/Screens/TitleManager.h"

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/Application.h"
#include "Managed/Engine/AudioListener.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Resources.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/LevelPlay/EventManager.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/NewsAnswer.h"
#include "Managed/Game/Screens/ScreenTransitions.h"
#include "Managed/Game/Screens/TextCaption.h"
#include "Managed/Game/Social/SocialManager.h"
#include "Managed/Game/SoundManager.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"
#include "Managed/Toolkit/Widgets/UISprite.h"

namespace bookstore
{
namespace
{
constexpr float kHiddenY = 10000.0f;
constexpr float kNoticeSeconds = 2.0f;
constexpr float kExitFadeSeconds = 1.0f;
constexpr float kZidiFadeSeconds = 0.1f;
constexpr float kSkyDegreesPerSecond = 2.0f;
constexpr float kLogoPulse = 0.05f;
constexpr float kLogoPulseTimeScale = 10.0f;
constexpr int32_t kOpeningStory = 1;
// The teaser video's page: a setting of the bundle, or its environment override.
constexpr char kTeaserKey[] = "TeaserURL";
constexpr char kTeaserVariable[] = "PELLMORA_TEASER_URL";

// The codes the profile and the text tables know, in the buttons' order.
constexpr const char* kLanguages[] = {"EN", "TH", "CN", "JP"};
constexpr const char* kSelectedLanguageSprites[] = {"eng01", "thai01", "china01", "japan01"};
constexpr const char* kUnselectedLanguageSprites[] = {"eng02", "thai02", "china02", "japan02"};
constexpr int32_t kLanguageCount = 4;
// A button's place in buttonLanguage indexes all three tables, so index 1 gives TH, thai01 and
// thai02. A new language needs an entry in each at the same place; the assertion checks the
// lengths, not the order.
static_assert(std::size(kLanguages) == kLanguageCount && std::size(kSelectedLanguageSprites) == kLanguageCount &&
              std::size(kUnselectedLanguageSprites) == kLanguageCount);

// The field is tested first, so an empty field never matches, not even a null button.
bool Is(const Ref<GameObject>& button, const Ref<GameObject>& field)
{
    return Object::Exists(field.Get()) && button.Get() == field.Get();
}

// A missing array or an index past its end gives null, which the helpers here pass over. The index
// must not be negative, as only the upper end is tested.
Ref<GameObject> At(const ostrac::Array<Ref<GameObject>>& objects, int32_t index)
{
    return objects && index < objects.Length() ? objects[index] : nullptr;
}

void Play(const Ref<GameObject>& panel, const char* clip)
{
    if (!Object::Exists(panel.Get()))
        return;
    if (const Ref<Animation> animation = panel->GetComponent<Animation>())
        animation->Play(Str(clip));
}

void ShowSprite(const Ref<GameObject>& button, const char* spriteName)
{
    if (!Object::Exists(button.Get()))
        return;
    if (const Ref<toolkit::UISprite> sprite = button->GetComponentInChildren<toolkit::UISprite>())
        sprite->set_spriteName(Str(spriteName));
}

void SetLabel(const Ref<toolkit::UILabel>& label, const char* key)
{
    if (Object::Exists(label.Get()))
        label->set_text(TextManager::GetText(Str(key)));
}

void Enable(const Ref<toolkit::TweenAlpha>& tween)
{
    if (Object::Exists(tween.Get()))
        tween->set_enabled(true);
}

void CurtainTo(const Ref<GameObject>& curtain, float duration, float x)
{
    // The target sets y and z to 0 as well, so a curtain placed at another height or depth would
    // drift there during the move.
    if (Object::Exists(curtain.Get()))
        toolkit::TweenPosition::Begin(curtain.Get(), duration, Vector3(x, 0.0f, 0.0f));
}

// A done tutorial becomes a replay; the social one only while the player
// keeps the social network connected, and is never shown again otherwise.
int32_t ReplayOf(int32_t flag) { return flag == Profile::kTutorialDone ? Profile::kTutorialReplay : flag; }
int32_t SocialReplayOf(int32_t flag)
{
    if (flag != Profile::kTutorialDone)
        return flag;
    return PlayerPrefs::HasKey(Str("FacebookConnected")) ? Profile::kTutorialReplay : Profile::kTutorialNeverShown;
}
}  // namespace

void TitleManager::Start()
{
    StartCoroutine(MoveCurtain(1));
    // The data must be loaded before SetDefualtSound and SetDefaultLanguage read the first profile
    // entry, and the texts initialised before SetLabelText asks for them.
    DataManager::LoadData();
    Enable(fader);
    StartCoroutine(ActivePeople());
    if (Object::Exists(zidi.Get()))
    {
        const Ref<Animation> animation = zidi->GetComponent<Animation>();
        // ZidiAnimation holds this clip for fixed times, so it loops to fill them however short it
        // is.
        if (const Ref<AnimationState> stand = animation ? animation->GetState(Str("stand2")) : nullptr)
            stand->set_wrapMode(WrapMode::Loop);
    }
    SetDefualtSound();
    SetDefaultLanguage();
    TextManager::Init();
    if (Object::Exists(buttonExit.Get()))
    {
        // The exit button is moved far off in y, not deactivated; Escape still opens the same
        // question.
        const Ref<Transform> exit = buttonExit->transform();
        const Vector3 at = exit->localPosition();
        exit->set_localPosition(Vector3(at.x, kHiddenY, at.z));
    }
    // SetDefualtSound leaves the volume alone, so it is set here from soundOn, which keeps its
    // former value when there is no profile.
    AudioListener::set_volume(SoundManager::soundOn ? 1.0f : 0.0f);
    SetLabelText();
    // Set before the first round starts, so that Update does not start a second one beside it.
    newLoop = true;
    StartCoroutine(ZidiAnimation());
    // The count rises at each start of this screen. The news needs a network and a count above
    // kLaunchesWithoutNews; a count equal to the limit still shows none.
    const int32_t launches = PlayerPrefs::GetInt(Str("LaunchCount"), 0) + 1;
    PlayerPrefs::SetInt(Str("LaunchCount"), launches);
    if (Application::internetReachability() != NetworkReachability::NotReachable && launches > kLaunchesWithoutNews)
        ShowCheer(Str("News"));
}

void TitleManager::Update()
{
    if (!newLoop)
    {
        newLoop = true;
        StartCoroutine(ZidiAnimation());
    }
    const auto playing = [this](int32_t index) {
        const Ref<GameObject> object = At(logo, index);
        const Ref<Animation> animation = Object::Exists(object.Get()) ? object->GetComponent<Animation>() : nullptr;
        return animation && animation->isPlaying();
    };
    // While either of the first two logo animations plays, the origin moves along with the time,
    // so the pulse starts from 0 once both have ended.
    if (playing(0) || playing(1))
        originTime = Time::time();
    else if (const Ref<GameObject> pulsing = At(logo, 2); Object::Exists(pulsing.Get()))
    {
        // The swing rises from 0 to 0.05 in half a second and falls back in the next. At 0.25
        // seconds after the origin it is 0.25 / 10 = 0.025, a scale of 1.025 on x and z; y is
        // kept.
        const float swing = Mathf::PingPong((Time::time() - originTime) / kLogoPulseTimeScale, kLogoPulse);
        const Ref<Transform> transform = pulsing->transform();
        transform->set_localScale(Vector3(1.0f + swing, transform->localScale().y, 1.0f + swing));
    }
    if (Input::GetKeyUp(KeyCode::Escape) && canBack)
        ActivateRecursively(askExitPanel, true);
}

void TitleManager::FixedUpdate()
{
    if (!Object::Exists(sky.Get()))
        return;
    // At 2 degrees a second a full turn about y takes 180 seconds.
    const Vector3 angles = sky->eulerAngles();
    sky->set_eulerAngles(Vector3(angles.x, angles.y + kSkyDegreesPerSecond * Time::deltaTime(), angles.z));
}

// This is a coroutine because the exit waits for its fade; longer work in the other branches runs
// in coroutines of its own. The tests are separate, not an else chain, so an object held by two
// fields would set off both actions.
ostrac::Enumerator TitleManager::ClickButton(Ref<GameObject> button)
{
    // Clicks that arrive while a panel moves or while Play is changing the scene are dropped, not
    // queued.
    if (loading)
        co_return;
    if (Is(button, buttonPlay))
    {
        loading = true;
        Play(titlePanel, "EaseDown");
        Play(exitPanel, "EaseUp4");
        if (CheckHasPassStory(kOpeningStory))
            StartCoroutine(LoadScene(Str("NewMenu")));
        else
        {
            // The story's entry is marked as passed before the story is shown, so the next Play
            // goes to the menu even when the story was left early.
            SetPassStory(kOpeningStory);
            PlayerPrefs::SetInt(Str("StoryID"), kOpeningStory);
            StartCoroutine(LoadScene(Str("Story")));
        }
    }
    // Both panels open in the same way, so they share one body. SlideSound sets loading, and the
    // SetDeactivePanel at the end is what releases it.
    for (const auto& [opener, panel] : {std::pair{buttonSetting, settingPanel}, std::pair{buttonSpecial, specialPanel}})
    {
        if (!Is(button, opener))
            continue;
        SlideSound();
        Play(titlePanel, "EaseDown");
        Play(exitPanel, "EaseUp4");
        ActivateRecursively(panel, true);
        Play(panel, "EaseDown2");
        Activate(blackTransparent, true);
        StartCoroutine(SetDeactivePanel());
    }
    for (const auto& [closer, panel] :
         {std::pair{buttonCloseSetting, settingPanel}, std::pair{buttonCloseSpecial, specialPanel}})
    {
        if (!Is(button, closer))
            continue;
        // Closing sets loading itself instead of calling SlideSound, so no slide clip sounds.
        // canBack returns at once, before the panels have finished moving.
        canBack = true;
        loading = true;
        Play(panel, "EaseUp2");
        ActivateRecursively(titlePanel, true);
        Play(titlePanel, "EaseUp");
        Play(exitPanel, "EaseDown4");
        Activate(blackTransparent, false);
        StartCoroutine(SetDeactivePanel());
    }
    if (Is(button, buttonCredit))
    {
        // The credits replace the settings panel, not the title, so the backdrop switched on with
        // the settings is left as it is.
        SlideSound();
        Play(settingPanel, "EaseDown");
        ActivateRecursively(creditPanel, true);
        Play(creditPanel, "EaseDown2");
        StartCoroutine(SetDeactivePanel());
    }
    if (Is(button, buttonCloseCredit))
    {
        canBack = true;
        loading = true;
        Play(creditPanel, "EaseUp2");
        ActivateRecursively(settingPanel, true);
        Play(settingPanel, "EaseUp");
        StartCoroutine(SetDeactivePanel());
    }
    if (Is(button, At(buttonSound, 0)))
        SetSound();
    for (int32_t language = 0; language < kLanguageCount; ++language)
    {
        if (Is(button, At(buttonLanguage, language)))
            SetLanguage(language);
    }
    if (Is(button, buttonResetTutorial))
    {
        if (Profile* profile = FirstProfile())
        {
            // Flags other than done pass through unchanged, so a second press changes nothing
            // more.
            profile->TutorialMenu = ReplayOf(profile->TutorialMenu);
            profile->TutorialShop = ReplayOf(profile->TutorialShop);
            profile->TutorialSocial = SocialReplayOf(profile->TutorialSocial);
        }
        DataManager::SaveData();
        StartCoroutine(ResetTutorial());
    }
    if (Is(button, buttonResetGame))
        ActivateRecursively(askResetPanel, true);
    // In both questions index 0 only closes the panel and index 1 confirms.
    if (Is(button, At(buttonAskReset, 0)))
        ActivateRecursively(askResetPanel, false);
    if (Is(button, At(buttonAskReset, 1)))
    {
        ActivateRecursively(askResetPanel, false);
        StartCoroutine(ResetGame());
    }
    if (Is(button, buttonExit))
        ActivateRecursively(askExitPanel, true);
    if (Is(button, At(buttonAskExit, 0)))
        ActivateRecursively(askExitPanel, false);
    if (Is(button, At(buttonAskExit, 1)))
    {
        ActivateRecursively(askExitPanel, false);
        Enable(fader2);
        SocialManager::Logout();
        // On the desktop an exit that left the program running would be a
        // dead end: the run ends once the fade is over.
        co_yield WaitForSeconds::Create(kExitFadeSeconds);
        Application::Quit();
        co_return;
    }
    if (Is(button, buttonStory))
    {
        // With this key set, StoryScene::Leave returns to the title instead of the menu and
        // deletes the key. The story's passed mark is not touched on this path.
        PlayerPrefs::SetInt(Str("Special"), 1);
        PlayerPrefs::SetInt(Str("StoryID"), kOpeningStory);
        StartCoroutine(LoadScene(Str("Story")));
    }
    if (Is(button, buttonTeaser))
    {
        const Ref<String> page = Application::GetConfiguredAddress(Str(kTeaserKey), Str(kTeaserVariable));
        if (IsWebAddress(page))
            Application::OpenURL(page);
        else
            Debug::LogWarning("TitleManager: this build names no teaser video's address; nothing is opened.");
    }
    if (Is(button, buttonMoreGame))
        EventManager::ShowMoreApps();
    co_yield nullptr;
}

// Creates a panel from the prefab and tells it its mode by message. The scene's root and the
// prefab are checked before anything is created, so only the check on the clone has an object to
// clean up.
void TitleManager::ShowCheer(const Ref<String>& mode)
{
    const Ref<GameObject> root = GameObject::Find(Str("UI Root (2D)"));
    if (!Object::Exists(root.Get()) || root->transform()->childCount() == 0)
    {
        Debug::LogError("TitleManager.ShowCheer: the scene has no 'UI Root (2D)' with a child to hold the panel.");
        return;
    }
    const Ref<GameObject> prefab = ostrac::CastTo<GameObject>(Resources::Load(Str("Cheer")));
    if (!Object::Exists(prefab.Get()))
    {
        Debug::LogError("TitleManager.ShowCheer: the resources hold no prefab 'Cheer'.");
        return;
    }
    const Ref<GameObject> cheer =
        ostrac::CastTo<GameObject>(Object::Instantiate(prefab, Vector3(0.0f, 0.0f, 0.0f), Quaternion::identity()));
    if (!Object::Exists(cheer.Get()) || cheer->transform()->childCount() == 0)
    {
        Debug::LogError("TitleManager.ShowCheer: the prefab 'Cheer' has no child to carry its panel.");
        if (Object::Exists(cheer.Get()))
            Object::Destroy(cheer);
        return;
    }
    // The scale is set after the parent, so that 1 counts relative to the new parent.
    cheer->transform()->set_parent(root->transform()->GetChild(0).Get());
    cheer->transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    cheer->set_name(Str("Cheer"));
    // The message goes to the clone's first child, which is why a prefab without children is
    // refused above; the component that handles SetMode has to sit on that child.
    cheer->transform()->GetChild(0)->gameObject()->SendMessage(Str("SetMode"), mode.Get(),
                                                               SendMessageOptions::RequireReceiver);
}

// Only a hasPass of exactly 1 counts. A missing profile or list and an unknown id give false, and
// Play then shows the opening story.
bool TitleManager::CheckHasPassStory(int32_t id)
{
    const Ref<StoryProfile> stories = DataManager::storyProfile;
    if (!stories || !stories->storyList)
        return false;
    for (int32_t i = 0; i < stories->storyList->Count(); ++i)
    {
        const Ref<Story> story = (*stories->storyList)[i];
        if (story && story->id == id && story->hasPass == 1)
            return true;
    }
    return false;
}

// Marks each entry that has this id. An id without an entry is not added, so CheckHasPassStory
// goes on giving false for it.
void TitleManager::SetPassStory(int32_t id)
{
    if (const Ref<StoryProfile> stories = DataManager::storyProfile; stories && stories->storyList)
    {
        for (int32_t i = 0; i < stories->storyList->Count(); ++i)
        {
            const Ref<Story> story = (*stories->storyList)[i];
            if (story && story->id == id)
                story->hasPass = 1;
        }
    }
    DataManager::SaveProfile();
}

void TitleManager::SetSound()
{
    Profile* profile = FirstProfile();
    if (profile == nullptr)
        return;
    // A stored 1 turns to 0; 0 or any other value turns to 1.
    const bool on = profile->Sound != 1;
    profile->Sound = on ? 1 : 0;
    ShowSoundSprites(on);
    SoundManager::soundOn = on;
    AudioListener::set_volume(on ? 1.0f : 0.0f);
    SoundManager::SetSound();
    DataManager::SaveData();
}

void TitleManager::SetDefualtSound()
{
    Profile* profile = FirstProfile();
    if (profile == nullptr)
        return;
    // Here any value but 0 means on, unlike in SetSound, and the stored value is brought to 0 or
    // 1: a 2 becomes 1.
    const bool on = profile->Sound != 0;
    profile->Sound = on ? 1 : 0;
    ShowSoundSprites(on);
    SoundManager::soundOn = on;
    SoundManager::SetSound();
    DataManager::SaveData();
}

// Without a profile the language still changes for this run but is not stored. A type outside 0 to
// 3 changes neither language nor sprites; the labels are refilled and the data saved all the same.
void TitleManager::SetLanguage(int32_t type)
{
    if (type >= 0 && type < kLanguageCount)
    {
        if (Profile* profile = FirstProfile())
            profile->Language = Str(kLanguages[type]);
        TextManager::currentLang = Str(kLanguages[type]);
        ShowLanguageSprites(type);
    }
    SetLabelText();
    DataManager::SaveData();
}

// Looks the stored code up in kLanguages, so "JP" gives index 3. A missing or unknown code leaves
// currentLang and the sprites as they are. The labels are not refilled here; Start does that once
// the texts are initialised.
void TitleManager::SetDefaultLanguage()
{
    Profile* profile = FirstProfile();
    if (profile == nullptr || !profile->Language)
        return;
    for (int32_t language = 0; language < kLanguageCount; ++language)
    {
        if (!profile->Language->Equals(kLanguages[language]))
            continue;
        TextManager::currentLang = Str(kLanguages[language]);
        ShowLanguageSprites(language);
        return;
    }
}

void TitleManager::SetLabelText()
{
    SetLabel(resetTutorialLabel, "ResetTutorial");
    SetLabel(resetGameLabel, "ResetGame");
    for (int32_t i = 0; askLabel && i < askLabel.Length(); ++i)
        SetLabel(askLabel[i], "AreYouSure");
    // ApplyUnder reaches inactive captions too, so the credits follow a language change made while
    // their panel is closed.
    TextCaption::ApplyUnder(creditPanel);
}

// Any slideIn but 0 opens the curtains; 0 closes them. curtainMoveSpeed is a duration in seconds,
// used for both the tween and the wait, so a larger value moves the curtains more slowly. Only
// opening sets canBack at its end; after closing, Escape stays off because the scene is being
// left.
ostrac::Enumerator TitleManager::MoveCurtain(int32_t slideIn)
{
    canBack = false;
    if (slideIn != 0)
    {
        CurtainTo(leftCurtain, curtainMoveSpeed, kCurtainOpenX);
        CurtainTo(rightCurtain, curtainMoveSpeed, -kCurtainOpenX);
        co_yield WaitForSeconds::Create(curtainMoveSpeed + kCurtainSettleSeconds);
        canBack = true;
        co_return;
    }
    CurtainTo(leftCurtain, curtainMoveSpeed, kCurtainClosedX);
    CurtainTo(rightCurtain, curtainMoveSpeed, -kCurtainClosedX);
    co_yield WaitForSeconds::Create(curtainMoveSpeed);
    // The clip starts when the curtains have had their full time to close, half a second before
    // this coroutine ends.
    if (Object::Exists(sfx.Get()))
        SoundManager::PlaySound(sfx, loadingClip, false);
    co_yield WaitForSeconds::Create(kCurtainSettleSeconds);
}

// Closing takes curtainMoveSpeed + 0.5 seconds and the loading picture stays for 0.5 more, so with
// a curtainMoveSpeed of 1 the level loads after about 2 seconds.
ostrac::Enumerator TitleManager::LoadScene(Ref<String> scene)
{
    co_yield StartCoroutine(MoveCurtain(0));
    ActivateRecursively(loadingImg, true);
    co_yield WaitForSeconds::Create(kLoadingSeconds);
    loading = false;
    Application::LoadLevel(scene);
}

// Switches no panel off: it waits for the panels to move and clears loading. A click path that
// sets loading must end in this or in LoadScene, or ClickButton goes on ignoring clicks.
ostrac::Enumerator TitleManager::SetDeactivePanel()
{
    co_yield WaitForSeconds::Create(kPanelChangeSeconds);
    loading = false;
}

ostrac::Enumerator TitleManager::ResetTutorial()
{
    ActivateRecursively(resetTutorial, true);
    co_yield WaitForSeconds::Create(kNoticeSeconds);
    ActivateRecursively(resetTutorial, false);
}

// Puts the templates in place of the player's data but carries over the jewels and the values
// gathered in kept. Without a first profile entry or a shop profile the data is left alone.
ostrac::Enumerator TitleManager::ResetGame()
{
    ActivateRecursively(resetGame, true);
    Profile* before = FirstProfile();
    if (before != nullptr && DataManager::shopProfile)
    {
        const int32_t jewels = DataManager::shopProfile->myJewel;
        // What the reset keeps of the first profile entry.
        const struct
        {
            // The list below fills these by position, so members and initialisers must keep one
            // order; two swapped integers would still compile. The values are copied, and the
            // entry is looked up again afterwards, because before may not outlive LoadTemplates.
            int32_t GetBonusMenu, GetBonusShop, GetBonusSocial, Sound, RemoveAd, TutorialMenu, TutorialShop,
                TutorialSocial;
            Ref<String> Language;
        } kept{before->GetBonusMenu, before->GetBonusShop, before->GetBonusSocial, before->Sound,   before->RemoveAd,
               before->TutorialMenu, before->TutorialShop, before->TutorialSocial, before->Language};
        DataManager::LoadTemplates();
        DataManager::shopProfile->myJewel = jewels;
        if (Profile* after = FirstProfile())
        {
            after->GetBonusMenu = kept.GetBonusMenu;
            after->GetBonusShop = kept.GetBonusShop;
            after->GetBonusSocial = kept.GetBonusSocial;
            after->Sound = kept.Sound;
            after->Language = kept.Language;
            after->RemoveAd = kept.RemoveAd;
            // The tutorials go through the same rule as the reset tutorial button: a done one
            // becomes a replay, any other state is kept.
            after->TutorialMenu = ReplayOf(kept.TutorialMenu);
            after->TutorialShop = ReplayOf(kept.TutorialShop);
            after->TutorialSocial = SocialReplayOf(kept.TutorialSocial);
        }
        // The profile is saved only after the kept values are back in it; saved earlier, it would
        // hold the templates' own values.
        DataManager::SaveProfile();
        DataManager::DeleteFilesBesideProfiles();
    }
    co_yield WaitForSeconds::Create(kNoticeSeconds);
    ActivateRecursively(resetGame, false);
}

// The first person appears at once, each later one kPeopleSeconds after the one before.
ostrac::Enumerator TitleManager::ActivePeople()
{
    if (!people)
        co_return;
    for (const Ref<GameObject>& person : people)
    {
        ActivateRecursively(person, true);
        co_yield WaitForSeconds::Create(kPeopleSeconds);
    }
}

// One round lasts 4 + 3 + 2.5 + 3 = 12.5 seconds, then the cleared newLoop lets Update start the
// next. The waits run even without an Animation; otherwise Update would start a new round almost
// every frame.
ostrac::Enumerator TitleManager::ZidiAnimation()
{
    const Ref<Animation> animation = Object::Exists(zidi.Get()) ? zidi->GetComponent<Animation>() : nullptr;
    struct Step
    {
        const char* clip;
        float seconds;
    };
    constexpr Step kRoutine[] = {{"Comfort", 4.0f}, {"stand2", 3.0f}, {"talk", 2.5f}, {"stand2", 3.0f}};
    for (const Step& step : kRoutine)
    {
        if (animation)
            animation->CrossFade(Str(step.clip), kZidiFadeSeconds);
        co_yield WaitForSeconds::Create(step.seconds);
    }
    newLoop = false;
}

// The pointer is borrowed from the list's entry, so use it at once and do not keep it across a
// wait or a load. It is null when the list is empty, which is logged, and also when the first
// entry itself is null, so callers have to test it.
Profile* TitleManager::FirstProfile()
{
    const Ref<PlayerProfile> player = DataManager::player;
    if (!player || !player->profile || player->profile->Count() == 0)
    {
        Debug::LogError("TitleManager: the player profile has no entry; the settings are not changed.");
        return nullptr;
    }
    return (*player->profile)[0].Get();
}

// Besides playing the clip this locks the screen against clicks and Escape. The caller has to
// start SetDeactivePanel to release loading; canBack returns when a panel's close button is
// pressed.
void TitleManager::SlideSound()
{
    canBack = false;
    loading = true;
    if (Object::Exists(sfx.Get()))
        SoundManager::PlaySound(sfx, slideDownClip, false);
}

// ClickButton reacts to index 0 alone; index 1 only shows the state. The two change together: on
// gives off02 and on01, off gives off01 and on02.
void TitleManager::ShowSoundSprites(bool on)
{
    ShowSprite(At(buttonSound, 0), on ? "off02" : "off01");
    ShowSprite(At(buttonSound, 1), on ? "on01" : "on02");
}

// Each button is set, not just the chosen one, so the former choice loses its selected sprite:
// index 1 gives eng02, thai01, china02 and japan02.
void TitleManager::ShowLanguageSprites(int32_t selected)
{
    for (int32_t language = 0; language < kLanguageCount; ++language)
        ShowSprite(At(buttonLanguage, language),
                   language == selected ? kSelectedLanguageSprites[language] : kUnselectedLanguageSprites[language]);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::TitleManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(logo, people, zidi, titlePanel, exitPanel, settingPanel, specialPanel, creditPanel, askResetPanel,
                  askExitPanel, blackTransparent, buttonPlay, buttonSetting, buttonSpecial, buttonCloseSetting,
                  buttonCloseSpecial, buttonSound, buttonLanguage, buttonResetTutorial, buttonResetGame, buttonCredit,
                  buttonCloseCredit, buttonAskReset, buttonExit, buttonAskExit, resetTutorial, resetGame, sky,
                  leftCurtain, rightCurtain, curtainMoveSpeed, fader, fader2, loadingImg, buttonStory, buttonTeaser,
                  buttonMoreGame, askLabel, resetTutorialLabel, resetGameLabel, sfx, loadingClip, slideDownClip);
    OSTRAC_FIELDS(newLoop, originTime, loading, canBack).Private();
    OSTRAC_METHOD(ClickButton);
    OSTRAC_METHOD(ShowCheer);
    OSTRAC_METHOD(MoveCurtain);
    OSTRAC_METHOD(LoadScene);
    OSTRAC_METHOD(SetDeactivePanel);
    OSTRAC_METHOD(ResetTutorial);
    OSTRAC_METHOD(ResetGame);
    OSTRAC_METHOD(ActivePeople);
    OSTRAC_METHOD(ZidiAnimation);
}
