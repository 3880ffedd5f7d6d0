// The shop screen on the built data and the game's own tables: selecting,
// pricing and owning items, buying with money and jewels, wearing, trying
// on and the stat texts, the level panel, the tabs and pages, turning the
// model, the back key, and the first-visit gift.
#include <gtest/gtest.h>

#include <cmath>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Time.h"
#include "Managed/Game/Player/PlayerControl.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/MenuScreenParts.h"
#include "Managed/Game/Screens/TutorialManager.h"
#include "Managed/Game/Shop/EquipmentGenerator.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Runtime/Input/TouchMouseSimulation.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Managed/Game/Shop/OnBuiltData/ShopScreenFixture.h"
#include "Tests/Support/HostFinger.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace shopscreentests
{
using bookstore::DataManager;
using bookstore::ShopManager;
using MoxelEngine::GameObject;
using MoxelEngine::Vector4;
using ostrac::Ref;
using ostrac::String;
using shoptest::ColliderOn;
using shoptest::EntryOf;
using shoptest::FirstPlayer;
using shoptest::MakeShop;
using shoptest::OnBuiltData;
using shoptest::Owned;
using shoptest::ShopScreen;
using shoptest::Shown;
using shoptest::SpriteOf;
using shoptest::TextOf;
using shoptest::Wallet;

using ShopOnBuiltData = StartupTest;

// Index of speed in StatText; the equipment scenario reads money at index 3.
constexpr int32_t kSpeed = 0;

// A screen started and opened, on the clothes tab's head page.
ShopScreen OpenShop()
{
    // The first frame after this runs the shop's Start, so records that the opening depends on,
    // such as TutorialShop, the jewels or a worn item, must be set before the call.
    ShopScreen screen = MakeShop();
    shoptest::RunFrames(shoptest::kOpeningFrames);
    return screen;
}

// Passes the shop's own button object, while PressNamed passes a new object that shares nothing
// with the screen but its name. PressNamed therefore works for buttons the shop tells apart by
// name.
void Press(ShopManager& shop, const Ref<GameObject>& button) { shop.ClickButton(button); }
void PressNamed(ShopManager& shop, const char* name) { shop.ClickButton(shoptest::Named(name)); }

// Goes to the clothes page and selects item index there.
void SelectClothing(ShopManager& shop, int32_t page, int32_t index)
{
    // Steps with the page buttons as a player would. The page must be 0 to 3: pressing right on
    // page 3 stays there, so a larger number would never end the loop.
    while (shop.Page() < page)
        Press(shop, shop.buttonItemRight);
    while (shop.Page() > page)
        Press(shop, shop.buttonItemLeft);
    // Indexed by page number, so the order must stay head, body, shoes, accessories. Pressing an
    // item that is already selected clears it, so calling this twice with the same arguments
    // selects and then deselects.
    const ostrac::Array<Ref<GameObject>>* rows[] = {&shop.itemHead, &shop.itemBody, &shop.itemShoes, &shop.itemAcc};
    Press(shop, (*rows[page])[index]);
}

// Each part changes the loaded catalogue or profile directly and then looks at what the shop
// shows. The parts run on one screen in order, so the Hat3 marked as owned halfway is still owned
// at the end.
TEST_F(ShopOnBuiltData, SelectionShowsPricesDescriptionOwnedMarkersAndTheRightPanel)
{
    OnBuiltData("catalogue", [] {
        // With the tutorial marked done the opening gives no gift, so the scenario begins without
        // the first-visit dialog.
        FirstPlayer().TutorialShop = bookstore::Profile::kTutorialDone;
        ShopScreen screen = OpenShop();
        ShopManager& shop = *screen.shop;

        // Nothing selected on the opened clothes page.
        EXPECT_EQ(-1, shop.SelectedIndex());
        EXPECT_EQ("0", TextOf(shop.selectMoney));
        EXPECT_EQ("0", TextOf(shop.selectJewel));
        EXPECT_EQ("", TextOf(shop.itemDetail));
        EXPECT_FALSE(ColliderOn(shop.buttonBuybyMoney));
        EXPECT_FALSE(ColliderOn(shop.buttonBuybyJewel));
        for (const Ref<MoxelEngine::Transform>& panel :
             {shop.panelSelectedBuy, shop.panelConfirmBuy, shop.panelEquipItem})
            EXPECT_FALSE(Shown(panel));

        // "Hat3" costs jewels only; its description comes from the text table.
        SelectClothing(shop, 0, 2);
        // "BTNAc" is the background of the selected button and "BTN" the plain one, so one row
        // shows both states.
        EXPECT_EQ("BTNAc", SpriteOf(shop.itemHead[2]));
        EXPECT_EQ("BTN", SpriteOf(shop.itemHead[0]));
        EXPECT_EQ("0", TextOf(shop.selectMoney));
        EXPECT_EQ("10", TextOf(shop.selectJewel));
        EXPECT_EQ("Hat3: a fine piece for the clerk.", TextOf(shop.itemDetail));
        // Each buy button follows its own price: 0 money switches the money button off, while 10
        // jewels leave the jewel button on.
        EXPECT_FALSE(ColliderOn(shop.buttonBuybyMoney));
        EXPECT_TRUE(ColliderOn(shop.buttonBuybyJewel));
        EXPECT_TRUE(Shown(shop.panelSelectedBuy));

        // Both prices 0, and a negative one from a bad catalogue: not for sale.
        for (const int32_t price : {0, -50})
        {
            for (int32_t i = 0; i < DataManager::shopConfig->shopItems->Count(); ++i)
            {
                // Changes the catalogue in memory, which the shop reads at the next selection.
                // Hat1 keeps the last value, -50, for the rest of this scenario.
                bookstore::ShopItem& item = *(*DataManager::shopConfig->shopItems)[i];
                if (ostrac::Utf8(item.id) == "Hat1")
                    item.Price = item.JewelPrice = price;
            }
            // A new capture for each price keeps the messages of one pass out of the next.
            LogCapture log;
            SelectClothing(shop, 0, 0);
            EXPECT_FALSE(ColliderOn(shop.buttonBuybyMoney)) << price;
            EXPECT_FALSE(ColliderOn(shop.buttonBuybyJewel)) << price;
            // Checks both directions: -50 must be logged, and 0 must not be, since it means not
            // for sale without being an error.
            EXPECT_EQ(price < 0, log.Contains("negative price")) << price;
            SelectClothing(shop, 0, 0);  // re-pressing clears the selection
        }

        // An owned "Hat3" lights the third head button.
        EntryOf("Hat3")->HasItem = 1;
        // HasItem was changed behind the shop's back, so the markers stay as they were until the
        // shop is told to read the profile again.
        shop.CheckHaveItem();
        EXPECT_TRUE(Owned(shop.itemHead[2]));
        EXPECT_FALSE(Owned(shop.itemHead[0]));

        // A clothing item without a profile entry gains one, unworn.
        for (int32_t i = Wallet().equipments->Count() - 1; i >= 0; --i)
        {
            // Walking from the end keeps the indexes still to come valid, because RemoveAt shifts
            // only the entries behind the removed one.
            if ((*Wallet().equipments)[i].Get() == EntryOf("Body3"))
                Wallet().equipments->RemoveAt(i);
        }
        SelectClothing(shop, 1, 2);
        // Stops here when the entry is missing, since the next lines read through the pointer.
        ASSERT_NE(nullptr, EntryOf("Body3"));
        EXPECT_EQ("Body", ostrac::Utf8(EntryOf("Body3")->Type));
        EXPECT_EQ(0, EntryOf("Body3")->HasItem);
        EXPECT_EQ(0, EntryOf("Body3")->Status);

        // A profile id without a number is logged and skipped.
        EntryOf("Hat2")->id = String::Create("HatTrick");
        // EntryOf compares whole ids, so the renamed entry is found by its new name. It is marked
        // owned so that CheckHaveItem has a reason to look for its number.
        EntryOf("HatTrick")->HasItem = 1;
        LogCapture log;
        shop.CheckHaveItem();
        EXPECT_TRUE(log.Contains("'HatTrick' holds no item number"));
        // The entry without a number does not cost Hat3 its marker.
        EXPECT_TRUE(Owned(shop.itemHead[2]));
    });
}

// Runs a purchase on both sides of the exact price, then reloads the records to see what was
// saved, then lowers the balance between the two presses of a purchase, and last buys from a row
// outside the clothes pages.
TEST_F(ShopOnBuiltData, BuyingNeedsTheBalanceDeductsOnceAndSaves)
{
    OnBuiltData("buying", [] {
        FirstPlayer().TutorialShop = bookstore::Profile::kTutorialDone;
        ShopScreen screen = OpenShop();
        ShopManager& shop = *screen.shop;
        // "Hat1" costs 100 money.
        struct
        {
            // At 99 the buy button leaves the price panel up and the balance at 99. At 100 the
            // confirmation appears, and confirming takes 100 - 100 = 0, so a balance equal to the
            // price is enough.
            int32_t balance;
            bool confirms;
            int32_t after;
        } const kCases[] = {{99, false, 99}, {100, true, 0}};
        for (const auto& c : kCases)
        {
            Wallet().myMoney = c.balance;
            SelectClothing(shop, 0, 0);
            // Makes sure that Hat1 is selected at its expected price; the two balances mean
            // nothing at another price.
            ASSERT_EQ(100, shop.SelectedPriceMoney());
            Press(shop, shop.buttonBuybyMoney);
            EXPECT_EQ(c.confirms, Shown(shop.panelConfirmBuy)) << c.balance;
            EXPECT_EQ(!c.confirms, Shown(shop.panelSelectedBuy)) << c.balance;
            if (c.confirms)
                PressNamed(shop, "ButtonConfirmBuy");
            EXPECT_EQ(c.after, Wallet().myMoney) << c.balance;
            EXPECT_EQ(c.confirms ? 1 : 0, EntryOf("Hat1")->HasItem) << c.balance;
            // Presses the same item again to clear the selection. Without this the SelectClothing
            // of the next pass would deselect Hat1.
            SelectClothing(shop, 0, 0);
        }
        // Bought, unworn, the equip panel shown, and saved.
        EXPECT_EQ(0, EntryOf("Hat1")->Status);
        SelectClothing(shop, 0, 0);
        EXPECT_TRUE(Shown(shop.panelEquipItem));
        EXPECT_FALSE(Shown(shop.panelSelectedBuy));
        // Reads the records back, so the two checks below see saved values and not those the
        // purchase left in memory.
        DataManager::LoadProfile();
        EXPECT_EQ(1, EntryOf("Hat1")->HasItem);
        EXPECT_EQ(0, Wallet().myMoney);

        // A confirmation that reaches SetBuyItem above the balance is refused.
        Wallet().myJewel = 4;
        SelectClothing(shop, 0, 2);
        {
            LogCapture log;
            // 20 jewels cover Hat3's 10, so the buy button leads to the confirmation. Going down
            // to 4 before confirming makes the check at payment the one that has to refuse.
            Wallet().myJewel = 20;
            Press(shop, shop.buttonBuybyJewel);
            Wallet().myJewel = 4;
            PressNamed(shop, "ButtonConfirmBuy");
            EXPECT_TRUE(log.Contains("cannot be paid"));
        }
        EXPECT_EQ(4, Wallet().myJewel);
        EXPECT_EQ(0, EntryOf("Hat3")->HasItem);

        // An in-store accessory leaves its row without a selection.
        PressNamed(shop, "ButtonInStore");
        EXPECT_EQ("instore", ostrac::Utf8(shop.SelectedTab()));
        EXPECT_TRUE(Shown(shop.panelInStoreShop));
        EXPECT_FALSE(Shown(shop.panelEquipmentShop));
        // No item is pressed on this tab: the purchase of entry 0 below shows that opening the tab
        // already selects the first one. Its price is the whole 200.
        Wallet().myMoney = 200;
        Press(shop, shop.buttonBuybyMoney);
        PressNamed(shop, "ButtonConfirmBuy");
        EXPECT_EQ(0, Wallet().myMoney);
        EXPECT_EQ(1, (*Wallet().storeAccessories)[0]->HasItem);
        // Unlike a bought hat, which stays selected and offers to be worn, an accessory has
        // nothing to follow, so the selection goes back to -1.
        EXPECT_EQ(-1, shop.SelectedIndex());
        EXPECT_TRUE(Owned(shop.itemInStore[0]));
        // With no selection each button of the row must be back to its plain background.
        for (int32_t i = 0; i < shoptest::kButtonsPerRow; ++i)
            EXPECT_EQ("BTN", SpriteOf(shop.itemInStore[i])) << i;
        EXPECT_EQ("0", TextOf(shop.selectMoney));
    });
}

// The steps are sent as messages to the tutorial's component, which drives the same shop the
// scenario then reads.
TEST_F(ShopOnBuiltData, TheTutorialsFourStepsBuyTheFirstSpecialItemWithTheGift)
{
    OnBuiltData("tutorial", [] {
        FirstPlayer().TutorialShop = bookstore::Profile::kTutorialNeverShown;
        Wallet().myJewel = 0;
        ShopScreen screen = OpenShop();
        // The gift is what pays for the item, so the scenario stops if it was not given: 0 jewels
        // before, 3 after opening.
        ASSERT_EQ(ShopManager::kFirstVisitJewels, Wallet().myJewel);
        const Ref<GameObject> guide = shoptest::Named("Tutorial Guide");
        guide->AddComponent<bookstore::TutorialManager>();
        // These strings are message names matched by spelling, "SelectCerrency" included, and the
        // order matters: tab, item, currency, purchase.
        for (const char* step : {"SelectSpecial", "SelectItem", "SelectCerrency", "BuyItem"})
            guide->SendMessage(String::Create(step));
        EXPECT_EQ("special", ostrac::Utf8(screen.shop->SelectedTab()));
        EXPECT_EQ(1, (*Wallet().specialItem)[0]->HasItem);
        // The item costs the whole gift, 3 - 3 = 0, which leaves nothing for the second run below.
        EXPECT_EQ(0, Wallet().myJewel);
        EXPECT_TRUE(Owned(screen.shop->itemSpecial[0]));

        // A second run of the steps finds too few jewels and buys nothing.
        (*Wallet().specialItem)[0]->HasItem = 0;
        for (const char* step : {"SelectCerrency", "BuyItem"})
            guide->SendMessage(String::Create(step));
        EXPECT_EQ(0, Wallet().myJewel);
        EXPECT_EQ(0, (*Wallet().specialItem)[0]->HasItem);
    });
}

// Leaving the first run of the shop's tutorial on page 3, before any of its
// steps ran, marks it seen and buys nothing.
TEST_F(ShopOnBuiltData, LeavingTheShopsTutorialBeforeItsStepsMarksItSeenAndBuysNothing)
{
    OnBuiltData("tutorial-left", [] {
        using bookstore::TutorialManager;
        FirstPlayer().TutorialShop = bookstore::Profile::kTutorialNeverShown;
        Wallet().myJewel = 0;
        ShopScreen screen = OpenShop();
        const Ref<TutorialManager> guide = shoptest::Named("Tutorial Guide")->AddComponent<TutorialManager>();
        // The mode and isShowTutorial are static, so they belong to no single guide object. The
        // mode has to be set before Update, which starts the tutorial for that mode.
        TutorialManager::mode = bookstore::TutorialMode::Shop;
        guide->Update();
        ASSERT_TRUE(TutorialManager::isShowTutorial);
        // Every line of pages 1 and 2; page 2's last tap opens page 3.
        for (const char* button : {"ButtonNextShop1", "ButtonNextShop2"})
        {
            // Read once before the taps, because the last tap opens the next page and a count read
            // inside the loop could then be that page's.
            const int32_t lines = guide->LineCount();
            for (int32_t line = 0; line < lines; ++line)
                guide->OnClickNext(shoptest::Named(button));
        }
        // Closing takes two steps: the close button asks, and "ButtonYes" confirms. The tutorial
        // counts as left only after the second.
        guide->OnClose(shoptest::Named("ButtonCloseShop"));
        guide->ClickConfirm(shoptest::Named("ButtonYes"));

        EXPECT_EQ(bookstore::Profile::kTutorialDone, FirstPlayer().TutorialShop);
        EXPECT_FALSE(TutorialManager::isShowTutorial);
        EXPECT_NE("special", ostrac::Utf8(screen.shop->SelectedTab()));
        EXPECT_EQ(0, (*Wallet().specialItem)[0]->HasItem);
        // The gift comes from opening the shop and not from the tutorial's steps, so its 3 jewels
        // are still there, unspent.
        EXPECT_EQ(ShopManager::kFirstVisitJewels, Wallet().myJewel);
        // One more Update would start the tutorial again if TutorialShop had not been changed.
        guide->Update();
        EXPECT_FALSE(TutorialManager::isShowTutorial) << "a tutorial seen does not start again";
        DataManager::LoadProfile();
        EXPECT_EQ(bookstore::Profile::kTutorialDone, FirstPlayer().TutorialShop) << "saved";
    });
}

// Stats are checked in two places: the profile's Speed, Solve and Money, which count worn items,
// and StatText, which adds the level's share and shows in brackets what the tried item would
// change.
TEST_F(ShopOnBuiltData, WearingTryingOnAndTheStatTexts)
{
    OnBuiltData("equipment", [] {
        FirstPlayer().TutorialShop = bookstore::Profile::kTutorialDone;
        for (const char* id : {"Hat1", "Hat2", "Body1"})
            EntryOf(id)->HasItem = 1;
        // Set before the shop opens, because the opening dresses the model from the items whose
        // Status is 1.
        EntryOf("Hat1")->Status = 1;
        ShopScreen screen = OpenShop();
        ShopManager& shop = *screen.shop;
        ASSERT_TRUE(shop.OnModel(0));
        // The name shows that the head on the model is an instance of the first hat prefab and not
        // the prefab itself.
        EXPECT_EQ("Hat1Prefab(Clone)", ostrac::Utf8(shop.OnModel(0)->name()));

        shop.SetEquipStat(true);
        ASSERT_EQ(3, FirstPlayer().Speed) << "1 and the worn Hat1's 2";
        // Kept apart from Speed because StatText shows the sum of both, while Speed alone holds
        // the base and the worn items.
        const int32_t levelSpeed = FirstPlayer().LevelSpeed;

        // Hat2 (speed 1, solve 2) in place of Hat1 (speed 2, solve 1).
        SelectClothing(shop, 0, 1);
        // Hat2 is only tried on, so the total still counts Hat1: 1 + 2 = 3 plus the level's share.
        // The brackets hold the difference, 1 - 2 = -1.
        EXPECT_EQ(std::to_string(3 + levelSpeed) + "(-1)", ostrac::Utf8(shop.StatText(kSpeed)))
            << "the tried hat compared";
        // Wearing Hat2 takes Hat1 off, since one slot holds one worn item. Speed becomes 1 + 1 = 2
        // and Solve 1 + 2 = 3.
        PressNamed(shop, "Sprite (Equip)");
        EXPECT_EQ(0, EntryOf("Hat1")->Status);
        EXPECT_EQ(1, EntryOf("Hat2")->Status);
        EXPECT_EQ(2, FirstPlayer().Speed);
        EXPECT_EQ(3, FirstPlayer().Solve);
        EXPECT_EQ(std::to_string(2 + levelSpeed), ostrac::Utf8(shop.StatText(kSpeed))) << "no brackets once worn";
        DataManager::LoadProfile();
        EXPECT_EQ(1, EntryOf("Hat2")->Status);

        // Taking off the worn Body1 (speed 1, money 2) shows the gain of
        // wearing it again.
        SelectClothing(shop, 1, 0);
        // The same button puts an owned item on and takes it off: this press wears Body1, and the
        // one after moneyWorn is read removes it.
        PressNamed(shop, "Sprite (Equip)");
        ASSERT_EQ(1, EntryOf("Body1")->Status);
        const int32_t moneyWorn = FirstPlayer().Money;
        PressNamed(shop, "Sprite (Equip)");
        EXPECT_EQ(0, EntryOf("Body1")->Status);
        EXPECT_EQ(moneyWorn - 2, FirstPlayer().Money);
        // Body1 stays selected after it is taken off, so it counts as tried on again and its 2
        // money appear as a gain over the lowered total.
        EXPECT_EQ(std::to_string(FirstPlayer().Money + FirstPlayer().LevelMoney) + "(+2)",
                  ostrac::Utf8(shop.StatText(3)));

        // Trying on a body item switches the model's texture; re-pressing
        // restores it.
        Press(shop, shop.itemBody[1]);
        // The model has two textures: index 0 goes with a body item on the model and index 1 with
        // none.
        EXPECT_EQ(shop.zidiTex[0].Get(), shop.zidiMat->mainTexture().Get());
        ASSERT_TRUE(shop.OnModel(1));
        EXPECT_EQ("Body2Prefab(Clone)", ostrac::Utf8(shop.OnModel(1)->name()));
        Press(shop, shop.itemBody[1]);
        EXPECT_EQ(shop.zidiTex[1].Get(), shop.zidiMat->mainTexture().Get());
        // Body1 was taken off above, so after the tried Body2 is cleared no worn body item is left
        // to return to and the slot is empty.
        EXPECT_FALSE(shop.OnModel(1));

        // A tried item with the worn one's bonuses shows no brackets.
        EntryOf("Body1")->Status = 1;
        // Status was set directly, so the totals and the panel have to be refreshed before the
        // press. Otherwise the comparison would still be against a model without Body1.
        shop.SetEquipStat(true);
        shop.SetItemPanel();
        Press(shop, shop.itemBody[0]);
        // The worn and the tried item are the same here, so the difference is 0, and a zero
        // difference is left out instead of being shown as "(+0)".
        EXPECT_EQ(std::string::npos, ostrac::Utf8(shop.StatText(kSpeed)).find('('));
    });
}

// The bar is moved by the x of its clip range: 0 is one end, and minus the width would be the
// other. Only one frame is run, because the level panel does not need the curtain open.
TEST_F(ShopOnBuiltData, TheLevelPanelsBarStaysWithinItsEnds)
{
    OnBuiltData("level", [] {
        ShopScreen screen = MakeShop();
        shoptest::RunFrames(1);
        ShopManager& shop = *screen.shop;
        const Ref<toolkit::UIPanel> bar = shop.expPanel->GetComponent<toolkit::UIPanel>();
        // The clip width made by the fixture, 200, so the first case expects 0.25 * 200 - 200 =
        // -150.
        const float z = bar->clipRange().z;
        struct
        {
            // 50 of 200 fills a quarter. An experience of 0 would divide by zero, 500 of 200 would
            // pass the end, and -3 is no usable goal; these three must give 0.
            int32_t exp, happy;
            float clipX;
        } const kCases[] = {{200, 50, 0.25f * z - z}, {0, 50, 0.0f}, {200, 500, 0.0f}, {-3, 0, 0.0f}};
        FirstPlayer().Level = 1;
        for (const auto& c : kCases)
        {
            // The experience goal is read from the player preferences and the happiness from the
            // shop profile, so each case sets both before SetLevelPanel.
            MoxelEngine::PlayerPrefs::SetInt(String::Create("LevelEXP"), c.exp);
            Wallet().myHappy = c.happy;
            shop.SetLevelPanel();
            EXPECT_TRUE(std::isfinite(bar->clipRange().x)) << c.exp;
            EXPECT_FLOAT_EQ(c.clipX, bar->clipRange().x) << c.exp << " " << c.happy;
        }
        EXPECT_EQ("Lv.1", TextOf(shop.levelLabel));
        EXPECT_EQ("lv_solve_icon", ostrac::Utf8(shop.abilitySprite->GetComponent<toolkit::UISprite>()->spriteName()));

        // The number of configured levels is the highest level. There the panel shows the maximum
        // label and hides the bar and the next level's part.
        FirstPlayer().Level = DataManager::levelConfig->levels->Count();
        shop.SetLevelPanel();
        EXPECT_TRUE(shop.levelMaxLabel->activeSelf());
        EXPECT_FALSE(shop.expPanel->activeSelf());
        EXPECT_FALSE(shop.nextLevel->activeSelf());
        EXPECT_EQ("", TextOf(shop.levelLabel));
    });
}

// Follows one screen through its states. BackKeyLeaves is asked after each change, so every state
// that blocks it must be ended before the next one is tried.
TEST_F(ShopOnBuiltData, TabsPagesAndTheBackKey)
{
    OnBuiltData("flow", [] {
        FirstPlayer().TutorialShop = bookstore::Profile::kTutorialDone;
        ShopScreen screen = MakeShop();
        ShopManager& shop = *screen.shop;
        // One frame is enough to start the shop but not to finish the curtain, so the back key is
        // asked while the screen is still opening.
        shoptest::RunFrames(1);
        EXPECT_FALSE(shop.BackKeyLeaves()) << "during the opening curtain";
        shoptest::RunFrames(shoptest::kOpeningFrames);
        EXPECT_TRUE(shop.BackKeyLeaves());

        struct
        {
            // The first and the last page are the ones with a single arrow: page 0 has no left and
            // page 3 no right.
            int32_t page;
            bool left, right;
            const char* title;
        } const kPages[] = {{0, false, true, "Head"}, {3, true, false, "Accessories"}};
        for (const auto& c : kPages)
        {
            SelectClothing(shop, c.page, 0);
            // Gives the shop a frame after the page change before the arrows, the title and the
            // page's position are read.
            shoptest::RunFrames(1);
            EXPECT_EQ(c.left, shop.buttonItemLeft->activeSelf()) << c.page;
            EXPECT_EQ(c.right, shop.buttonItemRight->activeSelf()) << c.page;
            EXPECT_EQ(c.title, TextOf(shop.itemTitle)) << c.page;
            // The page in view rests at local x -260, whichever page it is.
            EXPECT_EQ(-260.0f, shop.panelItem[c.page]->transform()->localPosition().x);
        }
        Press(shop, shop.buttonItemRight);
        EXPECT_EQ(3, shop.Page()) << "no page past the last";

        PressNamed(shop, "ButtonSpecial");
        shoptest::RunFrames(1);
        // Opening a tab changes two sprites: the chosen tab gets its selected picture and the
        // clothes tab goes back to its plain one.
        EXPECT_EQ("star1", ostrac::Utf8(shop.tabSpecial->spriteName()));
        EXPECT_EQ("friend2", ostrac::Utf8(shop.tabCloth->spriteName()));

        PressNamed(shop, "ButtonLevel");
        EXPECT_TRUE(Shown(shop.panelLevel));
        // The model is put away at the same height as a hidden panel while the level panel is
        // open.
        EXPECT_EQ(bookstore::kHiddenPanelY, shop.zidi->transform()->localPosition().y);
        EXPECT_FALSE(shop.BackKeyLeaves()) << "the level panel";
        PressNamed(shop, "ButtonCloseLevel");
        EXPECT_TRUE(shop.BackKeyLeaves());
        bookstore::TutorialManager::isShowTutorial = true;
        EXPECT_FALSE(shop.BackKeyLeaves()) << "the tutorial";
        // Must be reset before the pop-up is tried. Otherwise the tutorial flag would still block
        // the back key and the next check would prove nothing about the pop-up.
        bookstore::TutorialManager::isShowTutorial = false;
        bookstore::Activate(shop.cheerPopUpMenu[2], true);
        EXPECT_FALSE(shop.BackKeyLeaves()) << "the cheer pop-up";

        // The back button leaves all the same.
        Press(shop, shop.buttonBack);
        shoptest::RunFrames(5);
        EXPECT_TRUE(shop.screenFilter->activeSelf()) << "the curtains close";
        // Leaving has begun, so the shop no longer accepts going back.
        EXPECT_FALSE(shop.CanGoBack());
    });
}

// Opens the shop twice in one process. The first screen is destroyed and the records are reloaded
// in between, so the second visit depends on what was saved.
TEST_F(ShopOnBuiltData, TheFirstVisitGivesThreeJewelsOnceAndSavesThem)
{
    OnBuiltData("gift", [] {
        FirstPlayer().TutorialShop = bookstore::Profile::kTutorialNeverShown;
        // Starts from 0, so a balance of 3 is the gift alone and a gift given twice would show as
        // 6.
        Wallet().myJewel = 0;
        {
            LogCapture log;
            ShopScreen screen = OpenShop();
            shoptest::RunFrames(1);
            EXPECT_EQ("3", TextOf(screen.shop->jewelLabel));
            EXPECT_TRUE(screen.shop->dialogPanel->activeSelf());
            EXPECT_FALSE(TextOf(screen.shop->dialogText).empty());
            EXPECT_TRUE(log.Contains("first-visit jewels are given and saved"));
            // Takes the first screen away before the second is made; the frame after it lets the
            // destruction take effect, so that two shops do not run together.
            MoxelEngine::Object::Destroy(screen.root);
            shoptest::RunFrames(1);
        }
        DataManager::LoadProfile();
        EXPECT_EQ(3, Wallet().myJewel) << "saved without a purchase";
        ShopScreen again = OpenShop();
        EXPECT_EQ(3, Wallet().myJewel) << "a second visit gives none";
        EXPECT_FALSE(again.shop->dialogPanel->activeSelf());
    });
}

// The camera "Camera" the shop casts its rays from, looking at the world's
// origin; the screen point (pixels from the bottom left) it shows it at.
MoxelEngine::Vector2 RayCameraAtMiddle()
{
    // The shop looks the camera up by this name. It stands 10 units in front of the origin and
    // looks along z, so the origin lies on its axis.
    const Ref<GameObject> eye = shoptest::Named("Camera");
    eye->transform()->set_position(MoxelEngine::Vector3(0.0f, 0.0f, -10.0f));
    const Ref<MoxelEngine::Camera> camera = eye->AddComponent<MoxelEngine::Camera>();
    camera->set_orthographic(true);
    // Half the view's height in world units: 5 units above and 5 below the middle. Objects placed
    // at y 1000 are far outside the view, and a scenario can work out pixels per unit from it.
    camera->set_orthographicSize(5.0f);
    return MoxelEngine::Vector2(static_cast<float>(camera->pixelWidth()) / 2.0f,
                                static_cast<float>(camera->pixelHeight()) / 2.0f);
}

// Calls InteractiveInput directly with a pointer position and a drag distance, so each case is a
// single step of turning whose result can be worked out.
TEST_F(ShopOnBuiltData, TheRotateButtonsAndDragsTurnTheModelAndWrap)
{
    OnBuiltData("rotate", [] {
        ShopScreen screen = MakeShop();
        shoptest::RunFrames(1);
        ShopManager& shop = *screen.shop;
        // The pressed control alone is placed at the screen's middle.
        const MoxelEngine::Vector2 middle = RayCameraAtMiddle();
        const Ref<GameObject> sweep = shop.sweepArea->gameObject();
        // One frame's turn: at 0.02 seconds a frame, 54 * 0.02 = 1.08 degrees. It is worked out
        // once and stays right because each frame has the same length.
        const float step = 54.0f * MoxelEngine::Time::deltaTime();
        ASSERT_GT(step, 0.0f);
        struct
        {
            const char* what;
            Ref<GameObject> control;
            // The start angle, the drag distance and the expected angle. A drag of 2 from 90 gives
            // 90 - 2 * 1.08 = 87.84, while a drag of 1000 from 1 falls far below 0 and must end at
            // a full turn.
            float from, delta, to;
        } const kCases[] = {
            {"left turns on", shop.buttonRotateLeft, 90.0f, 0.0f, 90.0f + step},
            // 360 reads back as 0 from the transform, so the left button turns on.
            {"left past a full turn", shop.buttonRotateLeft, 360.0f, 0.0f, step},
            {"right turns back", shop.buttonRotateRight, 90.0f, 0.0f, 90.0f - step},
            {"right wraps at 0", shop.buttonRotateRight, 0.0f, 0.0f, 360.0f},
            {"a drag turns against it", sweep, 90.0f, 2.0f, 90.0f - 2.0f * step},
            {"a drag past 0 wraps", sweep, 1.0f, 1000.0f, 360.0f},
            {"a non-finite drag keeps the angle", sweep, 90.0f, NAN, 90.0f},
        };
        // Moves the three controls out of the camera's view, so the ray meets just the one that a
        // case brings back to the origin.
        for (const Ref<GameObject>& control : {shop.buttonRotateLeft, shop.buttonRotateRight, sweep})
            control->transform()->set_position(MoxelEngine::Vector3(0.0f, 1000.0f, 0.0f));
        for (const auto& c : kCases)
        {
            c.control->transform()->set_position(MoxelEngine::Vector3(0.0f, 0.0f, 0.0f));
            // The frame comes after the control is placed and before the start angle is set, so
            // nothing that happens during the frame can disturb the angle.
            shoptest::RunFrames(1);
            shop.zidi->transform()->set_localEulerAngles(MoxelEngine::Vector3(0.0f, c.from, 0.0f));
            shop.InteractiveInput(middle, c.delta);
            const float turned = shop.zidi->transform()->localEulerAngles().y;
            EXPECT_TRUE(std::isfinite(turned)) << c.what;
            // Both sides are taken modulo 360 because a full turn may read back as 0; an expected
            // 360 and a read 0 then compare as equal.
            EXPECT_NEAR(std::fmod(c.to, 360.0f), std::fmod(turned, 360.0f), 0.01f) << c.what;
            c.control->transform()->set_position(MoxelEngine::Vector3(0.0f, 1000.0f, 0.0f));
        }
        // Nothing under the pointer turns nothing.
        shoptest::RunFrames(1);
        shop.zidi->transform()->set_localEulerAngles(MoxelEngine::Vector3(0.0f, 90.0f, 0.0f));
        // The controls have all been moved away again, so even a drag of 5 must leave the model at
        // 90.
        shop.InteractiveInput(middle, 5.0f);
        EXPECT_NEAR(90.0f, shop.zidi->transform()->localEulerAngles().y, 0.01f);
    });
}

// The pointer as the shell hands it over each frame: the fingers' events
// closed into the frame's touches with the mouse following them, the mouse
// button and position set directly, and the frame's key changes forgotten
// after it.
class ShopPointer
{
public:
    // Starts the touch buffer, so make one before sending any finger events. The screen size is
    // kept because each finger event is handed over with it.
    explicit ShopPointer(MoxelEngine::Vector2 screen) : m_Screen(screen) { GetTouchBuffer().Start(); }

    void Finger(int32_t phase, MoxelEngine::Vector2 at)
    {
        // A new touch starts from its own position. Without this the first event of a touch would
        // seem to jump from where the previous case lifted the finger.
        const MoxelEngine::Vector2 from = phase == kHostTouchBegan ? at : m_Finger;
        HandFingerToTouchBuffer(kFinger, phase, at.x, at.y, m_Screen.x, m_Screen.y, {kFinger},
                                std::pair{from.x, from.y});
        m_Finger = at;
    }
    // Sets the button and the position but no movement; a mouse drag must set the delta itself
    // before the frame.
    void Mouse(bool down, MoxelEngine::Vector2 at)
    {
        GetInputManager().SetKeyState(kMouseButtonKeyBase, down);
        GetInputManager().SetMousePosition(Vector2f(at.x, at.y));
    }
    // The order matters: the touches are closed first, the simulated mouse is then worked out from
    // them, the shop reads both during the frame, and the key changes are cleared last, so that a
    // press counts as new for one frame.
    void Frame()
    {
        GetTouchBuffer().CloseFrame();
        GetTouchMouseSimulation().Update(GetTouchBuffer(), GetInputManager(), m_Screen.y);
        shoptest::RunFrames(1);
        GetInputManager().EndFrame();
    }

private:
    static constexpr uint64_t kFinger = 7;
    MoxelEngine::Vector2 m_Screen;
    MoxelEngine::Vector2 m_Finger;
};

// The per-frame pointer paths on the model's sweep area: a mouse click
// opens the level panel only when released soon and near, a touch when
// released near however long it was held; a drag turns the model instead.
TEST_F(ShopOnBuiltData, ClicksAndTapsOnTheModelOpenTheLevelPanelAndDragsTurnIt)
{
    OnBuiltData("pointer", [] {
        FirstPlayer().TutorialShop = bookstore::Profile::kTutorialDone;
        // Opened before the pointer exists, so the opening frames pass without input.
        ShopScreen screen = OpenShop();
        ShopManager& shop = *screen.shop;
        // The game's screen, so the click's and the tap's pixel bounds
        // measure what a player's do.
        GetScreenManager().SetScreenSize(1136, 640);
        GetRenderManager().SetWindowRect(RenderWindowRect{0.0f, 0.0f, 1136.0f, 640.0f});
        const MoxelEngine::Vector2 middle = RayCameraAtMiddle();
        for (const Ref<GameObject>& control : {shop.buttonRotateLeft, shop.buttonRotateRight})
            control->transform()->set_position(MoxelEngine::Vector3(0.0f, 1000.0f, 0.0f));
        // The sweep area alone under the pointer, three units right of the
        // buttons at the origin and wide enough that a drag stays on it.
        shop.sweepArea->transform()->set_position(MoxelEngine::Vector3(3.0f, 0.0f, 0.0f));
        shop.sweepArea->transform()->set_localScale(MoxelEngine::Vector3(4.0f, 4.0f, 1.0f));
        // The camera shows 5 units above its middle, so with 640 pixels of height this is 320 / 5
        // = 64 pixels a unit.
        const float pixelsPerUnit = middle.y / 5.0f;
        // Three units to the right of the middle: 568 + 3 * 64 = 760, at height 320. The longest
        // drag, 40 pixels, is 0.625 units and ends on the widened area.
        const MoxelEngine::Vector2 press(middle.x + 3.0f * pixelsPerUnit, middle.y);
        ShopPointer pointer(middle * 2.0f);
        struct
        {
            const char* what;
            bool touch;
            // Frames with the pointer down, the press included. 15 frames are 0.3 seconds, too
            // long for a click, and 50 are a full second, which a tap may last.
            int32_t heldFrames;
            float movedPixels;
            // Opening and turning are checked apart because a slow tap does both: its 5 pixels are
            // near enough to open the panel and still turn the model.
            bool opens, turns;
        } const kCases[] = {
            {"a quick click", false, 1, 0.0f, true, false},
            {"a click a little off", false, 1, 15.0f, true, false},
            {"a click held too long", false, 15, 0.0f, false, false},
            {"a quick mouse drag", false, 2, 40.0f, false, true},
            {"a quick tap", true, 1, 0.0f, true, false},
            {"a tap held a second, moved a little", true, 50, 5.0f, true, true},
            {"a finger dragged", true, 3, 30.0f, false, true},
        };
        for (const auto& c : kCases)
        {
            // Each case starts at 90 degrees, so a turn left by the case before is not counted.
            shop.zidi->transform()->set_localEulerAngles(MoxelEngine::Vector3(0.0f, 90.0f, 0.0f));
            const MoxelEngine::Vector2 end(press.x + c.movedPixels, press.y);
            if (c.touch)
                pointer.Finger(kHostTouchBegan, press);
            else
                pointer.Mouse(true, press);
            pointer.Frame();
            for (int32_t held = 1; held < c.heldFrames; ++held)
            {
                // The pointer stays at the press until the last held frame and then jumps to the
                // end. With a single held frame this loop does not run, so the offset first shows
                // at the release and turns nothing.
                const MoxelEngine::Vector2 at = held + 1 == c.heldFrames ? end : press;
                if (c.touch)
                    pointer.Finger(kHostTouchMoved, at);
                else
                {
                    pointer.Mouse(true, at);
                    // Set by hand because the mouse position alone gives no movement. A finger
                    // needs no such line: its movement goes through the touch buffer.
                    GetInputManager().SetMouseDelta(InputManager::kMouseDeltaX, at.x - press.x);
                }
                pointer.Frame();
            }
            if (c.touch)
                pointer.Finger(kHostTouchEnded, end);
            else
                pointer.Mouse(false, end);
            // The release gets a frame of its own, in which the shop decides between a click or
            // tap and the end of a drag.
            pointer.Frame();
            EXPECT_EQ(c.opens, Shown(shop.panelLevel)) << c.what;
            const float angle = shop.zidi->transform()->localEulerAngles().y;
            EXPECT_EQ(c.turns, std::fabs(angle - 90.0f) > 0.01f) << c.what << ": " << angle;
            // Pressed after each case, whether the panel opened or not, so the next one starts
            // with it closed.
            PressNamed(shop, "ButtonCloseLevel");
        }
    });
}

// The built scene's clothes pages lie in its scrolling view, which a page
// change scrolls back to its start, where the opening left it.
TEST_F(ShopOnBuiltData, ThePageButtonsScrollTheScenesClothesViewBackToItsStart)
{
    OnBuiltData("scene", [] {
        FirstPlayer().TutorialShop = bookstore::Profile::kTutorialDone;
        LoadSceneOperation* load = LoadSceneAsync("Shop", -1, false, true);
        ASSERT_NE(nullptr, load);
        // Gives up the caller's hold on the operation at once; the load still completes in the
        // frames run next.
        load->Release();
        shoptest::RunFrames(shoptest::kOpeningFrames);
        const Ref<GameObject> root = GameObject::Find(String::Create("UI Root (2D)"));
        ASSERT_TRUE(root);
        const Ref<ShopManager> shop = root->GetComponent<ShopManager>();
        ASSERT_TRUE(shop && shop->itemPanelDraggable) << "the scene names its scrolling view";
        const Ref<MoxelEngine::Transform> view = shop->itemPanelDraggable->transform();
        // The view rests at 260 and the page in view at -260 inside it, so the two cancel out and
        // the page is centred.
        EXPECT_EQ(MoxelEngine::Vector3(260.0f, 0.0f, 0.0f), view->localPosition()) << "the opening keeps the page";
        for (const Ref<GameObject>& pageButton : {shop->buttonItemRight, shop->buttonItemLeft})
        {
            // Moves the view 30 units away first, because a view already at its start would not
            // show whether the page button reset it. Right and then left also brings the shop back
            // to page 0.
            shop->itemPanelDraggable->MoveRelative(MoxelEngine::Vector3(0.0f, 30.0f, 0.0f));
            Press(*shop, pageButton);
            EXPECT_EQ(MoxelEngine::Vector3(260.0f, 0.0f, 0.0f), view->localPosition())
                << ostrac::Utf8(pageButton->name());
        }
        EXPECT_EQ(0, shop->Page());
    });
}

// The road to the shop a player takes: from the level-select menu, a tap
// on its Shop button, through the curtains, to the shop scene.
TEST_F(ShopOnBuiltData, ATapOnTheMenusShopButtonOpensTheShop)
{
    OnBuiltData("road", [] {
        FirstPlayer().TutorialShop = bookstore::Profile::kTutorialDone;
        GetScreenManager().SetScreenSize(1136, 640);
        GetRenderManager().SetWindowRect(RenderWindowRect{0.0f, 0.0f, 1136.0f, 640.0f});
        GetTouchBuffer().Start();
        LoadSceneOperation* load = LoadSceneAsync("NewMenu", -1, false, true);
        ASSERT_NE(nullptr, load);
        load->Release();
        shoptest::RunFrames(shoptest::kOpeningFrames);
        const Ref<GameObject> eye = GameObject::Find(String::Create("Camera"));
        const Ref<GameObject> button = GameObject::Find(String::Create("ButtonShop"));
        ASSERT_TRUE(eye && button);
        // The tap's place is worked out from the button's position through the scene's camera, so
        // it follows the button if the layout changes.
        const MoxelEngine::Vector3 point =
            eye->GetComponent<MoxelEngine::Camera>()->WorldToScreenPoint(button->transform()->position());
        // Press and release go into separate frames; the buffer is closed before each, so the menu
        // sees a touch begin and then end.
        for (const int32_t phase : {kHostTouchBegan, kHostTouchEnded})
        {
            HandFingerToTouchBuffer(1, phase, point.x, point.y, 1136.0f, 640.0f, {1});
            GetTouchBuffer().CloseFrame();
            shoptest::RunFrames(1);
        }
        Ref<ShopManager> shop;
        // Waits at most 400 frames, 8 seconds of the manual clock, and stops as soon as the shop
        // is found. A root of that name without a ShopManager gives null, so the search goes on.
        for (int frame = 0; frame < 400 && !shop; ++frame)
        {
            shoptest::RunFrames(1);
            const Ref<GameObject> root = GameObject::Find(String::Create("UI Root (2D)"));
            shop = root ? root->GetComponent<ShopManager>() : nullptr;
        }
        ASSERT_TRUE(shop) << "the shop scene is loaded";
        // Twice the opening time, 3.2 seconds, because the shop may have been found in its very
        // first frames.
        shoptest::RunFrames(2 * shoptest::kOpeningFrames);
        EXPECT_FALSE(shop->screenFilter->activeSelf()) << "its curtains have opened";
    });
}

// What the shop saves is what the next level plays with: the base speed
// with the worn shoes' bonus sets the walk of the level's character.
TEST_F(ShopOnBuiltData, ShoesBoughtAndWornInTheShopSpeedUpTheNextLevelsWalk)
{
    OnBuiltData("nextlevel", [] {
        FirstPlayer().TutorialShop = bookstore::Profile::kTutorialDone;
        // Exactly the price of Shoes2, so the purchase goes through and nothing is left over.
        Wallet().myMoney = 200;
        ShopScreen screen = OpenShop();
        ShopManager& shop = *screen.shop;
        SelectClothing(shop, 2, 1);
        ASSERT_EQ(200, shop.SelectedPriceMoney()) << "\"Shoes2\"";
        Press(shop, shop.buttonBuybyMoney);
        PressNamed(shop, "ButtonConfirmBuy");
        // The bought shoes are still selected after the confirmation, so they can be put on
        // without pressing their button again.
        PressNamed(shop, "Sprite (Equip)");
        ASSERT_EQ(1, EntryOf("Shoes2")->Status);
        // Copied before the level is loaded, so the check at the end uses the values the shop left
        // behind.
        const int32_t speed = FirstPlayer().Speed;
        const int32_t levelSpeed = FirstPlayer().LevelSpeed;
        EXPECT_EQ(2, speed) << "1 and the shoes' 1";

        MoxelEngine::Application::LoadLevel(String::Create("Level1"));
        shoptest::RunFrames(3);
        const Ref<GameObject> zidi = GameObject::Find(String::Create("Zidi"));
        ASSERT_TRUE(zidi);
        const Ref<bookstore::PlayerControl> player = zidi->GetComponent<bookstore::PlayerControl>();
        ASSERT_TRUE(player);
        constexpr float kSceneWalk = 2.5f;
        // The base speed of 1 adds nothing to the scene's 2.5. With a speed of 2 the walk is 2.5 +
        // 2 - 1 = 3.5, plus whatever the level gives.
        EXPECT_FLOAT_EQ(kSceneWalk + static_cast<float>(speed + levelSpeed - 1), player->charSetting->Speed);
    });
}

// Feeds the shop's catalogue back into the generator as scene lists and expects the same catalogue
// and the template's profile entries to come out, in the same order.
TEST_F(ShopOnBuiltData, TheGeneratorIsIdleUnlessAskedAndMatchesTheGamesTables)
{
    OnBuiltData("generator", [] {
        const Ref<bookstore::EquipmentGenerator> idle =
            shoptest::Named("Generator")->AddComponent<bookstore::EquipmentGenerator>();
        {
            LogCapture log;
            shoptest::RunFrames(1);
            // Nothing was asked of this generator, so after its first frame the list is still
            // empty and no table was logged.
            EXPECT_EQ(0, idle->shopConfig->shopItems->Count());
            EXPECT_FALSE(log.Contains("<ShopConfig"));
        }
        // The scene's item lists as the shop sells them, from the catalogue.
        const Ref<bookstore::EquipmentGenerator> generator =
            shoptest::Named("Generator")->AddComponent<bookstore::EquipmentGenerator>();
        // Set before the next frame, in which the generator starts and reads them.
        generator->generateOnStart = generator->generateShopConfig = generator->generateShopProfile = true;
        auto& items = *DataManager::shopConfig->shopItems;
        for (int32_t i = 0; i < items.Count(); ++i)
        {
            const bookstore::ShopItem& item = *items[i];
            const std::string type = ostrac::Utf8(item.Type);
            // The five list entry types have the same three fields here, so one generic lambda
            // fills any of them. The item's id travels as the name of a new object, from which the
            // generator takes it back.
            const auto fill = [&item](auto entry) {
                entry->Name = shoptest::Named(ostrac::Utf8(item.id).c_str());
                entry->price = item.Price;
                entry->jewelPrice = item.JewelPrice;
                return entry;
            };
            if (type == "Head")
                generator->headList->Add(fill(ostrac::New<bookstore::HeadList>()).Get());
            else if (type == "Body")
                generator->bodyList->Add(fill(ostrac::New<bookstore::BodyList>()).Get());
            else if (type == "Shoes")
                generator->shoesList->Add(fill(ostrac::New<bookstore::ShoesList>()).Get());
            else if (type == "Acc")
                generator->accList->Add(fill(ostrac::New<bookstore::AccList>()).Get());
            else
                generator->shopItemList->Add(fill(ostrac::New<bookstore::ShopItemList>()).Get());
        }
        // Opened before the frame that generates, since the tables are written to the log during
        // it.
        LogCapture log;
        shoptest::RunFrames(1);
        auto& made = *generator->shopConfig->shopItems;
        // The counts must agree before the loop below indexes both lists with one index.
        ASSERT_EQ(items.Count(), made.Count()) << "the catalogue lists its items by slot";
        for (int32_t i = 0; i < made.Count(); ++i)
        {
            EXPECT_EQ(ostrac::Utf8(items[i]->id), ostrac::Utf8(made[i]->id)) << i;
            EXPECT_EQ(ostrac::Utf8(items[i]->Type), ostrac::Utf8(made[i]->Type)) << i;
        }
        auto& entries = *generator->shopProfile->equipments;
        // Loads the templates again, so the comparison is with the untouched profile entries.
        // Wallet() is called after it to get the list loaded here.
        DataManager::LoadTemplates();
        auto& template_ = *Wallet().equipments;
        ASSERT_EQ(template_.Count(), entries.Count());
        for (int32_t i = 0; i < entries.Count(); ++i)
        {
            EXPECT_EQ(ostrac::Utf8(template_[i]->id), ostrac::Utf8(entries[i]->id)) << i;
            EXPECT_EQ(ostrac::Utf8(template_[i]->Type), ostrac::Utf8(entries[i]->Type)) << i;
        }
        // Checks the template against the item table too: each configured item must have an
        // equipment entry under its own id.
        for (int32_t i = 0; i < DataManager::itemConfig->Items->Count(); ++i)
            EXPECT_NE(nullptr, EntryOf(ostrac::Utf8((*DataManager::itemConfig->Items)[i]->id).c_str()));
        EXPECT_TRUE(log.Contains("<ShopConfig"));
        EXPECT_TRUE(log.Contains("<ShopProfile"));
    });
}
}  // namespace shopscreentests
