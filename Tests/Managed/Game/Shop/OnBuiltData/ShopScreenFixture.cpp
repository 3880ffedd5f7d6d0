/*
 * Builds a shop screen in code and gives the scenarios short ways to read it. OnBuiltData prepares
 * a scratch documents folder, starts the engine on a manual clock, loads the records and texts,
 * and then runs the scenario's body. Inside that body MakeShop wires up a ShopManager, and
 * RunFrames moves time forward so that the shop starts and reacts. The small readers look at the
 * shared DataManager records and at the made objects, so they need the records loaded and the
 * objects named as MakeShop names them.
 */
#include "Tests/Managed/Game/Shop/OnBuiltData/ShopScreenFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Shader.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Screens/MenuScreenParts.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Support/StartupTestSupport.h"

namespace shoptest
{
namespace fs = std::filesystem;
using bookstore::DataManager;
using bookstore::ShopManager;
using MoxelEngine::GameObject;
using MoxelEngine::Transform;

// The record is looked up through DataManager at each call, so a call after LoadProfile reads the
// profile held then. The list must already have an entry 0, which makes LoadData a precondition.
bookstore::Profile& FirstPlayer() { return *(*DataManager::player->profile)[0]; }
bookstore::ShopProfile& Wallet() { return *DataManager::shopProfile; }

// Scans in list order and returns the first entry with that id, or null when none matches. Entries
// that are null or have no id are passed over. The pointer is borrowed from the profile's list, so
// look it up again after a reload or a removal.
bookstore::Equipment* EntryOf(const char* id)
{
    for (int32_t i = 0; i < Wallet().equipments->Count(); ++i)
    {
        bookstore::Equipment* entry = (*Wallet().equipments)[i].Get();
        if (entry && entry->id && ostrac::Utf8(entry->id) == id)
            return entry;
    }
    return nullptr;
}

std::string TextOf(const Ref<toolkit::UILabel>& label) { return ostrac::Utf8(label->text()); }

// Reads the sprite of the button's "BG" child, which is where the shop shows whether a button is
// selected.
std::string SpriteOf(const Ref<GameObject>& button)
{
    return ostrac::Utf8(
        button->transform()->Find(String::Create("BG"))->gameObject()->GetComponent<toolkit::UISprite>()->spriteName());
}

// activeSelf is the tag's own flag, so the answer does not depend on whether the button or a
// parent is active.
bool Owned(const Ref<GameObject>& button)
{
    return button->transform()->Find(String::Create("BuyTag"))->gameObject()->activeSelf();
}

// The shop hides a panel by moving it to another height and leaves it active, so the position
// tells and activeSelf would not. The exact comparison expects the shop to set y to exactly 0.
bool Shown(const Ref<Transform>& panel) { return panel->localPosition().y == 0.0f; }

// Asks for the base type, which finds the BoxCollider that WithCollider adds.
bool ColliderOn(const Ref<GameObject>& button) { return button->GetComponent<MoxelEngine::Collider>()->enabled(); }

void RunFrames(int count)
{
    for (int frame = 0; frame < count; ++frame)
    {
        AdvanceManualClock(1.0 / 50.0);
        PlayerLoop();
    }
}

Ref<GameObject> Named(const char* name) { return GameObject::Create(String::Create(name)); }

namespace
{
Ref<GameObject> Made(const std::string& name, bool active = true)
{
    Ref<GameObject> object = GameObject::Create(String::Create(name.c_str()));
    object->SetActive(active);
    return object;
}

Ref<toolkit::UILabel> ShopLabel(const char* name) { return Made(name)->AddComponent<toolkit::UILabel>(); }

// Starts at the hidden height, so Shown turns true only after something has moved the panel to y
// 0.
Ref<Transform> Panel(const char* name)
{
    const Ref<Transform> panel = Made(name)->transform();
    panel->set_localPosition(MoxelEngine::Vector3(0.0f, bookstore::kHiddenPanelY, 0.0f));
    return panel;
}

// Hands back the object it was given, so that making, adding the collider and assigning fit in one
// expression.
Ref<GameObject> WithCollider(const Ref<GameObject>& object)
{
    object->AddComponent<MoxelEngine::BoxCollider>();
    return object;
}

// A row of item buttons, each with its background sprite and owned marker.
ostrac::Array<Ref<GameObject>> Row(const std::string& stem)
{
    // Names count from 1 while the array counts from 0: Row("Hat") puts "Hat1" at index 0 and
    // "Hat3" at index 2.
    ostrac::Array<Ref<GameObject>> row = ostrac::Array<Ref<GameObject>>::Create(kButtonsPerRow);
    for (int32_t i = 0; i < kButtonsPerRow; ++i)
    {
        row[i] = WithCollider(Made(stem + std::to_string(i + 1)));
        const Ref<GameObject> background = Made("BG");
        background->AddComponent<toolkit::UISprite>();
        // SpriteOf and Owned find "BG" and "BuyTag" through the button's transform, so both must
        // be parented to it.
        background->transform()->SetParent(row[i]->transform().Get());
        // Made inactive, so that a marker found active was switched on by the shop.
        const Ref<GameObject> tag = Made("BuyTag", false);
        tag->transform()->SetParent(row[i]->transform().Get());
    }
    return row;
}

// Index 0 of the "Hat" prefabs is "Hat1Prefab". A scenario can therefore tell from a model part's
// name which prefab it came from.
ostrac::Array<Ref<GameObject>> Prefabs(const std::string& stem)
{
    ostrac::Array<Ref<GameObject>> prefabs = ostrac::Array<Ref<GameObject>>::Create(kButtonsPerRow);
    for (int32_t i = 0; i < kButtonsPerRow; ++i)
        prefabs[i] = Made(stem + std::to_string(i + 1) + "Prefab");
    return prefabs;
}

// Each element is a texture of its own, so comparing pointers tells which one a material uses. The
// Ref is rebuilt from the raw pointer to hold a Texture2D as its base type T.
template <class T>
ostrac::Array<Ref<T>> Textures(int32_t count)
{
    ostrac::Array<Ref<T>> textures = ostrac::Array<Ref<T>>::Create(count);
    for (int32_t i = 0; i < count; ++i)
        textures[i] = Ref<T>(MoxelEngine::Texture2D::Create(4, 4).Get());
    return textures;
}
}  // namespace

ShopScreen MakeShop()
{
    ShopScreen screen;
    screen.root = Made("UI Root (2D)");
    // The component exists before its fields are filled. No frame may run until MakeShop returns,
    // because the shop's Start would then find them empty.
    screen.shop = screen.root->AddComponent<ShopManager>();
    ShopManager& shop = *screen.shop;
    shop.panelItem = ostrac::Array<Ref<GameObject>>::Create(ShopManager::kClothesPages);
    for (int32_t page = 0; page < ShopManager::kClothesPages; ++page)
        shop.panelItem[page] = Made("Page " + std::to_string(page));
    shop.itemHead = Row("Hat");
    shop.itemBody = Row("Body");
    shop.itemShoes = Row("Shoes");
    shop.itemAcc = Row("Acc");
    shop.itemInStore = Row("InStore");
    shop.itemSpecial = Row("Special");
    shop.itemDetail = ShopLabel("Detail");
    shop.selectMoney = ShopLabel("Money Price");
    shop.selectJewel = ShopLabel("Jewel Price");
    shop.buttonBuybyMoney = WithCollider(Made("Buy Money"));
    shop.buttonBuybyJewel = WithCollider(Made("Buy Jewel"));
    shop.panelSelectedBuy = Panel("Select Buy");
    shop.panelConfirmBuy = Panel("Confirm Buy");
    shop.panelEquipItem = Panel("Equip Item");
    const Ref<GameObject> equip = Made("Sprite (Equip)");
    equip->AddComponent<toolkit::UISprite>();
    // The equip sprite has to lie under its panel, as the shop's own layout has it; scenarios
    // press it by the name "Sprite (Equip)".
    equip->transform()->SetParent(shop.panelEquipItem.Get());
    shop.panelEquipmentShop = Panel("Clothes Tab");
    shop.panelInStoreShop = Panel("In-store Tab");
    shop.panelSpecialItem = Panel("Special Tab");
    shop.instoreDetailImage = Made("In-store Picture")->AddComponent<toolkit::UITexture>();
    shop.specialDetailImage = Made("Special Picture")->AddComponent<toolkit::UITexture>();
    shop.instoreImage = Textures<MoxelEngine::Texture>(kButtonsPerRow);
    shop.specialImage = Textures<MoxelEngine::Texture>(kButtonsPerRow);
    shop.zidi = Made("Zidi");
    // Found by name in the built data, so the engine must be running. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    const Ref<MoxelEngine::Shader> shader = MoxelEngine::Shader::Find(String::Create("Unlit/Transparent Colored"));
    EXPECT_TRUE(shader) << "the built data's widget shader";
    shop.zidiMat = MoxelEngine::Material::Create(shader.Get());
    shop.zidiTex = Textures<MoxelEngine::Texture>(2);
    shop.heads = Prefabs("Hat");
    shop.bodies = Prefabs("Body");
    shop.shoes = Prefabs("Shoes");
    shop.accs = Prefabs("Acc");
    shop.panelLevel = Panel("Level Panel");
    shop.zidiLevel = ShopLabel("Zidi Level");
    shop.levelLabel = ShopLabel("Level");
    shop.expLabel = ShopLabel("Experience");
    shop.levelMaxLabel = Made("Level Max", false);
    shop.nextLevel = Made("Next Level");
    shop.expPanel = Made("Experience Bar");
    // The clip range's z, here 200, is the bar's full width, from which the level scenario works
    // out how far the bar is shifted.
    shop.expPanel->AddComponent<toolkit::UIPanel>()->set_clipRange(MoxelEngine::Vector4(0.0f, 0.0f, 200.0f, 20.0f));
    shop.expUI = ostrac::Array<Ref<GameObject>>::Create(2);
    for (int32_t i = 0; i < 2; ++i)
        shop.expUI[i] = Made("Experience Part");
    shop.abilitySprite = Made("Ability");
    shop.abilitySprite->AddComponent<toolkit::UISprite>();
    shop.additionLabel = Made("Addition");
    shop.additionLabel->AddComponent<toolkit::UILabel>();
    shop.moneyLabel = ShopLabel("Money");
    shop.heartLabel = ShopLabel("Happiness");
    shop.jewelLabel = ShopLabel("Jewels");
    shop.labelSpeed = ShopLabel("Speed");
    shop.labelSolve = ShopLabel("Solve");
    shop.labelServe = ShopLabel("Serve");
    shop.labelMoney = ShopLabel("Money Stat");
    shop.buttonBack = Made("ButtonBack");
    shop.tabCloth = Made("ButtonCloth")->AddComponent<toolkit::UISprite>();
    shop.tabInStore = Made("ButtonInStore")->AddComponent<toolkit::UISprite>();
    shop.tabSpecial = Made("ButtonSpecial")->AddComponent<toolkit::UISprite>();
    shop.buttonItemLeft = Made("Page Left");
    shop.buttonItemRight = Made("Page Right");
    shop.itemTitle = ShopLabel("Page Title");
    shop.sweepArea = Ref<MoxelEngine::Collider>(Made("Sweep Area")->AddComponent<MoxelEngine::BoxCollider>().Get());
    shop.buttonRotateLeft = WithCollider(Made("Rotate Left"));
    shop.buttonRotateRight = WithCollider(Made("Rotate Right"));
    shop.leftCurtain = Made("Left Curtain");
    shop.rightCurtain = Made("Right Curtain");
    shop.loadingImg = Made("Loading", false);
    shop.screenFilter = Made("Screen Filter");
    shop.cheerPopUpMenu = ostrac::Array<Ref<GameObject>>::Create(3);
    for (int32_t i = 0; i < 3; ++i)
        shop.cheerPopUpMenu[i] = Made("PopUp", false);
    shop.dialogPanel = Made("Dialog", false);
    shop.dialogText = ShopLabel("Dialog Text");
    shop.dialogButton = Made("Dialog Button");
    shop.askLabel = ShopLabel("Ask");
    return screen;
}

void OnBuiltData(const std::string& name, const std::function<void()>& body)
{
    // Made before the child process starts; the child then only opens it as the engine's data
    // folder.
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The scenario's name is part of the path, so two scenarios with different names do not share
    // saved records. The name must be usable as a folder name.
    const fs::path documents = fs::path(testing::TempDir()) / ("pellmora-shop-" + name);
    // Clears what an earlier run saved, so the records begin from the templates. A folder that
    // does not exist is no error here.
    fs::remove_all(documents);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        SetDocumentsFolderPath(documents.c_str());
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        {
            ASSERT_TRUE(GameObject::Find(String::Create("DatabaseListener")));
            DataManager::LoadData();
            bookstore::TextManager::Init();
            body();
        }
        StopEngine();
    });
}
}  // namespace shoptest
