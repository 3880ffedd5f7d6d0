/*
 * Update opens the tutorial that the static mode selects when the player's flag for it is 0 or 2.
 * From then on control comes from button clicks: OnClickNext matches the button's name to a
 * tutorial and page, shows the page's next line while lines remain, and otherwise hands over to
 * that tutorial's page-finished method. The social tutorial leaves this path at page 2, where a
 * chain of login callbacks opens page 3. Finishing a tutorial and confirming its early exit both
 * go through EndTutorial, which marks the flag done and clears isShowTutorial, the shared flag
 * that holds Update back while a page shows.
 */
#include "Managed/Game/Screens/TutorialManager.h"

#include <charconv>
#include <string>

#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/LevelPlay/ZidiTutorial.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/MenuScreenParts.h"
#include "Managed/Game/Shop/ShopManager.h"
#include "Managed/Game/Social/LeaderboardManager.h"
#include "Managed/Game/Social/SocialHelper.h"
#include "Managed/Game/Social/SocialManager.h"
#include "Managed/Game/SoundManager.h"

namespace bookstore
{
bool TutorialManager::isShowTutorial = false;
TutorialMode TutorialManager::mode = TutorialMode::Menu;

namespace
{
// Values of a profile's tutorial flag. Both 0 and 2 open the tutorial, but 2 takes a shorter route
// in two of them: the shop goes from page 2 to 7, the social one from page 1 to 4.
constexpr int32_t kNeverShown = 0;
constexpr int32_t kDone = 1;
constexpr int32_t kReplay = 2;
constexpr int32_t kMenuPages = 6;
constexpr int32_t kShopPages = 9;
constexpr int32_t kSocialPages = 6;
constexpr int32_t kFriendsShown = 50;
// The shop's sample purchase runs on these pages, one step each.
constexpr int32_t kFirstShopStepPage = 3;
// Indexed by page minus 3, so the order must follow pages 3 to 6: page 3 runs SelectSpecial and
// page 6 runs BuyItem.
constexpr const char* kShopSteps[] = {"SelectSpecial", "SelectItem", "SelectCerrency", "BuyItem"};
constexpr int32_t kShopReplayResumesAt = 7;
constexpr int32_t kSocialLoginPage = 2;
constexpr int32_t kSocialReplayResumesAt = 4;

bool Due(int32_t flag) { return flag == kNeverShown || flag == kReplay; }

// The next button of a tutorial's page: the shop's sample purchase and the
// social login are tapped on the page's frame, every other page on its
// next button.
std::string NextButtonName(int32_t tutorial, int32_t page)
{
    // Indexed by the tutorial number, which OnClickNext casts to Tutorial, so the order must match
    // that enum. Shop page 4 gives FrameShop4, shop page 7 gives ButtonNextShop7 and social page 2
    // gives FrameSocial2.
    constexpr const char* kStems[] = {"Menu", "Shop", "Social"};
    const bool frame = tutorial == 1 ? page >= kFirstShopStepPage && page < kShopReplayResumesAt
                                     : tutorial == 2 && page == kSocialLoginPage;
    return (frame ? "Frame" : "ButtonNext") + std::string(kStems[tutorial]) + std::to_string(page);
}

struct PageButton
{
    // Stays -1 when the name belongs to no page's button.
    int32_t tutorial = -1;
    int32_t page = 0;
};

// Builds the expected name of each page's button and compares, so only an exact match counts:
// ButtonNextMenu6 finds menu page 6, while ButtonNextMenu7 and ButtonNextShop4 find nothing.
PageButton FindPageButton(const std::string& name)
{
    constexpr int32_t kPages[] = {kMenuPages, kShopPages, kSocialPages};
    for (int32_t tutorial = 0; tutorial < 3; ++tutorial)
    {
        for (int32_t page = 1; page <= kPages[tutorial]; ++page)
        {
            if (name == NextButtonName(tutorial, page))
                return {tutorial, page};
        }
    }
    return {};
}
}  // namespace

// The flag is static and outlives the scene; left true by a scene change, it would make Update
// return on every frame.
void TutorialManager::Awake() { isShowTutorial = false; }

void TutorialManager::Update()
{
    if (isShowTutorial)
        return;
    // Asked every frame: a screen without profiles is not logged each time.
    const Profile* profile = FirstPlayerEntry(nullptr);
    if (profile == nullptr)
        return;
    if (mode == TutorialMode::Menu && Due(profile->TutorialMenu))
    {
        ShowFirstPage(Tutorial::Menu);
        // Group 1 goes with page 1 and comes back in MenuPageFinished. The shop's tutorial has no
        // such groups.
        SetOtherUIDeactive(otherMenuUI_1);
    }
    else if (mode == TutorialMode::Shop && Due(profile->TutorialShop))
        ShowFirstPage(Tutorial::Shop);
    else if (mode == TutorialMode::Social && Due(profile->TutorialSocial))
    {
        ShowFirstPage(Tutorial::Social);
        SetOtherUIDeactive(otherSocialUI_1);
    }
}

void TutorialManager::ShowFirstPage(Tutorial tutorial)
{
    const Pages pages = PagesOf(tutorial);
    SetDialogText(MenuText((std::string(pages.keyStem) + "1").c_str()), true, At(*pages.labels, 0));
    Activate(At(*pages.panels, 0), true);
    Activate(filer, true);
    isShowTutorial = true;
}

// The result points at this object's own arrays, so it is meant for use within a call and not for
// keeping.
TutorialManager::Pages TutorialManager::PagesOf(Tutorial tutorial) const
{
    switch (tutorial)
    {
        case Tutorial::Menu:
            return {&panelMenu, &labelMenu, "TutorialMenu"};
        case Tutorial::Shop:
            return {&panelShop, &labelShop, "TutorialShop"};
        case Tutorial::Social:
            break;
    }
    return {&panelSocial, &labelSocial, "TutorialSocial"};
}

const ostrac::Array<Ref<GameObject>>& TutorialManager::MenuGroup(int32_t group) const
{
    const ostrac::Array<Ref<GameObject>>* groups[] = {&otherMenuUI_1, &otherMenuUI_2, &otherMenuUI_3,
                                                      &otherMenuUI_4, &otherMenuUI_5, &otherMenuUI_6};
    // Groups count from 1 like the pages, so group 1 is groups[0]; a number outside the range
    // would read beyond the array.
    MOXEL_ASSERT(group >= 1 && group <= kMenuPages);
    return *groups[group - 1];
}

const ostrac::Array<Ref<GameObject>>& TutorialManager::SocialGroup(int32_t group) const
{
    const ostrac::Array<Ref<GameObject>>* groups[] = {&otherSocialUI_1, &otherSocialUI_2, &otherSocialUI_3,
                                                      &otherSocialUI_4};
    MOXEL_ASSERT(group >= 1 && group <= 4);
    return *groups[group - 1];
}

// For the key TutorialMenu1, the entry TutorialMenu1-0 holds the line count and TutorialMenu1-1
// onward hold the lines. The two counters belong to the page opened last, so a call without first
// must pass that same page's key.
void TutorialManager::SetDialogText(const Ref<String>& key, bool first, const Ref<toolkit::UILabel>& label)
{
    const std::string stem = ostrac::Utf8(key);
    if (first)
    {
        const std::string countKey = stem + "-0";
        std::string text;
        try
        {
            text = ostrac::Utf8(TextManager::GetText(MenuText(countKey.c_str())));
        }
        catch (const ostrac::ThrownException&)
        {
            // A failed lookup becomes empty text, which fails the parse below and so counts one
            // line.
            text.clear();
        }
        int32_t count = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        // The whole text must be one number: 3 is accepted, but 3 followed by a space stops early,
        // 0 is below 1, and a value too large for int32_t sets error.
        if (error != std::errc() || end != text.data() + text.size() || count < 1)
        {
            // A page always has a line to tap past, so the tutorial can end.
            Debug::LogWarning(("TutorialManager: the line count '" + text + "' of '" + countKey +
                               "' is no positive decimal integer; the page counts one line.")
                                  .c_str());
            count = 1;
        }
        dialogCount = count;
        countingDialog = 1;
    }
    else
        ++countingDialog;
    dialogId = MenuText((stem + "-" + std::to_string(countingDialog)).c_str());
    try
    {
        dialogText = TextManager::GetText(dialogId);
    }
    catch (const ostrac::ThrownException&)
    {
        // The counter has already moved on, so a missing line shows blank and the next tap still
        // advances.
        Debug::LogWarning(("TutorialManager: the text tables hold no line '" + ostrac::Utf8(dialogId) + "'.").c_str());
        dialogText = MenuText("");
    }
    if (Object::Exists(label.Get()))
        label->set_text(dialogText);
}

// A null or empty group changes nothing.
void TutorialManager::SetOtherUIActive(const ostrac::Array<Ref<GameObject>>& group)
{
    for (int32_t i = 0; group && i < group.Length(); ++i)
        ActivateRecursively(group[i], true);
}

void TutorialManager::SetOtherUIDeactive(const ostrac::Array<Ref<GameObject>>& group)
{
    for (int32_t i = 0; group && i < group.Length(); ++i)
        ActivateRecursively(group[i], false);
}

// OnClickNext calls this for a page's second and later lines. A missing panel, Zidi child or
// ZidiTutorial component only means that no animation plays.
void TutorialManager::ZidiPlayAnimation(const Ref<GameObject>& panel)
{
    if (!Object::Exists(panel.Get()))
        return;
    const Ref<Transform> zidi = panel->transform()->Find(MenuText("Zidi"));
    if (!zidi)
        return;
    if (const Ref<ZidiTutorial> talk = zidi->gameObject()->GetComponent<ZidiTutorial>())
        talk->PlayAnimation();
}

void TutorialManager::OnClickNext(Ref<GameObject> button)
{
    const PageButton pressed = FindPageButton(Object::Exists(button.Get()) ? ostrac::Utf8(button->name()) : "");
    if (pressed.tutorial < 0)
        return;
    const Tutorial tutorial = static_cast<Tutorial>(pressed.tutorial);
    const Pages pages = PagesOf(tutorial);
    if (countingDialog < dialogCount)
    {
        // The character of the page on screen talks.
        SetDialogText(MenuText((pages.keyStem + std::to_string(pressed.page)).c_str()), false,
                      At(*pages.labels, pressed.page - 1));
        ZidiPlayAnimation(At(*pages.panels, pressed.page - 1));
        return;
    }
    switch (tutorial)
    {
        case Tutorial::Menu:
            MenuPageFinished(pressed.page);
            break;
        case Tutorial::Shop:
            ShopPageFinished(pressed.page);
            break;
        case Tutorial::Social:
            SocialPageFinished(pressed.page);
            break;
    }
}

// Pages count from 1 and the arrays from 0. The two pages must differ, because the old panel is
// hidden last and would take the new one with it.
void TutorialManager::GoToPage(Tutorial tutorial, int32_t from, int32_t to)
{
    const Pages pages = PagesOf(tutorial);
    SetDialogText(MenuText((pages.keyStem + std::to_string(to)).c_str()), true, At(*pages.labels, to - 1));
    Activate(At(*pages.panels, to - 1), true);
    Activate(At(*pages.panels, from - 1), false);
}

void TutorialManager::MenuPageFinished(int32_t page)
{
    if (page < kMenuPages)
    {
        GoToPage(Tutorial::Menu, page, page + 1);
        // After page 2, group 2 shows and then group 3 hides. In this order a control listed in
        // both groups ends up hidden, as the new page needs it.
        SetOtherUIActive(MenuGroup(page));
        SetOtherUIDeactive(MenuGroup(page + 1));
        return;
    }
    // The bonus flag goes by reference, so GiveReward writes into the profile itself. Without a
    // profile there is no reward, but the tutorial still ends.
    if (Profile* profile = FirstPlayerEntry("TutorialManager"))
        GiveReward(profile->GetBonusMenu);
    EndTutorial(Tutorial::Menu);
    SetOtherUIActive(MenuGroup(kMenuPages));
}

void TutorialManager::ShopPageFinished(int32_t page)
{
    // The step runs before the page changes, so the shop has been told of it by the time the next
    // page shows.
    if (page >= kFirstShopStepPage && page < kShopReplayResumesAt)
        RunShopStep(kShopSteps[page - kFirstShopStepPage]);
    if (page == 2)
    {
        // The flag keeps its starting value until EndTutorial, so 0 leads to page 3 and 2 leads to
        // page 7. Without a profile the sample purchase is shown.
        const Profile* profile = FirstPlayerEntry("TutorialManager");
        // A replay skips the sample purchase.
        GoToPage(Tutorial::Shop, page,
                 profile != nullptr && profile->TutorialShop != kNeverShown ? kShopReplayResumesAt : page + 1);
    }
    else if (page < kShopPages)
        GoToPage(Tutorial::Shop, page, page + 1);
    else
        EndTutorial(Tutorial::Shop);
}

void TutorialManager::SocialPageFinished(int32_t page)
{
    if (page == 1)
    {
        const Profile* profile = FirstPlayerEntry("TutorialManager");
        // A replay skips the login pages.
        const bool replay = profile != nullptr && profile->TutorialSocial != kNeverShown;
        GoToPage(Tutorial::Social, page, replay ? kSocialReplayResumesAt : page + 1);
        SetOtherUIActive(SocialGroup(1));
        // The group hidden is that of the page being opened: group 2 for page 2, or group 4 when a
        // replay jumps to page 4.
        SetOtherUIDeactive(SocialGroup(replay ? 4 : 2));
    }
    else if (page == kSocialLoginPage)
        StartSocialLogin();
    else if (page < kSocialPages)
    {
        GoToPage(Tutorial::Social, page, page + 1);
        // Pages 3, 4 and 5 all pass here. Group 3, hidden while page 3 showed, returns, and group
        // 4 stays hidden until page 6 ends.
        SetOtherUIActive(SocialGroup(3));
        SetOtherUIDeactive(SocialGroup(4));
    }
    else
    {
        if (Profile* profile = FirstPlayerEntry("TutorialManager"))
            GiveReward(profile->GetBonusSocial);
        EndTutorial(Tutorial::Social);
        SetOtherUIActive(SocialGroup(4));
        // Set by CallbackGetScore after a login made during the tutorial; the board then gets its
        // own callback once more as the tutorial closes.
        if (isLoginSucceed)
        {
            if (const Ref<LeaderboardManager> board =
                    FindBehaviour<LeaderboardManager>("BoardManager", "LeaderboardManager", "TutorialManager"))
                board->CallbackGetScore();
        }
    }
}

// Page 2 does not move on through GoToPage: its panel is hidden here and page 3 waits for the
// login's answer. isShowTutorial stays true meanwhile, so Update does not start the tutorial over.
void TutorialManager::StartSocialLogin()
{
    const Ref<LeaderboardManager> board =
        FindBehaviour<LeaderboardManager>("BoardManager", "LeaderboardManager", "TutorialManager");
    if (board)
    {
        board->SetLoading(true);
        board->SetPanel(false, true, true);
    }
    Activate(At(panelSocial, kSocialLoginPage - 1), false);
    SetOtherUIActive(SocialGroup(2));
    // The time-out is started ahead of the login call, so it is in place whenever the answer
    // comes.
    if (board)
        StartCoroutine(board->TimeOutLogIn());
    SocialHelper::Login(loginCallbackDel::Create(this, &TutorialManager::LoginCallback).Get());
}

// Success shows no page yet. It asks for the player and friends, OnGetMeAndFriends then asks for
// the top friends, and CallbackGetScore opens page 3.
void TutorialManager::LoginCallback(bool success)
{
    if (success)
    {
        SocialManager::GetMeAndFriends(
            Tollfen::SocialCallback::Create(this, &TutorialManager::OnGetMeAndFriends).Get());
        return;
    }
    if (const Ref<LeaderboardManager> board =
            FindBehaviour<LeaderboardManager>("BoardManager", "LeaderboardManager", "TutorialManager"))
    {
        board->SetLoading(false);
        board->SetPanel(false, false, true);
    }
    // The page stays marked as showing: the leaderboard's time-out ends it.
    Activate(filer, false);
}

void TutorialManager::OnGetMeAndFriends()
{
    SocialHelper::GetTopFriend(getMeAndFriendCallbackDel::Create(this, &TutorialManager::CallbackGetScore).Get(),
                               kFriendsShown);
}

void TutorialManager::CallbackGetScore()
{
    isLoginSucceed = true;
    if (const Ref<LeaderboardManager> board =
            FindBehaviour<LeaderboardManager>("BoardManager", "LeaderboardManager", "TutorialManager"))
        board->CallbackGetScore();
    // Index 2 is page 3. Its panel is opened directly because page 2's was already hidden when the
    // login started.
    SetDialogText(MenuText("TutorialSocial3"), true, At(labelSocial, 2));
    Activate(At(panelSocial, 2), true);
    SetOtherUIDeactive(SocialGroup(3));
}

// The flag must be 0 and becomes 1 in the same save as the jewels, so a replay pays nothing: 5
// jewels become 8 once and stay 8 the next time. Without a shop profile the flag stays 0 and the
// reward can still be earned.
void TutorialManager::GiveReward(int32_t& bonusFlag)
{
    if (bonusFlag != 0 || !DataManager::shopProfile)
        return;
    bonusFlag = 1;
    DataManager::shopProfile->myJewel += kRewardJewels;
    DataManager::SaveData();
    ShowText(dialogLabel, "GetJewelFromTutorial");
    Activate(dialogPanel, true);
    if (Object::Exists(sfx.Get()))
        SoundManager::PlaySound(sfx, getJewelSound, false);
}

void TutorialManager::EndTutorial(Tutorial tutorial)
{
    ActivateAll(*PagesOf(tutorial).panels, false);
    Activate(filer, false);
    if (Profile* profile = FirstPlayerEntry("TutorialManager"))
    {
        // A reference, so the assignment changes the profile and not a copy. If the flag were
        // still 0 or 2 once isShowTutorial is cleared, Update would open the same tutorial again.
        int32_t& flag = tutorial == Tutorial::Menu   ? profile->TutorialMenu
                        : tutorial == Tutorial::Shop ? profile->TutorialShop
                                                     : profile->TutorialSocial;
        flag = kDone;
    }
    DataManager::SaveData();
    isShowTutorial = false;
}

void TutorialManager::RunShopStep(const char* step)
{
    if (const Ref<ShopManager> shop = FindBehaviour<ShopManager>("UI Root (2D)", "ShopManager", "TutorialManager"))
        shop->Tutorial(MenuText(step));
}

// The shop's four steps as separate methods; finishing shop pages 3 to 6 calls RunShopStep
// directly instead.
void TutorialManager::SelectSpecial() { RunShopStep(kShopSteps[0]); }
void TutorialManager::SelectItem() { RunShopStep(kShopSteps[1]); }
void TutorialManager::SelectCerrency() { RunShopStep(kShopSteps[2]); }
void TutorialManager::BuyItem() { RunShopStep(kShopSteps[3]); }

// This only asks. The tutorial stays open until ClickConfirm gets its Yes, and closeTutorial
// carries the choice from one click to the other.
void TutorialManager::OnClose(Ref<GameObject> button)
{
    const std::string name = Object::Exists(button.Get()) ? ostrac::Utf8(button->name()) : "";
    constexpr std::pair<const char*, const char*> kClosers[] = {
        {"ButtonCloseMenu", "Close Menu"}, {"ButtonCloseShop", "Close Shop"}, {"ButtonCloseSocial", "Close Social"}};
    for (const auto& [closer, tutorial] : kClosers)
    {
        if (name != closer)
            continue;
        Activate(askExitTutorial, true);
        closeTutorial = MenuText(tutorial);
    }
}

void TutorialManager::ClickConfirm(Ref<GameObject> button)
{
    const std::string name = Object::Exists(button.Get()) ? ostrac::Utf8(button->name()) : "";
    if (name == "ButtonNo")
    {
        // No leaves the page, its line and the flag as they were, so the tutorial goes on where it
        // stood.
        Activate(askExitTutorial, false);
        closeTutorial = MenuText("");
        return;
    }
    if (name != "ButtonYes")
        return;
    Activate(askExitTutorial, false);
    const std::string closing = ostrac::Utf8(closeTutorial);
    Debug::Log(MenuText(closing.c_str()).Get());
    // Leaving early hides every page and shows every control group the
    // pages hid, as finishing would have; it gives no reward.
    if (closing == "Close Menu")
    {
        EndTutorial(Tutorial::Menu);
        // Showing all the groups means the page that was left need not be known here.
        for (int32_t group = 1; group <= kMenuPages; ++group)
            SetOtherUIActive(MenuGroup(group));
    }
    else if (closing == "Close Shop")
        EndTutorial(Tutorial::Shop);
    else if (closing == "Close Social")
    {
        EndTutorial(Tutorial::Social);
        for (int32_t group = 1; group <= 4; ++group)
            SetOtherUIActive(SocialGroup(group));
        if (isLoginSucceed)
        {
            if (const Ref<LeaderboardManager> board =
                    FindBehaviour<LeaderboardManager>("BoardManager", "LeaderboardManager", "TutorialManager"))
                board->CallbackGetScore();
        }
    }
    else
    {
        DataManager::SaveData();
        isShowTutorial = false;
    }
    // Forgotten once used, so a later Yes does not name this tutorial again without a new choice.
    closeTutorial = MenuText("");
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::TutorialManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(filer, panelMenu, panelShop, panelSocial, labelMenu, labelShop, labelSocial, otherMenuUI_1,
                  otherMenuUI_2, otherMenuUI_3, otherMenuUI_4, otherMenuUI_5, otherMenuUI_6, otherSocialUI_1,
                  otherSocialUI_2, otherSocialUI_3, otherSocialUI_4, askExitTutorial, dialogLabel, dialogPanel, sfx,
                  getJewelSound);
    OSTRAC_FIELDS(dialogText, dialogId, dialogCount, countingDialog, isLoginSucceed, closeTutorial).Private();
    OSTRAC_STATIC_FIELD(isShowTutorial);
    OSTRAC_METHOD(OnClickNext);
    OSTRAC_METHOD(OnClose);
    OSTRAC_METHOD(ClickConfirm);
    OSTRAC_METHOD(LoginCallback);
    OSTRAC_METHOD(OnGetMeAndFriends);
    OSTRAC_METHOD(CallbackGetScore);
    OSTRAC_METHOD(SelectSpecial);
    OSTRAC_METHOD(SelectItem);
    OSTRAC_METHOD(SelectCerrency);
    OSTRAC_METHOD(BuyItem);
}
