// The shop scene's life: its start, the per-frame labels, tabs, page
// controls and pointer input, the button dispatcher, turning the model, the
// opening with the first-visit gift, the curtains and leaving for the menu.
#include <cmath>
#include <string>

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/Application.h"
#include "Managed/Engine/AudioListener.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/Physics.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Extensions.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/MenuScreenParts.h"
#include "Managed/Game/Screens/ScreenTransitions.h"
#include "Managed/Game/Screens/TutorialManager.h"
#include "Managed/Game/Shop/ShopManager.h"
#include "Managed/Game/Shop/ShopSlots.h"
#include "Managed/Game/Social/AchievementManager.h"
#include "Managed/Game/SoundManager.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"

namespace bookstore
{
namespace
{
// The tweens and the waits in MoveCurtain both use this length, so changing it keeps the two in
// step.
constexpr float kShopCurtainSeconds = 1.0f;
constexpr float kShopCurtainClosedZ = -10.0f;
constexpr float kShopRayLength = 100.0f;
// Degrees a second the rotate buttons turn the model; a drag turns it by
// this much per pixel a second.
constexpr float kShopTurnPerSecond = 54.0f;
constexpr float kShopFullTurn = 360.0f;
// A mouse release counts as a click only below both this distance and kShopClickSeconds; a touch
// is held to kShopTapPixels alone, with no time limit.
constexpr float kShopClickPixels = 20.0f;
constexpr float kShopClickSeconds = 0.2f;
constexpr float kShopTapPixels = 10.0f;
// The index in cheerPopUpMenu of the pop-up that StartScene opens and BackKeyLeaves checks; both
// must mean the same element.
constexpr int32_t kShopCheerPopUp = 2;
// Inclusive: with the tutorial done, 2 jewels still bring up the cheer pop-up and 3 do not.
constexpr int32_t kShopFewJewels = 2;

void ShopCurtainTo(const Ref<GameObject>& curtain, const Vector3& to)
{
    if (Object::Exists(curtain.Get()))
        toolkit::TweenPosition::Begin(curtain.Get(), kShopCurtainSeconds, to);
}

void ShowShopNumber(const Ref<toolkit::UILabel>& label, int32_t value)
{
    if (Object::Exists(label.Get()))
        label->set_text(shop::Number(value));
}

void ShowShopString(const Ref<toolkit::UILabel>& label, const Ref<String>& text)
{
    if (Object::Exists(label.Get()) && text)
        label->set_text(text);
}

void NameShopSprite(const Ref<toolkit::UISprite>& sprite, const char* name)
{
    if (Object::Exists(sprite.Get()))
        sprite->set_spriteName(Str(name));
}

// Index of the pressed object in the row; -1 when it is none of them.
int32_t ShopIndexIn(const ostrac::Array<Ref<GameObject>>& row, const Ref<GameObject>& pressed)
{
    // An unset row ends the loop at once and gives -1, so callers can pass rows the scene has not
    // filled.
    for (int32_t i = 0; row && i < row.Length(); ++i)
    {
        if (IsObject(pressed, row[i]))
            return i;
    }
    return -1;
}

// Casts a ray from the camera on the object named "Camera" through a screen position. It gives
// false when that object or its camera is absent, and hit may be read only after true.
bool ShopRayHit(const Vector2& position, RaycastHit& hit)
{
    const Ref<GameObject> holder = GameObject::Find(Str("Camera"));
    const Ref<Camera> camera = Object::Exists(holder.Get()) ? holder->GetComponent<Camera>() : nullptr;
    return camera && Physics::Raycast(camera->ScreenPointToRay(Vector3(position)), hit, kShopRayLength);
}

bool ShopRayHitsObject(const RaycastHit& hit, const Ref<GameObject>& object)
{
    const Ref<Collider> collider = hit.collider();
    return collider && IsObject(collider->gameObject(), object);
}
}  // namespace

void ShopManager::Start()
{
    // The data must be loaded before the profile and config references below are taken, and those
    // references must be set before the panel calls that follow, which work on this object's
    // state.
    acheivement = FindBehaviour<AchievementManager>("AchievementListener", "AchievementManager", "ShopManager");
    // A run that starts in the shop has had no title screen to read the
    // game's data and texts.
    if (!DataManager::IsLoaded)
    {
        DataManager::LoadData();
        TextManager::Init();
    }
    shopConfig = DataManager::shopConfig;
    shopProfile = DataManager::shopProfile;
    itemConfig = DataManager::itemConfig;
    playerProfile = DataManager::player;
    CheckHaveItem();
    SetItemPanel();
    SetInStoreShop();
    StartCoroutine(StartScene());
    SetHaveSpecial();
    AudioListener::set_volume(SoundManager::soundOn ? 1.0f : 0.0f);
    ShowText(askLabel, "ExitTutorial");
    SetLevelPanel();
}

// Labels, tab sprites and page controls are set again from the current state in each frame, so
// code that changes a balance, a stat text, the tab or the page need not refresh them itself.
void ShopManager::Update()
{
    if (shopProfile)
    {
        ShowShopNumber(moneyLabel, shopProfile->myMoney);
        ShowShopNumber(heartLabel, shopProfile->myHappy);
        ShowShopNumber(jewelLabel, shopProfile->myJewel);
    }
    ShowShopString(labelSpeed, statSpeed);
    ShowShopString(labelSolve, statSolve);
    ShowShopString(labelServe, statServe);
    ShowShopString(labelMoney, statMoney);

    struct TabSprites
    {
        const char* tab;
        const char* cloth;
        const char* inStore;
        const char* special;
    };
    // Each row gives the sprite names for all three tabs while one is selected. With "instore"
    // selected they are friend2, book1 and star2: the selected tab takes the name ending in 1, the
    // others the one ending in 2.
    static constexpr TabSprites kTabs[] = {
        {"cloth", "friend1", "book2", "star2"},
        {"instore", "friend2", "book1", "star2"},
        {"special", "friend2", "book2", "star1"},
    };
    for (const TabSprites& tab : kTabs)
    {
        if (!shopSelected->Equals(tab.tab))
            continue;
        NameShopSprite(tabCloth, tab.cloth);
        NameShopSprite(tabInStore, tab.inStore);
        NameShopSprite(tabSpecial, tab.special);
    }
    // The range check guards the index into kClothingSlots. Page 0 hides the left button and page
    // 3 the right one; page 3 is titled "Accessories" while equipPart becomes "Acc".
    if (shopPage >= 0 && shopPage < kClothesPages)
    {
        ActivateRecursively(buttonItemLeft, shopPage > 0);
        ActivateRecursively(buttonItemRight, shopPage < kClothesPages - 1);
        if (Object::Exists(itemTitle.Get()))
            itemTitle->set_text(Str(shop::kClothingSlots[shopPage].title));
        equipPart = Str(shop::kClothingSlots[shopPage].type);
    }
    // Pointer input comes before the key: a click that opens the level panel clears canBack, so
    // Escape in the same frame no longer leaves the shop.
    ReadPointer();
    if (Input::GetKeyUp(KeyCode::Escape) && BackKeyLeaves())
        StartCoroutine(LoadScene(Str("NewMenu")));
}

bool ShopManager::BackKeyLeaves() const
{
    // A pop-up that is absent from the scene counts as not showing and does not hold the back key.
    const Ref<GameObject> cheer = bookstore::At(cheerPopUpMenu, kShopCheerPopUp);
    return canBack && !TutorialManager::isShowTutorial && !(Object::Exists(cheer.Get()) && cheer->activeSelf());
}

// Turns raw input into three actions: a held pointer goes to InteractiveInput, a press to
// ClickButtonDown, and a short release to OpenLevelPanel. The mouse is read only while there is no
// touch, so one gesture is not handled twice.
void ShopManager::ReadPointer()
{
    if (Input::touchCount() < 1)
    {
        const Vector3 mouse = Input::mousePosition();
        if (Input::GetMouseButton(0))
        {
            InteractiveInput(Vector2(mouse.x, mouse.y), Input::GetAxis(Str("Mouse X")));
            // Held time is added before the press check below resets it, so the frame of the press
            // itself does not count towards the click.
            clickTime += Time::deltaTime();
        }
        if (Input::GetMouseButtonDown(0))
        {
            clickTime = 0.0f;
            ClickButtonDown(Vector2(mouse.x, mouse.y));
        }
        if (Input::GetMouseButtonUp(0))
        {
            // The distance runs from firstPos, which ClickButtonDown sets. A release 12 pixels
            // away after 0.15 seconds opens the level panel; the same movement over 0.3 seconds is
            // a drag and does not.
            fingerRelative = mouse - firstPos;
            if (fingerRelative.magnitude() < kShopClickPixels && clickTime < kShopClickSeconds)
                OpenLevelPanel();
        }
        return;
    }
    for (int32_t i = 0; i < Input::touchCount(); ++i)
    {
        const Touch touch = Input::GetTouch(i);
        switch (touch.phase())
        {
            case MoxelEngine::TouchPhase::Moved:
            case MoxelEngine::TouchPhase::Stationary:
                InteractiveInput(touch.position(), touch.deltaPosition().x);
                break;
            case MoxelEngine::TouchPhase::Began:
                ClickButtonDown(touch.position());
                break;
            case MoxelEngine::TouchPhase::Ended:
                // Same test as for the mouse but with the tighter pixel limit: 12 pixels of
                // movement is already too far here.
                fingerRelative = Input::mousePosition() - firstPos;
                if (fingerRelative.magnitude() < kShopTapPixels)
                    OpenLevelPanel();
                break;
            default:
                break;
        }
    }
}

// Moves the model out of view while the panel is up and blocks the back key. "ButtonCloseLevel" in
// ClickButton undoes all three steps, so a change here needs its counterpart there.
void ShopManager::OpenLevelPanel()
{
    shop::Show(panelLevel, true);
    MoveToHeight(zidi, kHiddenPanelY);
    canBack = false;
}

void ShopManager::ShowTab(const Ref<Transform>& shown)
{
    // Compares by identity, so showing one tab panel also hides the other two and no caller has to
    // know which was open.
    for (const Ref<Transform>& tab : {panelEquipmentShop, panelInStoreShop, panelSpecialItem})
        shop::Show(tab, tab.Get() == shown.Get());
}

// Dispatches a press by object reference or by exact object name. The checks are separate ifs, not
// an else chain, so every one that matches runs, in this order; renaming a button in the scene
// breaks the branches that compare names.
void ShopManager::ClickButton(Ref<GameObject> pressed)
{
    if (!Object::Exists(pressed.Get()))
        return;
    const std::string name = ostrac::Utf8(pressed->name());
    if (IsObject(pressed, buttonBack))
        StartCoroutine(LoadScene(Str("NewMenu")));
    if (name == "ButtonCloth")
    {
        shopSelected = Str("cloth");
        // No button has index -1, so this clears the selection before SetItemPanel runs.
        itemIndex = -1;
        SetItemPanel();
        ShowTab(panelEquipmentShop);
    }
    if (name == "ButtonInStore" || name == "ButtonSpecial")
    {
        const bool inStore = name == "ButtonInStore";
        shopSelected = Str(inStore ? "instore" : "special");
        // Unlike the clothes tab, these two tabs open with their first item selected.
        itemIndex = 0;
        SetSelectItem(inStore ? itemInStore : itemSpecial, 0);
        ShowTab(inStore ? panelInStoreShop : panelSpecialItem);
    }
    if (name == "ButtonLevel")
        OpenLevelPanel();
    if (name == "ButtonCloseLevel")
    {
        shop::Show(panelLevel, false);
        MoveToHeight(zidi, 0.0f);
        canBack = true;
    }
    if (IsObject(pressed, buttonBuybyMoney))
        ChooseCurrency(false);
    if (IsObject(pressed, buttonBuybyJewel))
        ChooseCurrency(true);
    if (name == "ButtonCancelBuy")
    {
        shop::Show(panelConfirmBuy, false);
        shop::Show(panelSelectedBuy, true);
    }
    if (name == "ButtonConfirmBuy")
    {
        // The panels swap back before the purchase is tried, so the confirmation closes even if
        // SetBuyItem refuses the price. CheckHaveItem comes last so that it works from the state
        // after the purchase.
        shop::Show(panelConfirmBuy, false);
        shop::Show(panelSelectedBuy, true);
        SetBuyItem();
        CheckHaveItem();
    }
    if (name == "Sprite (Equip)")
        SetEquipItem(itemIndex, true);
    // The page buttons are hidden at the ends; a press that reaches one
    // there anyway keeps the page.
    if (IsObject(pressed, buttonItemLeft) && shopPage > 0)
    {
        --shopPage;
        SetItemPanel();
    }
    if (IsObject(pressed, buttonItemRight) && shopPage < kClothesPages - 1)
    {
        ++shopPage;
        SetItemPanel();
    }
    // Searches the rows of all four slots, whatever page is open. The third button of the shoes
    // row gives slot 2 and index 2, so TryEquipment receives "shoes" and 2. Pressing the index
    // already selected calls SetItemPanel instead of trying the item on.
    for (int32_t slot = 0; slot < shop::kSlotCount; ++slot)
    {
        const int32_t pressedIndex = ShopIndexIn(RowOf(slot), pressed);
        if (pressedIndex < 0)
            continue;
        if (pressedIndex == itemIndex)
            SetItemPanel();
        else
        {
            TryEquipment(Str(shop::kClothingSlots[slot].part), pressedIndex);
            SetSelectItem(RowOf(slot), pressedIndex);
        }
    }
    if (const int32_t j = ShopIndexIn(itemInStore, pressed); j >= 0)
    {
        Debug::Log((name + " : " + std::to_string(j)).c_str());
        SetSelectItem(itemInStore, j);
    }
    if (const int32_t k = ShopIndexIn(itemSpecial, pressed); k >= 0)
        SetSelectItem(itemSpecial, k);
    if (IsObject(pressed, dialogButton))
        ActivateRecursively(dialogPanel, false);
}

// Turns the model according to what lies under the pointer: a rotate button turns it at a steady
// rate, while the sweep area follows the movement delta. Nothing happens if the ray hits nothing
// or the model is absent.
void ShopManager::InteractiveInput(Vector2 position, float delta)
{
    RaycastHit hit;
    if (!ShopRayHit(position, hit) || !Object::Exists(zidi.Get()))
        return;
    // A device that reports no axis gives no movement, never a lost angle.
    if (!std::isfinite(delta))
        delta = 0.0f;
    const Ref<Transform> model = zidi->transform();
    Vector3 angles = model->localEulerAngles();
    // Scaled by frame time, so a held button turns at the same speed at any frame rate: a frame of
    // 0.02 seconds gives 1.08 degrees.
    const float step = kShopTurnPerSecond * Time::deltaTime();
    // The angle is kept near the range 0 to 360 by jumping between its ends, which are the same
    // orientation. Turning left restarts from 0 at 360, and turning right restarts from 360 at 0.
    if (ShopRayHitsObject(hit, buttonRotateLeft))
        angles.y = angles.y >= kShopFullTurn ? 0.0f : angles.y + step;
    if (ShopRayHitsObject(hit, buttonRotateRight))
        angles.y = angles.y <= 0.0f ? kShopFullTurn : angles.y - step;
    if (hit.collider() && Object::Exists(sweepArea.Get()) && hit.collider().Get() == sweepArea.Get())
    {
        // A positive delta lowers the angle. With a step of 1.08 and a delta of 5, an angle of 90
        // becomes 84.6; from 3 it would fall to -2.4 and is set to 360.
        angles.y = angles.y > kShopFullTurn ? 0.0f : angles.y - step * delta;
        if (angles.y < 0.0f)
            angles.y = kShopFullTurn;
    }
    model->set_localEulerAngles(angles);
}

// Records where a press on the sweep area began, as the origin for the click distance in
// ReadPointer. A press anywhere else leaves firstPos as it was.
void ShopManager::ClickButtonDown(Vector2 position)
{
    RaycastHit hit;
    if (ShopRayHit(position, hit) && hit.collider() && Object::Exists(sweepArea.Get()) &&
        hit.collider().Get() == sweepArea.Get())
        firstPos = Vector3(position.x, position.y, 0.0f);
}

ostrac::Enumerator ShopManager::StartScene()
{
    // Everything below waits until the curtains are open, so the gift dialog and the cheer pop-up
    // do not appear behind them.
    co_yield StartCoroutine(MoveCurtain(1));
    TutorialManager::mode = TutorialMode::Shop;
    if (Object::Exists(zidi.Get()))
    {
        if (const Ref<Animation> animation = zidi->GetComponent<Animation>())
        {
            // Looping is set on the state before Play, so the stand animation repeats from its
            // first run; a model without that state still gets the Play call.
            if (const Ref<AnimationState> stand = animation->GetState(Str("stand2")))
                stand->set_wrapMode(WrapMode::Loop);
            animation->Play(Str("stand2"));
        }
    }
    // Without a player entry or a shop profile there is no gift and no pop-up, but the model is
    // already standing by then.
    Profile* profile = FirstPlayerEntry("ShopManager.StartScene");
    if (profile == nullptr || !shopProfile)
        co_return;
    // The gift is given once per profile and saved at once, so leaving
    // without a purchase keeps it and a later visit gives none.
    if (profile->TutorialShop == Profile::kTutorialNeverShown && shopProfile->firstVisitGift == 0)
    {
        // The jewels and the flag both change before the single save, so the stored data holds the
        // two together. A player with 0 jewels goes on with 3.
        shopProfile->myJewel += kFirstVisitJewels;
        shopProfile->firstVisitGift = 1;
        DataManager::SaveData();
        Debug::Log("ShopManager: the first-visit jewels are given and saved.");
        ShowText(dialogText, "GetJewelFromTutorialShop");
        ActivateRecursively(dialogPanel, true);
        SoundManager::PlaySound(sfx, getJewelSound, false);
    }
    if (shopProfile->myJewel <= kShopFewJewels && profile->TutorialShop == Profile::kTutorialDone)
        ActivateRecursively(bookstore::At(cheerPopUpMenu, kShopCheerPopUp), true);
}

// Any nonzero slideIn opens the curtains, zero closes them. The back key is blocked from the
// start; opening releases it at the end, while closing leaves it blocked for the scene change that
// follows in LoadScene.
ostrac::Enumerator ShopManager::MoveCurtain(int32_t slideIn)
{
    canBack = false;
    if (slideIn != 0)
    {
        // The right curtain takes the negated x of the left one, so the two move as mirror images.
        ShopCurtainTo(leftCurtain, Vector3(kCurtainOpenX, 0.0f, 0.0f));
        ShopCurtainTo(rightCurtain, Vector3(-kCurtainOpenX, 0.0f, 0.0f));
        // Waits for the full tween and a settling time, so the filter goes off and the back key
        // comes on only once the curtains are at rest.
        co_yield WaitForSeconds::Create(kShopCurtainSeconds + kCurtainSettleSeconds);
        Activate(screenFilter, false);
        canBack = true;
        co_return;
    }
    // The filter goes on before the curtains start to close, the reverse of the opening, where it
    // goes off last.
    Activate(screenFilter, true);
    ShopCurtainTo(leftCurtain, Vector3(kCurtainClosedX, 0.0f, kShopCurtainClosedZ));
    ShopCurtainTo(rightCurtain, Vector3(-kCurtainClosedX, 0.0f, kShopCurtainClosedZ));
    co_yield WaitForSeconds::Create(kShopCurtainSeconds);
    if (Object::Exists(sfx.Get()))
        SoundManager::PlaySound(sfx, loadingSound, false);
    co_yield WaitForSeconds::Create(kCurtainSettleSeconds);
    Activate(loadingImg, true);
    // Keeps the loading picture up for its set time before this routine ends, since LoadScene
    // loads the level as soon as it does.
    co_yield WaitForSeconds::Create(kLoadingSeconds);
}

ostrac::Enumerator ShopManager::LoadScene(Ref<String> scene)
{
    // The level may load only after the closing has run to its end; without this wait the scene
    // would change while the curtains still move.
    co_yield StartCoroutine(MoveCurtain(0));
    Application::LoadLevel(scene);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::ShopManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(panelItem, itemPanelDraggable, itemHead, itemBody, itemShoes, itemAcc, itemInStore, itemSpecial,
                  itemDetail, selectMoney, selectJewel, buttonBuybyMoney, buttonBuybyJewel, panelSelectedBuy,
                  panelConfirmBuy, panelEquipItem, panelEquipmentShop, panelInStoreShop, panelSpecialItem,
                  instoreDetailImage, specialDetailImage, instoreImage, specialImage, panelInAppPurchase, zidi, zidiMat,
                  zidiTex, heads, bodies, shoes, accs, panelLevel, zidiLevel, levelLabel, expLabel, levelMaxLabel,
                  nextLevel, expPanel, expUI, abilitySprite, additionLabel, moneyLabel, heartLabel, jewelLabel,
                  labelSpeed, labelSolve, labelServe, labelMoney, buttonBack, tabCloth, tabInStore, tabSpecial,
                  buttonItemLeft, buttonItemRight, itemTitle, sweepArea, buttonRotateLeft, buttonRotateRight,
                  leftCurtain, rightCurtain, loadingImg, screenFilter, sfx, loadingSound, getJewelSound, cheerPopUpMenu,
                  dialogPanel, dialogText, dialogButton, askLabel);
    // These are the private members of the class, listed apart so that Private applies to them and
    // not to the scene references above.
    OSTRAC_FIELDS(shopSelected, shopPage, itemIndex, selectedPriceMoney, selectedPriceJewel, selectedCurrency,
                  equipPart, inSpeed, inSolve, inServe, inMoney, statSpeed, statSolve, statServe, statMoney, _equip,
                  canBack, firstPos, fingerRelative, clickTime, acheivement, shopConfig, shopProfile, itemConfig,
                  playerProfile)
        .Private();
    OSTRAC_METHOD(ClickButton);
    OSTRAC_METHOD(Tutorial);
    OSTRAC_METHOD(StartScene);
    OSTRAC_METHOD(MoveCurtain);
    OSTRAC_METHOD(LoadScene);
}
