/*
 * Builds a level-select menu by hand on top of an engine running on the built data. OnBuiltData
 * empties a scratch documents folder, starts the engine in a child process, loads records and
 * texts, and then runs the scenario's body. The body calls MakeMenu for a root whose menu has its
 * fields filled, and reads the results through the small helpers. These create engine objects or
 * read loaded records, so they belong inside such a body. The clock is manual, so a scenario moves
 * engine time on with RunFrames.
 */
#include "Tests/Managed/Game/Screens/OnBuiltData/MenuScreenFixture.h"

#include <gtest/gtest.h>

#include "Managed/Engine/Texture.h"
#include "Managed/Game/Data/TextManager.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Support/StartupTestSupport.h"

namespace menutest
{
namespace fs = std::filesystem;
using bookstore::DataManager;
using bookstore::MenuManager;
using MoxelEngine::GameObject;

// Takes entry 0 without looking at the count, so the records must be loaded first, as OnBuiltData
// does.
bookstore::Profile& First() { return *(*DataManager::player->profile)[0]; }

Ref<GameObject> Made(const char* name, bool active)
{
    Ref<GameObject> object = GameObject::Create(String::Create(name));
    // Set before the caller adds a component, so a component added to an inactive object is not
    // enabled until the object is.
    object->SetActive(active);
    return object;
}

std::string TextOf(const Ref<toolkit::UILabel>& label) { return ostrac::Utf8(label->text()); }

void RunFrames(int count)
{
    for (int frame = 0; frame < count; ++frame)
    {
        // The clock moves before the loop runs, so each frame sees its own 0.02 s; 80 frames make
        // 1.6 s.
        AdvanceManualClock(1.0 / 50.0);
        PlayerLoop();
    }
}

namespace
{
template <class T>
ostrac::Array<Ref<T>> Several(int32_t count, const std::function<Ref<T>(int32_t)>& make)
{
    ostrac::Array<Ref<T>> items = ostrac::Array<Ref<T>>::Create(count);
    // The maker is called once for each slot, so the slots hold separate objects and a change to
    // one does not show in another.
    for (int32_t i = 0; i < count; ++i)
        items[i] = make(i);
    return items;
}

Ref<toolkit::UILabel> Label(const char* name) { return Made(name)->AddComponent<toolkit::UILabel>(); }
}  // namespace

MenuScreen MakeMenu()
{
    MenuScreen screen;
    screen.root = Made("UI Root (2D)");
    // The menu exists before its fields are filled. No frame may run until this function returns,
    // as the first one would start a menu with empty fields.
    screen.menu = screen.root->AddComponent<MenuManager>();
    MenuManager& menu = *screen.menu;
    menu.moneyLabel = Label("Money");
    menu.heartLabel = Label("Happiness");
    menu.jewelLabel = Label("Jewels");
    menu.panelLevelDetail = Made("Level Detail");
    menu.panelLevel = Made("Level Strip");
    menu.panelPopUpUnlock = Made("Unlock PopUp");
    // A new object sits at height 0, which the tests read as showing, so both panels are moved
    // away first.
    bookstore::MoveToHeight(menu.panelPopUpUnlock, bookstore::kHiddenPanelY);
    bookstore::MoveToHeight(menu.panelLevelDetail, bookstore::kHiddenPanelY);
    menu.buttonLeft = Made("Left Arrow");
    menu.buttonRight = Made("Right Arrow");
    menu.levelDetailName = Several<toolkit::UILabel>(2, [](int32_t) { return Label("Detail Name"); });
    menu.unlockDetail = Label("Unlock Detail");
    menu.leftCurtain = Made("Left Curtain");
    menu.rightCurtain = Made("Right Curtain");
    menu.loadingImg = Made("Loading", false);
    menu.screenFilter = Made("Screen Filter");
    // Slot 0 is the cheer-up, 1 the login and 3 the review. They start inactive because an active
    // one counts as showing.
    menu.cheerPopUpMenu = Several<GameObject>(4, [](int32_t) { return Made("PopUp", false); });
    menu.buttonPlay = Made("Play");
    menu.scoreDetail = Label("Score");
    menu.bookDetail =
        Several<toolkit::UISprite>(3, [](int32_t) { return Made("Book")->AddComponent<toolkit::UISprite>(); });
    menu.lockStage = Made("Lock Stage");
    menu.askLabel = Label("Ask");
    menu.firstMeetLabel = Label("First Meet");
    menu.firstMeetUI = Made("First Meet Portrait");
    menu.firstMeetUI->AddComponent<toolkit::UISprite>();
    menu.moreWeek = Label("More Weeks");
    menu.lockImg = Several<GameObject>(MenuManager::kLevelCount, [](int32_t) { return Made("Lock"); });
    menu.levelSelection = Several<MoxelEngine::Collider>(MenuManager::kLevelCount, [](int32_t) {
        Ref<MoxelEngine::BoxCollider> collider = Made("Level Button")->AddComponent<MoxelEngine::BoxCollider>();
        // Starts disabled, so an enabled button can be put down to the menu.
        collider->set_enabled(false);
        // The array holds the base type, so the box collider's reference is made again as a
        // reference to Collider.
        return Ref<MoxelEngine::Collider>(collider.Get());
    });
    menu.stageImage = Made("Stage Picture")->AddComponent<toolkit::UITexture>();
    menu.stageImageTex = Several<MoxelEngine::Texture>(MenuManager::kLevelCount, [](int32_t) {
        return Ref<MoxelEngine::Texture>(MoxelEngine::Texture2D::Create(4, 4).Get());
    });
    return screen;
}

// The name picks the folder, so scenarios that may run at the same time need different names.
fs::path DocumentsOf(const std::string& name) { return fs::path(testing::TempDir()) / ("pellmora-menu-" + name); }

void OnBuiltData(const std::string& name, const std::function<void()>& body)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    const fs::path documents = DocumentsOf(name);
    // Records saved by an earlier run would otherwise be loaded in place of the templates. A
    // folder that does not exist is no error here.
    fs::remove_all(documents);
    // The child process keeps static state, such as the loaded records and the tutorial flag, from
    // reaching the next scenario. Bindings and the documents path are set before the engine
    // starts, and the body's references are gone before it stops.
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
}  // namespace menutest
