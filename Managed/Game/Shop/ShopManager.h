// ShopManager: the shop screen on "UI Root (2D)" of the scene "Shop". It
// sells clothes on four pages (head, body, shoes, accessory), in-store
// accessories and special items for money or jewels, wears and takes off
// owned clothes, tries any clothing item on the model "Zidi" and shows the
// work stats with the change the tried item would bring, turns the model
// under a drag or the rotate buttons, and shows the character level panel.
// Every purchase and change of worn clothes is saved at once; the back
// button or key returns to "NewMenu" behind the curtains.
//
// Its methods live by concern: the catalogue and selection in
// ShopCatalogue.cpp, buying in ShopBuying.cpp, equipment and stats in
// ShopEquipment.cpp, the scene's flow and input in ShopFlow.cpp.
#pragma once

#include <cstdint>

#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Engine/Collider.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Toolkit/Controls/UIDraggablePanel.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "Managed/Toolkit/Widgets/UITexture.h"

namespace bookstore
{
class AchievementManager;

class ShopManager : public MonoBehaviour
{
public:
    static constexpr int32_t kClothesPages = 4;
    // The jewels a player who has not done the shop tutorial gets once.
    static constexpr int32_t kFirstVisitJewels = 3;
    // The elements of zidiTex: under a body item, and the model's own.
    static constexpr int32_t kClothedTexture = 0;
    static constexpr int32_t kOwnTexture = 1;

    // Catalogue and selection.
    void SetItemPanel();
    void SetSelectItem(const ostrac::Array<Ref<GameObject>>& items, int32_t index);
    void SetPrice();
    void CheckHaveItem();
    void SetInStoreShop();
    void SetHaveSpecial();

    // Buying. SetBuyItem refuses a price above the balance of its currency.
    void SetBuyItem();
    // One step of the shop tutorial: "SelectSpecial", "SelectItem",
    // "SelectCerrency" or "BuyItem"; any other step does nothing.
    void Tutorial(const Ref<String>& step);

    // Equipment, try-on and stats.
    void SetEquipItem(int32_t index, bool toggle);
    void TryEquipment(const Ref<String>& part, int32_t index);
    void SetEquipment();
    void SetEquipStat(bool clearTryOn);
    void SetPlayerStat();
    void SetLevelPanel();

    // The scene's flow and input.
    void Start();
    void Update();
    void ClickButton(Ref<GameObject> pressed);
    // A held pointer at the position with the horizontal movement delta; a
    // non-finite delta counts as no movement.
    void InteractiveInput(Vector2 position, float delta);
    void ClickButtonDown(Vector2 position);
    ostrac::Enumerator StartScene();
    ostrac::Enumerator MoveCurtain(int32_t slideIn);
    ostrac::Enumerator LoadScene(Ref<String> scene);

    // What the screen shows, for the screen's tests and tools.
    const Ref<String>& SelectedTab() const { return shopSelected; }
    int32_t Page() const { return shopPage; }
    int32_t SelectedIndex() const { return itemIndex; }
    int32_t SelectedPriceMoney() const { return selectedPriceMoney; }
    int32_t SelectedPriceJewel() const { return selectedPriceJewel; }
    const Ref<String>& EquipPart() const { return equipPart; }
    bool CanGoBack() const { return canBack; }
    // The back key leaves only when no curtain moves, the level panel is
    // closed, and neither the tutorial nor the cheer pop-up shows.
    bool BackKeyLeaves() const;
    // The stat texts: speed, solve, serve, money.
    Ref<String> StatText(int32_t stat) const;
    // The instance on the model in the slot (0 head ... 3 accessory).
    Ref<GameObject> OnModel(int32_t slot) const;

    // Catalogue (see the file comment for the rows' layout).
    ostrac::Array<Ref<GameObject>> panelItem;
    Ref<toolkit::UIDraggablePanel> itemPanelDraggable;
    ostrac::Array<Ref<GameObject>> itemHead;
    ostrac::Array<Ref<GameObject>> itemBody;
    ostrac::Array<Ref<GameObject>> itemShoes;
    ostrac::Array<Ref<GameObject>> itemAcc;
    ostrac::Array<Ref<GameObject>> itemInStore;
    ostrac::Array<Ref<GameObject>> itemSpecial;
    Ref<toolkit::UILabel> itemDetail;
    Ref<toolkit::UILabel> selectMoney;
    Ref<toolkit::UILabel> selectJewel;
    Ref<GameObject> buttonBuybyMoney;
    Ref<GameObject> buttonBuybyJewel;
    Ref<Transform> panelSelectedBuy;
    Ref<Transform> panelConfirmBuy;
    Ref<Transform> panelEquipItem;
    Ref<Transform> panelEquipmentShop;
    Ref<Transform> panelInStoreShop;
    Ref<Transform> panelSpecialItem;
    Ref<toolkit::UITexture> instoreDetailImage;
    Ref<toolkit::UITexture> specialDetailImage;
    ostrac::Array<Ref<Texture>> instoreImage;
    ostrac::Array<Ref<Texture>> specialImage;
    // The panel for buying jewels, shown when its local y is 0.
    Ref<Transform> panelInAppPurchase;

    // The model and what it wears: prefab n - 1 of a slot dresses it in
    // item number n; zidiTex[1] is its own texture, zidiTex[0] the one
    // under a body item.
    Ref<GameObject> zidi;
    Ref<Material> zidiMat;
    ostrac::Array<Ref<Texture>> zidiTex;
    ostrac::Array<Ref<GameObject>> heads;
    ostrac::Array<Ref<GameObject>> bodies;
    ostrac::Array<Ref<GameObject>> shoes;
    ostrac::Array<Ref<GameObject>> accs;

    // The character level panel.
    Ref<Transform> panelLevel;
    Ref<toolkit::UILabel> zidiLevel;
    Ref<toolkit::UILabel> levelLabel;
    Ref<toolkit::UILabel> expLabel;
    Ref<GameObject> levelMaxLabel;
    Ref<GameObject> nextLevel;
    Ref<GameObject> expPanel;
    ostrac::Array<Ref<GameObject>> expUI;
    Ref<GameObject> abilitySprite;
    Ref<GameObject> additionLabel;

    // Balances, stats, tabs and pages.
    Ref<toolkit::UILabel> moneyLabel;
    Ref<toolkit::UILabel> heartLabel;
    Ref<toolkit::UILabel> jewelLabel;
    Ref<toolkit::UILabel> labelSpeed;
    Ref<toolkit::UILabel> labelSolve;
    Ref<toolkit::UILabel> labelServe;
    Ref<toolkit::UILabel> labelMoney;
    Ref<GameObject> buttonBack;
    Ref<toolkit::UISprite> tabCloth;
    Ref<toolkit::UISprite> tabInStore;
    Ref<toolkit::UISprite> tabSpecial;
    Ref<GameObject> buttonItemLeft;
    Ref<GameObject> buttonItemRight;
    Ref<toolkit::UILabel> itemTitle;

    // Turning the model.
    Ref<Collider> sweepArea;
    Ref<GameObject> buttonRotateLeft;
    Ref<GameObject> buttonRotateRight;

    // Curtains, sounds and dialogs.
    Ref<GameObject> leftCurtain;
    Ref<GameObject> rightCurtain;
    Ref<GameObject> loadingImg;
    Ref<GameObject> screenFilter;
    Ref<AudioSource> sfx;
    Ref<AudioClip> loadingSound;
    Ref<AudioClip> getJewelSound;
    ostrac::Array<Ref<GameObject>> cheerPopUpMenu;
    Ref<GameObject> dialogPanel;
    Ref<toolkit::UILabel> dialogText;
    Ref<GameObject> dialogButton;
    Ref<toolkit::UILabel> askLabel;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The id of clothing item index on the current page ("Hat3" for index 2
    // of page 0), setting equipPart to the page's slot type; empty with
    // equipPart kept outside pages 0-3.
    std::string ClothingKey(int32_t index);
    // The item buttons of the slot's clothes page.
    const ostrac::Array<Ref<GameObject>>& RowOf(int32_t slot) const;
    // A purchase's deduction, refused (logged, nothing changed) when the
    // price is negative or above the balance.
    bool Deduct(int32_t& balance, int32_t price, const char* currency);
    void ChooseCurrency(bool jewel);
    // The wearable prefabs of the slot.
    const ostrac::Array<Ref<GameObject>>& PrefabsOf(int32_t slot) const;
    void TakeOff(int32_t slot);
    // Dresses the model in a new instance of the prefab in the slot; a body
    // item also puts the clothed texture on the model.
    void PutOn(int32_t slot, const Ref<GameObject>& prefab);
    void ShowModelTexture(int32_t index);
    void OpenLevelPanel();
    void ShowTab(const Ref<Transform>& shown);
    void ReadPointer();

    Ref<String> shopSelected = Str("cloth");
    int32_t shopPage = 0;
    int32_t itemIndex = 0;
    int32_t selectedPriceMoney = 0;
    int32_t selectedPriceJewel = 0;
    Ref<String> selectedCurrency;
    Ref<String> equipPart = Str("head");
    int32_t inSpeed = 0;
    int32_t inSolve = 0;
    int32_t inServe = 0;
    int32_t inMoney = 0;
    Ref<String> statSpeed = Str("");
    Ref<String> statSolve = Str("");
    Ref<String> statServe = Str("");
    Ref<String> statMoney = Str("");
    ostrac::Array<Ref<GameObject>> _equip = ostrac::Array<Ref<GameObject>>::Create(kClothesPages);
    bool canBack = true;
    Vector3 firstPos;
    Vector3 fingerRelative;
    float clickTime = 0.0f;
    Ref<AchievementManager> acheivement;
    Ref<ShopConfig> shopConfig;
    Ref<ShopProfile> shopProfile;
    Ref<ItemConfig> itemConfig;
    Ref<PlayerProfile> playerProfile;
};
}  // namespace bookstore
