/*
 * Scenarios for the social screens run here against a live engine in a child process. OnSocialData
 * starts the engine, loads a quiet scene and calls the scenario, which builds a SocialWorld on the
 * stack. Its constructor points the route table at a scratch file, stores the config records and
 * brings up the local, cloud and social services; its destructor undoes this while the engine
 * still runs. Game time stands still unless RunFrame, RunFor or FramesUntil steps the manual clock
 * and the player loop. Submit and GiftFrom step it as well, since they wait for the backend's
 * answer.
 */
#include "Tests/Managed/Game/Social/OnBuiltData/SocialScreenFixture.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Framework/Cloud.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/Local.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Screens/TutorialManager.h"
#include "Managed/Game/Social/SocialManager.h"
#include "Managed/Parse/ParseClient.h"
#include "Platform/Backend/BackendClient.h"
#include "Platform/Backend/Bindings/ParseBindings.h"
#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/NetworkReachability.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Support/StartupTestSupport.h"

namespace socialtest
{
using bookstore::InboxManager;
using bookstore::LeaderboardManager;
using MoxelEngine::GameObject;

// Static, so a scenario can script the answer without holding the controller. The SocialWorld
// constructor resets all three, so a scenario must set its answer after the world is made.
LoginAnswer ScriptedNetwork::s_Answer = LoginAnswer::Accept;
int ScriptedNetwork::s_Logins = 0;
int ScriptedNetwork::s_Invitations = 0;

void ScriptedNetwork::Login(Tollfen::SocialSuccessCallback* callback)
{
    // Counted before the answer is chosen, so a login left unanswered still shows in the count.
    ++s_Logins;
    // Neither the flag nor the callback is touched here: the caller goes on waiting, with the
    // login state it had before.
    if (s_Answer == LoginAnswer::Never)
        return;
    // The flag is set before the callback runs, so code called back already reads the new state. A
    // refusal also clears a login that was true.
    isLoggedIn = s_Answer == LoginAnswer::Accept;
    if (callback != nullptr)
        callback->Invoke(isLoggedIn);
}

namespace
{
// Real time, not manual-clock time: the longest FramesUntil waits before it gives up.
constexpr auto kSocialBound = std::chrono::seconds(10);
// The scene index that asks for the scene by its name.
constexpr int32_t kSocialSceneByName = -1;

Ref<String> Text(const char* text) { return String::Create(text); }

// Calls make once for each row, in order from 0, and always fills a whole page. A make that looks
// up a parent by index needs that parent array filled beforehand.
template <class T>
ostrac::Array<Ref<T>> Rows(const std::function<Ref<T>(int32_t)>& make)
{
    ostrac::Array<Ref<T>> rows = ostrac::Array<Ref<T>>::Create(bookstore::SocialScreen::kRowsPerPage);
    for (int32_t i = 0; i < rows.Length(); ++i)
        rows[i] = make(i);
    return rows;
}

}  // namespace

// With a null parent the object stays at the root of the scene.
Ref<GameObject> SocialWorld::Part(const char* name, const Ref<GameObject>& parent)
{
    Ref<GameObject> object = Create(name);
    if (parent)
        object->transform()->set_parent(parent->transform().Get());
    return object;
}

// Fills the fields that both screens share. The rows come first because the name labels and
// pictures are hung under the row of the same index.
void SocialWorld::MakeScreenParts(bookstore::SocialScreen& screen)
{
    screen.board = Rows<GameObject>([&](int32_t) { return Part("Row"); });
    const ostrac::Array<Ref<GameObject>> rows = screen.board;
    screen.txtName =
        Rows<toolkit::UILabel>([&](int32_t i) { return Part("Name", rows[i])->AddComponent<toolkit::UILabel>(); });
    screen.profilePic = Rows<toolkit::UITexture>(
        [&](int32_t i) { return Part("Picture", rows[i])->AddComponent<toolkit::UITexture>(); });
    screen.panelLoading = ostrac::Array<Ref<GameObject>>::Create(3);
    for (int32_t i = 0; i < 3; ++i)
        screen.panelLoading[i] = Part("Loading");
    screen.defaultImg = MoxelEngine::Texture2D::Create(4, 4);
    screen.nextButton = Part("Next");
    screen.prevButton = Part("Previous");
    screen.panelTimeout = Part("Timeout");
    // Switched off at the start, so finding it on later means that the screen raised its time-out.
    screen.panelTimeout->SetActive(false);
    screen.timeoutLabel = Part("Timeout Text")->AddComponent<toolkit::UILabel>();
    screen.curtainMoveSpeed = 0.1f;
}

SocialWorld::SocialWorld()
{
    // These statics and the tutorial flag below belong to no world object, so they are put back by
    // hand.
    ScriptedNetwork::s_Answer = LoginAnswer::Accept;
    ScriptedNetwork::s_Logins = 0;
    ScriptedNetwork::s_Invitations = 0;
    bookstore::TutorialManager::isShowTutorial = false;
    m_Documents = SocialDocuments();
    // The folder must exist before SetNetworkReachable writes the route file into it, as an output
    // stream creates no directories.
    std::filesystem::create_directories(m_Documents);
    m_RouteTable = (m_Documents / "route").string();
    m_SystemRouteTable = kRouteTablePath;
    // The global keeps a bare pointer into m_RouteTable, so that string must not be changed while
    // the world lives. The former pointer was saved the line before for the destructor.
    kRouteTablePath = m_RouteTable.c_str();
    SetNetworkReachable(true);
    Ref<Tollfen::SocialConfig> social = ostrac::New<Tollfen::SocialConfig>();
    social->GiftDelay = 3600;
    // The four config records are stored as XML before Local::Init and the services below start,
    // so they are in the preferences from the first read.
    MoxelEngine::PlayerPrefs::SetString(Text("SocialConfig"), social->GetXML());
    MoxelEngine::PlayerPrefs::SetString(Text("CloudConfig"), ostrac::New<Tollfen::CloudConfig>()->GetXML());
    MoxelEngine::PlayerPrefs::SetString(Text("AdConfig"), ostrac::New<Tollfen::AdConfig>()->GetXML());
    MoxelEngine::PlayerPrefs::SetString(Text("PushConfig"), ostrac::New<Tollfen::PushConfig>()->GetXML());
    Tollfen::Local::Init();
    Parse::ParseClient::Initialize(Text("local-placeholder"), Text("key"));
    // Runs ahead of the first AddComponent of these four classes, here and later in MakeBoard and
    // MakeInbox. A further scripted component class used by a world belongs in this list too.
    for (ostrac::Class* klass : {ostrac::ClassOf<ScriptedNetwork>(), ostrac::ClassOf<bookstore::SocialManager>(),
                                 ostrac::ClassOf<LeaderboardManager>(), ostrac::ClassOf<InboxManager>()})
        CreateMonoScriptForClass(klass);
    m_Services = Create("TollfenObject");
    m_Services->AddComponent<Tollfen::ParseCloud>();
    m_Player = m_Services->AddComponent<ScriptedNetwork>();
    m_Player->userId = Text("me");
    m_Player->firstName = Text("Ann");
    m_Player->lastName = Text("Reader");
    // Logged in is the default; a scenario that tests the login calls SetLoggedIn(false) before it
    // makes the screen.
    m_Player->isLoggedIn = true;
    // The controller is registered for the network before that network is selected.
    Tollfen::Social::SetController(Tollfen::SocialNetwork::Facebook, m_Player);
    Tollfen::Social::SelectNetwork(Tollfen::SocialNetwork::Facebook);
    bookstore::DataManager::LoadData();
    bookstore::TextManager::Init();
    Create("SocialHelper")->AddComponent<bookstore::SocialHelper>();
    Create("SocialManager")->AddComponent<bookstore::SocialManager>();
    // The same id as the controller's userId, so a score submitted for "me" is the player's own
    // row.
    bookstore::SocialManager::meId = Text("me");
}

SocialWorld::~SocialWorld()
{
    // The service components go first, while the social, cloud and local state they were set up
    // with is still there.
    MoxelEngine::Object::DestroyImmediate(m_Services);
    Tollfen::Social::ResetForTests();
    Tollfen::Cloud::ResetForTests();
    Tollfen::Local::ResetForTests();
    CloseParseClient();
    // Members are destroyed after this body, so without this line the global would point into a
    // dead m_RouteTable.
    kRouteTablePath = m_SystemRouteTable;
}

void SocialWorld::RunFrame()
{
    AdvanceManualClock(1.0 / 50.0);
    PlayerLoop();
}

void SocialWorld::RunFor(double seconds)
{
    constexpr double kStep = 0.1;
    // The small tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1.0, and
    // without it RunFor(1.0) would run an eleventh, nearly empty frame.
    for (double run = 0.0; run < seconds - 1e-9; run += kStep)
    {
        // The last step is shortened to fit: 0.25 seconds run as 0.1, 0.1 and 0.05.
        AdvanceManualClock(std::min(kStep, seconds - run));
        PlayerLoop();
    }
}

Ref<GameObject> SocialWorld::Create(const char* name) { return GameObject::Create(Text(name)); }

// Tests the condition before the first frame, so one that already holds costs no game time.
// Otherwise each pass moves the manual clock by 0.02 seconds, so a long wait also ages gift delays
// and time-outs.
bool SocialWorld::FramesUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + kSocialBound;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        RunFrame();
        // Gives work on other threads some real time between frames; the manual clock does not
        // notice the pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void SocialWorld::Submit(const char* uid, int32_t score, const char* firstName, const char* lastName)
{
    // Counted before sending, so earlier submissions cannot end the wait: with two lines already
    // in the log it lasts until the third.
    const size_t before = m_Log.Count("SUBMITSCORE Finished!");
    Tollfen::Cloud::SubmitScore(Text(uid), Tollfen::SocialNetwork::Facebook, Text(firstName), Text(lastName), score);
    // A failed assertion leaves only this method; the scenario that called it carries on.
    ASSERT_TRUE(FramesUntil([&] { return m_Log.Count("SUBMITSCORE Finished!") > before; })) << uid;
}

namespace
{
// At file level because the callback is made from a plain function, which can capture nothing. Its
// arguments are ignored, so whatever the answer says, it ends the wait.
int g_GiftAnswers = 0;
void CountGiftAnswer(bool, int32_t) { ++g_GiftAnswers; }
}  // namespace

// Sends the gift by lending the sender's id and first name to the one controller there is. The
// last name stays the player's, and a screen that is alive during the wait sees the borrowed
// identity.
void SocialWorld::GiftFrom(const char* senderId, const char* firstName)
{
    const Ref<String> me = m_Player->userId, myFirst = m_Player->firstName;
    m_Player->userId = Text(senderId);
    m_Player->firstName = Text(firstName);
    const int before = g_GiftAnswers;
    Tollfen::Social::SendGift(me, Text(""), Tollfen::CloudRequestCallback::Create(&CountGiftAnswer).Get());
    // Kept in a variable and asserted only after the identity is restored; asserting here would
    // return early and leave the player posing as the sender.
    const bool answered = FramesUntil([&] { return g_GiftAnswers > before; });
    m_Player->userId = me;
    m_Player->firstName = myFirst;
    ASSERT_TRUE(answered) << senderId;
}

void SocialWorld::Befriend(const char* id, const char* firstName, const char* lastName)
{
    Ref<Tollfen::UserInfo> user = ostrac::New<Tollfen::UserInfo>();
    user->id = Text(id);
    user->firstName = Text(firstName);
    user->lastName = Text(lastName);
    m_Player->friendList->Add(user.Get());
}

// Sets the flag alone: no login is counted and no callback runs.
void SocialWorld::SetLoggedIn(bool loggedIn) { m_Player->isLoggedIn = loggedIn; }

void SocialWorld::SetNetworkReachable(bool reachable)
{
    // Truncating replaces the whole table on each call, so a scenario may switch the network off
    // and on. With the header line alone there is no route.
    std::ofstream table(m_RouteTable, std::ios::trunc);
    table << "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
    // A destination and mask of zero match every address, which makes this row the default route.
    if (reachable)
        table << "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
}

// No frame runs in here, so the component meets its first frame with its fields filled. Keep any
// wait out of this method.
Ref<LeaderboardManager> SocialWorld::MakeBoard()
{
    Ref<LeaderboardManager> board = Create("BoardManager")->AddComponent<LeaderboardManager>();
    MakeScreenParts(*board);
    const ostrac::Array<Ref<GameObject>> rows = board->board;
    board->nameObj = Rows<GameObject>([&](int32_t i) { return Part("Name Box", rows[i]); });
    board->scoreObj = Rows<GameObject>([&](int32_t i) { return Part("Score Box", rows[i]); });
    board->txtIndex =
        Rows<toolkit::UILabel>([&](int32_t i) { return Part("Rank", rows[i])->AddComponent<toolkit::UILabel>(); });
    board->txtScore =
        Rows<toolkit::UILabel>([&](int32_t i) { return Part("Score", rows[i])->AddComponent<toolkit::UILabel>(); });
    // The field holds the object rather than its label, so the label is added here for StatusText
    // to fetch.
    board->txtTime = Rows<GameObject>([&](int32_t i) {
        Ref<GameObject> status = Part("Status", rows[i]);
        status->AddComponent<toolkit::UILabel>();
        return status;
    });
    board->giftButton = Rows<GameObject>([&](int32_t i) { return Part("Gift Button", rows[i]); });
    // The gift buttons must exist by now, because each diamond hangs under its row's button.
    const ostrac::Array<Ref<GameObject>> gifts = board->giftButton;
    board->diamond = Rows<MoxelEngine::Transform>([&](int32_t i) { return Part("Diamond", gifts[i])->transform(); });
    board->diamondArrow = Rows<GameObject>([&](int32_t i) { return Part("Diamond Arrow", rows[i]); });
    board->panelLeaderboard = Part("Leaderboard");
    board->panelBoard = Part("Board Frame");
    board->panelLogin = Part("Login");
    board->panelShare = Part("Share");
    board->dialogPanel = Part("Gift Dialog");
    board->dialogPanel->SetActive(false);
    board->dialogText = Part("Gift Dialog Text")->AddComponent<toolkit::UILabel>();
    board->dialogButton = Part("Gift Dialog Close");
    board->inboxSign = Part("Inbox Sign");
    board->inboxSign->SetActive(false);
    board->labelConnection = Part("No Network");
    board->labelConnection->AddComponent<toolkit::UILabel>();
    board->filter = Part("Filter");
    return board;
}

// Like MakeBoard, returns before any frame has run. The dialog and the empty sign start off, so
// seeing them on is the screen's doing.
Ref<InboxManager> SocialWorld::MakeInbox()
{
    Ref<InboxManager> inbox = Create("InboxManager")->AddComponent<InboxManager>();
    MakeScreenParts(*inbox);
    inbox->panelInbox = Part("Inbox");
    inbox->panelBoard = Part("Inbox Frame");
    inbox->panelDialog = Part("Accept Dialog");
    inbox->panelDialog->SetActive(false);
    inbox->textDialog = Part("Accept Dialog Text")->AddComponent<toolkit::UILabel>();
    inbox->emptyUI = Part("Empty Sign");
    inbox->emptyUI->SetActive(false);
    // As in the scene: the rows and the paging buttons lie in the panel.
    for (int32_t row = 0; row < inbox->board.Length(); ++row)
        inbox->board[row]->transform()->set_parent(inbox->panelInbox->transform().Get());
    for (const Ref<GameObject>& button : {inbox->nextButton, inbox->prevButton})
        button->transform()->set_parent(inbox->panelInbox->transform().Get());
    return inbox;
}

// Reads each row's own switch, so a row counts even while the panel above it is off. A null row
// counts as not shown.
int SocialWorld::RowsShown(const bookstore::SocialScreen& screen)
{
    int shown = 0;
    for (int32_t row = 0; row < screen.board.Length(); ++row)
        shown += screen.board[row] && screen.board[row]->activeSelf() ? 1 : 0;
    return shown;
}

// A null label, a null text and an empty text all give an empty string.
std::string SocialWorld::LabelText(const Ref<toolkit::UILabel>& label)
{
    return label && label->text() ? ostrac::Utf8(label->text()) : std::string();
}

std::string SocialWorld::StatusText(const LeaderboardManager& board, int32_t row)
{
    return LabelText(board.txtTime[row]->GetComponent<toolkit::UILabel>());
}

// A plain text search for the first such element without attributes: in <A>25</A> the value starts
// at 3, the next bracket is at 5, and "25" is returned. A missing file, a missing element and an
// empty element all give an empty string.
std::string SocialWorld::SavedShopValue(const char* element) const
{
    std::ifstream file(m_Documents / "Data" / "ShopProfile.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str(), open = std::string("<") + element + ">";
    const size_t start = xml.find(open);
    if (start == std::string::npos)
        return {};
    const size_t end = xml.find('<', start + open.size());
    return xml.substr(start + open.size(), end - start - open.size());
}
// The process id gives each child its own folder. Call it inside the child, where OnSocialData and
// the SocialWorld constructor get the same path; the parent would get another.
std::filesystem::path SocialDocuments()
{
    return std::filesystem::path(testing::TempDir()) / ("pellmora-social-" + std::to_string(getpid()));
}

namespace
{
// Set inside the child before the scenario starts; the parent's copy stays false.
bool g_OnServer = false;

// The bundle's settings naming the server, in a bundle folder of the
// scenario's own.
void NameTheServer(const std::filesystem::path& bundle, const BackendServerAddress& server)
{
    std::filesystem::create_directories(bundle);
    std::ofstream plist(bundle / kBundleInfoFileName);
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] :
         {std::pair{BackendClient::kServerHostKey, server.host}, std::pair{BackendClient::kServerPortKey, server.port},
          std::pair{BackendClient::kServerDatabaseKey, server.database},
          std::pair{BackendClient::kServerUserKey, server.user}})
        plist << "<key>" << key << "</key><string>" << value << "</string>\n";
    plist << "</dict>\n</plist>\n";
    // Closed by hand so the whole list is on disk before the bundle path points to it.
    plist.close();
    SetAppBundlePath(bundle.c_str());
    ResetBundleInfo();
}
}  // namespace

bool OnServer() { return g_OnServer; }

// Only the PostgreSQL runs ask for a server, so the SQLite runs do not depend on one.
void SocialStoreTest::SetUp()
{
    if (GetParam() == SocialStore::kPostgreSQL)
        UseEmptyServer();
}

std::optional<BackendServerAddress> SocialStoreTest::Server() const
{
    if (GetParam() != SocialStore::kPostgreSQL)
        return std::nullopt;
    // Reached only for the PostgreSQL parameter, for which SetUp has already called
    // UseEmptyServer.
    return s_Server->Address();
}

// Googletest puts this in the test's name, so it must be unique for each store and hold only
// letters, digits and underscores.
std::string SocialStoreName(const testing::TestParamInfo<SocialStore>& info)
{
    return info.param == SocialStore::kSQLite ? "SQLite" : "PostgreSQL";
}

void OnSocialData(const std::function<void()>& scenario, const std::optional<BackendServerAddress>& server)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The order in the child matters. Leftovers are cleared first, since a process id can come
    // round again. The server is named before the scenario, whose world starts the backend client.
    // Two frames let the scene load go through. The scenario's world must be gone before
    // StopEngine, as its destructor still destroys engine objects.
    EXPECT_IN_CHILD_PROCESS({
        const std::filesystem::path documents = SocialDocuments();
        std::filesystem::remove_all(documents);
        InstallBindings();
        SetDocumentsFolderPath(documents.c_str());
        ASSERT_TRUE(StartEngine(folder));
        g_OnServer = server.has_value();
        if (server)
            NameTheServer(documents / "bundle", *server);
        UseManualClock();
        // A quiet scene: the boot scene would move on to the title.
        LoadSceneOperation* load = LoadSceneAsync("Controls", kSocialSceneByName, false, true);
        ASSERT_NE(nullptr, load);
        load->Release();
        AdvanceManualClock(1.0 / 50.0);
        PlayerLoop();
        AdvanceManualClock(1.0 / 50.0);
        PlayerLoop();
        scenario();
        StopEngine();
        std::filesystem::remove_all(documents);
    });
}
}  // namespace socialtest

OSTRAC_GAME_CLASS(socialtest::ScriptedNetwork, Tollfen::ISocialInterface) {}
