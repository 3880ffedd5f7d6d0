/*
 * Start draws the whole menu from the data manager's static records and starts StartScene, whose
 * curtain wait lets the rest of Start run first. From then on Update refreshes the counters and
 * glides the page strip, while the button handlers change two values: page, set by ChangePage, and
 * levelIndex, set by SelectedLevel. PlayGame stores the page, so the next Start can open on it,
 * and loads the scene that belongs to levelIndex. PlayGame and LoadScene close the curtains before
 * they leave. canBack is cleared while curtains move or the detail panel is shown, and Escape
 * depends on it.
 */
#include "Managed/Game/Screens/MenuManager.h"

#include <string>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/AudioListener.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Shader.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/LevelPlay/EventManager.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/MenuScreenParts.h"
#include "Managed/Game/Screens/ScreenTransitions.h"
#include "Managed/Game/Screens/TutorialManager.h"
#include "Managed/Game/SoundManager.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"

namespace bookstore
{
namespace
{
constexpr float kCurtainSeconds = 1.0f;
// The share of the remaining way the strip covers is this times the frame's seconds: at 1/60 s
// about 0.133, so a move from 0 to -1000 begins with a step to about -133.
constexpr float kPageSlidePerSecond = 8.0f;
// Compared by equality: a counter that has gone past 5 brings no review popup until CancelRateThis
// sets it back to 0.
constexpr int32_t kReviewVisit = 5;
// The counter has to exceed this, so the login prompt comes at the third counted visit: 1, 2, then
// 3 > 2.
constexpr int32_t kLoginPromptAfterVisits = 2;
constexpr int32_t kCheerPopUp = 0;
constexpr int32_t kLoginPopUp = 1;
constexpr int32_t kReviewPopUp = 3;
constexpr int32_t kMaxStars = 3;

// The scene and speed of each run of levels, in level order.
struct LevelScene
{
    int32_t lastLevel;
    const char* scene;
    float timeScale;
};
// LoadLevelScene takes the first row whose lastLevel is not below the chosen level, so rows must
// ascend and the last must reach kLevelCount. Level 10 gives "Level3", level 25 "Level4" at speed
// 1 and level 26 the same scene at speed 2.
constexpr LevelScene kLevelScenes[] = {
    {5, "Level1", 1.0f}, {9, "Level2", 1.0f}, {11, "Level3", 1.0f}, {25, "Level4", 1.0f}, {35, "Level4", 2.0f},
};

void CurtainTo(const Ref<GameObject>& curtain, float x)
{
    if (Object::Exists(curtain.Get()))
        toolkit::TweenPosition::Begin(curtain.Get(), kCurtainSeconds, Vector3(x, 0.0f, 0.0f));
}

void SetX(const Ref<GameObject>& object, float x)
{
    if (!Object::Exists(object.Get()))
        return;
    const Ref<Transform> transform = object->transform();
    const Vector3 at = transform->localPosition();
    transform->set_localPosition(Vector3(x, at.y, at.z));
}

// Must give exactly the button objects' names, as SelectedLevel compares the two as text. Level 8
// gives "Level 2-3": 7 / 5 + 1 = 2 and 7 % 5 + 1 = 3.
std::string LevelButtonName(int32_t level)
{
    return "Level " + std::to_string((level - 1) / MenuManager::kLevelsPerChapter + 1) + "-" +
           std::to_string((level - 1) % MenuManager::kLevelsPerChapter + 1);
}

void ShowNumber(const Ref<toolkit::UILabel>& label, int32_t value)
{
    if (Object::Exists(label.Get()))
        label->set_text(MenuText(std::to_string(value).c_str()));
}

// Unlock is text, and just the exact "true" opens a level; null counts as locked.
bool Unlocked(const Level& level) { return level.Unlock && level.Unlock->Equals("true"); }
}  // namespace

// needStar, totalStar and page must all be set before CheckShowUnlockPopUp, which compares them.
// The static records are tested for null piece by piece, so a missing one only skips its own part.
void MenuManager::Start()
{
    const Ref<GameObject> listener = GameObject::Find(MenuText("DatabaseListener"));
    dataManager = Object::Exists(listener.Get()) ? listener->GetComponent<DataManager>() : nullptr;
    if (!dataManager)
        Debug::LogError("MenuManager: the scene has no DataManager on 'DatabaseListener'.");
    StartCoroutine(StartScene());
    EventManager::OnEnterMenu();
    AudioListener::set_volume(SoundManager::soundOn ? 1.0f : 0.0f);

    needStar = List<int32_t>::Create();
    if (const Ref<LevelNameConfig> names = DataManager::levelNameConfig; names && names->weeks)
    {
        // The index in needStar is the page number, so a null week still gets an entry, one that
        // needs 0 stars; leaving it out would shift the later pages.
        for (int32_t i = 0; i < names->weeks->Count(); ++i)
            needStar->Add((*names->weeks)[i] ? (*names->weeks)[i]->Unlock : 0);
    }
    totalStar = 0;
    if (const Ref<LevelProfile> levels = DataManager::levelProfile; levels && levels->levelList)
    {
        for (int32_t i = 0; i < levels->levelList->Count(); ++i)
        {
            const Ref<Level> level = (*levels->levelList)[i];
            if (!level)
                continue;
            // A save document is outside input: a level number outside the
            // buttons is counted but shows nothing.
            const int32_t index = level->Name - 1;
            if (Unlocked(*level) && index >= 0 && lockImg && index < lockImg.Length())
            {
                Activate(lockImg[index], false);
                if (const Ref<Collider> collider = At(levelSelection, index); Object::Exists(collider.Get()))
                    collider->set_enabled(true);
            }
            totalStar += level->Star;
        }
    }
    LevelUp();
    // PlayGame stored this page. The strip is put there at once, since movePage is still false and
    // Update would not bring it there.
    page = PlayerPrefs::GetInt(MenuText("Page"), 0);
    if (page >= 0 && page <= kLastPage)
        SetX(panelLevel, -kPageWidth * static_cast<float>(page));
    CheckShowUnlockPopUp();
    ShowText(moreWeek, "ComingSoon");
    ShowText(askLabel, "ExitTutorial");
}

void MenuManager::Update()
{
    if (const Ref<ShopProfile> shop = DataManager::shopProfile)
    {
        ShowCount(moneyLabel, shop->myMoney, shownMoney);
        ShowCount(heartLabel, shop->myHappy, shownHappy);
        ShowCount(jewelLabel, shop->myJewel, shownJewel);
    }
    ActivateRecursively(buttonLeft, page > 0);
    ActivateRecursively(buttonRight, page < kLastPage);
    // movePage is set by the first ChangePage and stays set, so from then on this eases the strip
    // towards the current page each frame, also when the page changes halfway.
    if (movePage && Object::Exists(panelLevel.Get()))
    {
        const float x = panelLevel->transform()->localPosition().x;
        SetX(panelLevel,
             Mathf::Lerp(x, -kPageWidth * static_cast<float>(page), kPageSlidePerSecond * Time::deltaTime()));
    }
    if (Input::GetKeyUp(KeyCode::Escape) && EscapeLeaves())
        StartCoroutine(LoadScene(MenuText("1_Title")));
}

bool MenuManager::EscapeLeaves() const
{
    return canBack && !TutorialManager::isShowTutorial && !PopUpActive(kCheerPopUp) && !PopUpActive(kLoginPopUp);
}

// shown belongs to the caller and starts at kNothingShown, so the first value is drawn. It is
// updated only once a label exists; a label that appears later still gets the current value.
void MenuManager::ShowCount(const Ref<toolkit::UILabel>& label, int32_t value, int32_t& shown)
{
    if (value == shown || !Object::Exists(label.Get()))
        return;
    shown = value;
    ShowNumber(label, value);
}

bool MenuManager::PopUpActive(int32_t index) const
{
    const Ref<GameObject> popUp = At(cheerPopUpMenu, index);
    return Object::Exists(popUp.Get()) && popUp->activeSelf();
}

// Runs on after the curtains are open. At most one popup comes up per visit, tried in the order
// review, cheer, login; the visit counters rise first, also while the menu tutorial is unfinished
// and popups are held back.
ostrac::Enumerator MenuManager::StartScene()
{
    co_yield StartCoroutine(MoveCurtain(1));
    TutorialManager::mode = TutorialMode::Menu;
    Profile* profile = FirstPlayerEntry("MenuManager.StartScene");
    if (profile == nullptr)
        co_return;
    if (profile->ShowRateThis != Profile::kNeverAgain)
        ++profile->ShowRateThis;
    if (profile->ShowCheerLogin != Profile::kNeverAgain)
        ++profile->ShowCheerLogin;
    if (profile->TutorialMenu != Profile::kTutorialDone)
        co_return;
    if (profile->ShowRateThis == kReviewVisit)
        Activate(At(cheerPopUpMenu, kReviewPopUp), true);
    else if (profile->ShowCheerPopUp == 1)
    {
        Activate(At(cheerPopUpMenu, kCheerPopUp), true);
        // Cleared and saved at once, so the popup is shown once for each time the flag is set to
        // 1.
        profile->ShowCheerPopUp = 0;
        DataManager::SaveData();
    }
    else if (!PlayerPrefs::HasKey(MenuText("FacebookConnected")) && profile->ShowCheerLogin > kLoginPromptAfterVisits)
        Activate(At(cheerPopUpMenu, kLoginPopUp), true);
}

// Sums the bonuses afresh from the first entry it reads and overwrites the stored ones, so
// repeated calls never add twice. The loop stops at the first entry whose exp is above myHappy, so
// the entries must be in rising exp. With exps 100 and 250 at entries 1 and 2 and myHappy 120,
// entry 1 counts and LevelEXP becomes 250.
void MenuManager::LevelUp()
{
    const Ref<LevelConfig> config = DataManager::levelConfig;
    const Ref<ShopProfile> shop = DataManager::shopProfile;
    Profile* profile = FirstPlayerEntry("MenuManager.LevelUp");
    if (!config || !config->levels || !shop || profile == nullptr)
        return;
    int32_t speed = 0, serve = 0, solve = 0, money = 0;
    const int32_t count = config->levels->Count();
    // Entry 0 is passed over: it neither sets the level nor gives a bonus.
    for (int32_t i = 1; i < count; ++i)
    {
        const Ref<CharacterLevel> level = (*config->levels)[i];
        if (!level)
            continue;
        if (shop->myHappy < level->exp)
        {
            PlayerPrefs::SetInt(MenuText("LevelEXP"), level->exp);
            break;
        }
        profile->Level = level->id;
        const Ref<String>& ability = level->ability;
        if (ability && ability->Equals("Speed"))
            speed += level->addition;
        else if (ability && ability->Equals("Serve"))
            serve += level->addition;
        else if (ability && ability->Equals("Solve"))
            solve += level->addition;
        else if (ability && ability->Equals("Money"))
            money += level->addition;
        // With the last level reached there is no next goal; LevelEXP then holds this level's own
        // exp.
        if (level->id == count)
        {
            PlayerPrefs::SetInt(MenuText("LevelEXP"), level->exp);
            break;
        }
    }
    profile->LevelSpeed = speed;
    profile->LevelServe = serve;
    profile->LevelSolve = solve;
    profile->LevelMoney = money;
    DataManager::SaveData();
}

void MenuManager::CheckShowUnlockPopUp()
{
    if (page < 1 || page > kLastPage - 1 || !needStar || page >= needStar->Count())
        return;
    const int32_t needed = (*needStar)[page];
    if (totalStar >= needed)
        return;
    if (Object::Exists(unlockDetail.Get()))
    {
        std::string text = ostrac::Utf8(TextManager::GetText(MenuText("UnlockDetail")));
        const std::string placeholder = "[StarLeft]";
        const std::string missing = std::to_string(needed - totalStar);
        // The search goes on behind the inserted number, so each placeholder is replaced once.
        // With 20 needed and 13 owned, "[StarLeft]" becomes "7".
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + missing.size()))
            text.replace(at, placeholder.size(), missing);
        unlockDetail->set_text(MenuText(text.c_str()));
    }
    MoveToHeight(panelPopUpUnlock, 0.0f);
}

// A button that is neither arrow changes nothing. The page is not clamped here: Update keeps it in
// 0 to kLastPage by showing the left arrow only above 0 and the right one only below kLastPage.
void MenuManager::ChangePage(Ref<GameObject> button)
{
    const int32_t step = IsObject(button, buttonLeft) ? -1 : IsObject(button, buttonRight) ? 1 : 0;
    if (step == 0)
        return;
    movePage = true;
    page += step;
    CheckShowUnlockPopUp();
}

// Finds the level by the button's name, then fills the detail panel and opens it. The choice stays
// in levelIndex for LoadLevelScene, and a button with an unknown name reuses the level chosen
// before.
void MenuManager::SelectedLevel(Ref<GameObject> button)
{
    if (Object::Exists(button.Get()))
    {
        const std::string name = ostrac::Utf8(button->name());
        for (int32_t level = 1; level <= kLevelCount; ++level)
        {
            if (name == LevelButtonName(level))
                levelIndex = level;
        }
    }
    if (levelIndex < 1)
    {
        Debug::LogWarning(("MenuManager.SelectedLevel: '" +
                           (Object::Exists(button.Get()) ? ostrac::Utf8(button->name()) : "") +
                           "' names no level button and none was chosen before.")
                              .c_str());
        return;
    }
    // One material for the whole visit: a new one per choice would never be
    // destroyed, as the widget destroys only the private one it made.
    if (Object::Exists(stageImage.Get()))
    {
        if (!stageMaterial)
        {
            stageMaterial = Material::Create(Shader::Find(MenuText("Unlit/Transparent Colored")).Get());
            stageImage->set_material(stageMaterial);
        }
        stageImage->set_mainTexture(At(stageImageTex, levelIndex - 1));
    }
    const Ref<String> firstMeet = GetFirstMeetNPC(levelIndex);
    // "None" is how the table marks a level without a first meeting; other text is used both as
    // the sprite's name and as the ending of the label.
    if (!firstMeet->Equals("None"))
    {
        if (Object::Exists(firstMeetUI.Get()))
        {
            if (const Ref<toolkit::UISprite> sprite = firstMeetUI->GetComponent<toolkit::UISprite>())
            {
                sprite->set_spriteName(firstMeet);
                sprite->MakePixelPerfect();
            }
        }
        Activate(firstMeetUI, true);
        if (Object::Exists(firstMeetLabel.Get()))
            firstMeetLabel->set_text(MenuText(
                (ostrac::Utf8(TextManager::GetText(MenuText("FirstMeet"))) + ostrac::Utf8(firstMeet)).c_str()));
    }
    else
    {
        Activate(firstMeetUI, false);
        if (Object::Exists(firstMeetLabel.Get()))
            firstMeetLabel->set_text(MenuText(""));
    }
    ShowNumber(At(levelDetailName, 0), (levelIndex - 1) / kLevelsPerChapter + 1);
    ShowNumber(At(levelDetailName, 1), (levelIndex - 1) % kLevelsPerChapter + 1);
    // IsLevelUnlock also fills the score, the books and the lock, so this call must stay even if
    // the button goes.
    Activate(buttonPlay, IsLevelUnlock());
    PlayerPrefs::SetInt(MenuText("SelectedLevel"), levelIndex);
    ShowDetail();
}

// Answers and draws in one pass: an unlocked entry shows its score and stars, while a locked or
// absent level shows 0, no gold books and the lock.
bool MenuManager::IsLevelUnlock()
{
    if (const Ref<LevelProfile> levels = DataManager::levelProfile; levels && levels->levelList)
    {
        for (int32_t i = 0; i < levels->levelList->Count(); ++i)
        {
            const Ref<Level> level = (*levels->levelList)[i];
            if (!level || level->Name != levelIndex || !Unlocked(*level))
                continue;
            ShowNumber(scoreDetail, level->Score);
            SetBookDetail(level->Star);
            Activate(lockStage, false);
            return true;
        }
    }
    ShowNumber(scoreDetail, 0);
    SetBookDetail(0);
    Activate(lockStage, true);
    return false;
}

Ref<String> MenuManager::GetFirstMeetNPC(int32_t level)
{
    const std::string id = std::to_string(level);
    if (const Ref<LevelNameConfig> names = DataManager::levelNameConfig; names && names->levelName)
    {
        for (int32_t i = 0; i < names->levelName->Count(); ++i)
        {
            const Ref<LevelName> entry = (*names->levelName)[i];
            if (entry && entry->id && ostrac::Utf8(entry->id) == id)
                return entry->FirstMeet ? entry->FirstMeet : MenuText("");
        }
    }
    return MenuText("");
}

// Two stars give gold, gold, silver. A count outside 0 to kMaxStars leaves the books as they were.
void MenuManager::SetBookDetail(int32_t stars)
{
    if (stars < 0 || stars > kMaxStars)
        return;
    for (int32_t book = 0; book < kMaxStars; ++book)
    {
        if (const Ref<toolkit::UISprite> sprite = At(bookDetail, book); Object::Exists(sprite.Get()))
            sprite->set_spriteName(MenuText(book < stars ? "BookGold" : "BookSilver"));
    }
}

void MenuManager::ShowDetail()
{
    MoveToHeight(panelLevelDetail, 0.0f);
    canBack = false;
}

void MenuManager::HideDetail()
{
    MoveToHeight(panelLevelDetail, kHiddenPanelY);
    canBack = true;
}

void MenuManager::ClickButton(Ref<GameObject> button)
{
    const std::string name = Object::Exists(button.Get()) ? ostrac::Utf8(button->name()) : std::string();
    if (name == "ButtonClose")
        HideDetail();
    else if (name == "ButtonBack")
        StartCoroutine(LoadScene(MenuText("1_Title")));
    else if (name == "ButtonShop")
        StartCoroutine(LoadScene(MenuText("Shop")));
    else if (name == "ButtonSocial")
        StartCoroutine(LoadScene(MenuText("Leaderboard")));
    else if (name == "ButtonClosePopUpUnlock")
        MoveToHeight(panelPopUpUnlock, kHiddenPanelY);
    if (IsObject(button, dialogButton))
        Activate(dialogPanel, false);
}

ostrac::Enumerator MenuManager::PlayGame()
{
    co_yield StartCoroutine(MoveCurtain(0));
    PlayerPrefs::SetInt(MenuText("Page"), page);
    LoadLevelScene();
}

void MenuManager::LoadLevelScene()
{
    if (levelIndex >= 1 && levelIndex <= kLevelCount)
    {
        for (const LevelScene& run : kLevelScenes)
        {
            if (levelIndex > run.lastLevel)
                continue;
            GameManager::gameTimeScale = run.timeScale;
            Application::LoadLevel(MenuText(run.scene));
            break;
        }
    }
    // Reached with or without a scene to load, so the exit event is raised in both cases.
    EventManager::OnExitMenu();
}

ostrac::Enumerator MenuManager::LoadScene(Ref<String> scene)
{
    co_yield StartCoroutine(MoveCurtain(0));
    Application::LoadLevel(scene);
}

// Any value but 0 opens the curtains, 0 closes them. Closing leaves canBack false, as a scene
// change follows; only opening gives Escape back.
ostrac::Enumerator MenuManager::MoveCurtain(int32_t slideIn)
{
    canBack = false;
    if (slideIn != 0)
    {
        CurtainTo(leftCurtain, kCurtainOpenX);
        CurtainTo(rightCurtain, -kCurtainOpenX);
        co_yield WaitForSeconds::Create(kCurtainSeconds + kCurtainSettleSeconds);
        Activate(screenFilter, false);
        canBack = true;
        co_return;
    }
    // The filter goes on before the curtains start to close and off after they have opened, so it
    // covers the whole movement both ways.
    Activate(screenFilter, true);
    CurtainTo(leftCurtain, kCurtainClosedX);
    CurtainTo(rightCurtain, -kCurtainClosedX);
    co_yield WaitForSeconds::Create(kCurtainSeconds);
    if (Object::Exists(sfx.Get()))
        SoundManager::PlaySound(sfx, loadingSound, false);
    co_yield WaitForSeconds::Create(kCurtainSettleSeconds);
    Activate(loadingImg, true);
    co_yield WaitForSeconds::Create(kCurtainSettleSeconds);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::MenuManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(moneyLabel, heartLabel, jewelLabel, panelLevelDetail, panelLevel, panelPopUpUnlock, buttonLeft,
                  buttonRight, levelDetailName, unlockDetail, leftCurtain, rightCurtain, loadingImg, screenFilter,
                  cheerPopUpMenu, buttonPlay, dialogText, dialogPanel, dialogButton, scoreDetail, bookDetail, lockStage,
                  askLabel, firstMeetLabel, firstMeetUI, moreWeek, sfx, loadingSound, lockImg, levelSelection,
                  stageImage, stageImageTex);
    OSTRAC_FIELDS(movePage, page, levelIndex, dataManager, totalStar, needStar, canBack, stageMaterial, shownMoney,
                  shownHappy, shownJewel)
        .Private();
    OSTRAC_METHOD(SelectedLevel);
    OSTRAC_METHOD(ChangePage);
    OSTRAC_METHOD(ClickButton);
    OSTRAC_METHOD(PlayGame);
    OSTRAC_METHOD(StartScene);
    OSTRAC_METHOD(MoveCurtain);
    OSTRAC_METHOD(LoadScene);
}
