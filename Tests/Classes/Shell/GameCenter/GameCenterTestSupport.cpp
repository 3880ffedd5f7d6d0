// The Game Center fixture.
#include "GameCenterTestSupport.h"

#include <algorithm>

#include "Classes/Shell/GameCenter/GameCenterLayer.h"
#include "Managed/Engine/Texture.h"
#include "Platform/GameKit/GameKit.h"
#include "Platform/Host/ShellQueues.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Bindings/AssetClassesForTests.h"
#include "Tests/Support/BoundedWait.h"

namespace GameCenterTesting
{
namespace
{
// More frames than any test queues: a queue that never empties fails.
constexpr int kMostFrames = 64;

// One value for each type, made at the first call and alive until the process ends. Two accessors
// naming the same type would share one value; the five below all differ. As the values outlive
// every test, the fixture has to clear them.
template <class T>
T& Kept()
{
    static T s_Value;
    return s_Value;
}

// A plain function, so that BoolCallback can be created from its address.
void Note(bool value) { Answers().push_back(value ? "true" : "false"); }

// The array is kept as well as its length, so a test can look into the elements afterwards. A null
// array is written as "null" and stays distinct from an empty one, "[0]".
template <class Array>
void NoteArray(const Array& array, Array& kept)
{
    kept = array;
    Answers().push_back(array ? "[" + std::to_string(array.Length()) + "]" : "null");
}

// Textures the layer made during a test go with it.
void DestroyTexturesExcept(const InstanceIDList& kept)
{
    // The ids are gathered first and the textures destroyed afterwards, so nothing is removed from
    // the object table while it is being searched.
    InstanceIDList ids;
    Object::FindAllDerivedObjectIDs(::Texture2D::kClassID, &ids, false);
    for (int32_t id : ids)
    {
        if (std::find(kept.begin(), kept.end(), id) != kept.end())
            continue;
        // An id may no longer lead to an object by the time its turn comes; it is then skipped.
        if (Object* texture = Object::IDToPointer(id))
            DestroySingleObject(texture);
    }
}

// The platform's static state as a fresh process has it.
void ForgetPlatformState()
{
    ScriptingFieldList fields;
    ScriptingClassGetFields(ostrac::ClassOf<GameCenterPlatform>(), fields);
    for (ScriptingFieldPtr field : fields)
    {
        // Instance fields have no value without an object, so only the static ones are cleared.
        if (!field->IsStatic())
            continue;
        // SetValue takes the address of the new value, here a null reference. The object argument
        // is null because the field is static.
        ostrac::Object* none = nullptr;
        field->SetValue(nullptr, &none);
    }
}
}  // namespace

std::vector<std::string>& Answers() { return Kept<std::vector<std::string>>(); }
ostrac::Array<ostrac::Ref<Impl::Score>>& LastScores() { return Kept<ostrac::Array<ostrac::Ref<Impl::Score>>>(); }
ostrac::Array<ostrac::Ref<Impl::Achievement>>& LastAchievements()
{
    return Kept<ostrac::Array<ostrac::Ref<Impl::Achievement>>>();
}
ostrac::Array<ostrac::Ref<Impl::UserProfile>>& LastUsers() { return Kept<ostrac::Array<ostrac::Ref<Impl::UserProfile>>>(); }
ostrac::Array<ostrac::Ref<Impl::AchievementDescription>>& LastDescriptions()
{
    return Kept<ostrac::Array<ostrac::Ref<Impl::AchievementDescription>>>();
}

// Every call makes a new callback, but all of them write to the one journal, so the order of
// answers across several requests can be compared.
ostrac::Ref<BoolCallback> RecordBool() { return BoolCallback::Create(&Note); }
ostrac::Ref<ScoresCallback> RecordScores()
{
    // The plus turns the lambda, which captures nothing, into a plain function pointer. That is
    // why the array goes to a global accessor and not to a captured variable.
    return ScoresCallback::Create(+[](ostrac::Array<ostrac::Ref<Impl::Score>> array) { NoteArray(array, LastScores()); });
}
ostrac::Ref<AchievementsCallback> RecordAchievements()
{
    return AchievementsCallback::Create(
        +[](ostrac::Array<ostrac::Ref<Impl::Achievement>> array) { NoteArray(array, LastAchievements()); });
}
ostrac::Ref<UsersCallback> RecordUsers()
{
    return UsersCallback::Create(
        +[](ostrac::Array<ostrac::Ref<Impl::UserProfile>> array) { NoteArray(array, LastUsers()); });
}
ostrac::Ref<AchievementDescriptionsCallback> RecordDescriptions()
{
    return AchievementDescriptionsCallback::Create(
        +[](ostrac::Array<ostrac::Ref<Impl::AchievementDescription>> array) { NoteArray(array, LastDescriptions()); });
}

// Null and an empty string both give "". The converted text is a temporary, and it lives until the
// returned string has copied it.
std::string Text(const ostrac::String* text) { return text != nullptr ? ostrac::StringToUtf8(text).c_str() : ""; }
ostrac::Ref<ostrac::String> Str(const std::string& text) { return ostrac::String::Create(text.c_str()); }

ostrac::Array<ostrac::Ref<ostrac::String>> Strings(const std::vector<std::string>& texts)
{
    auto array = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        array[static_cast<int32_t>(i)] = Str(texts[i]);
    return array;
}

std::pair<int, int> SizeOf(const MoxelEngine::Texture2D* texture)
{
    if (texture == nullptr)
        return {0, 0};
    // The size is read through a non-const pointer; the texture is not changed.
    auto* self = const_cast<MoxelEngine::Texture2D*>(texture);
    return {self->width(), self->height()};
}

// The members are already built here, so the script classes are loaded before
// ForgetPlatformState() looks one up. What an earlier test left behind is cleared before this
// test's platform is made.
GameCenterTest::GameCenterTest()
{
    RegisterAssetClassesForTests();
    GameKit::Configure(std::string());
    ResetGameCenterLayer();
    ForgetPlatformState();
    Answers().clear();
    LastScores() = nullptr;
    LastAchievements() = nullptr;
    LastUsers() = nullptr;
    LastDescriptions() = nullptr;
    // Made after the static state is cleared, so anything its construction sets is not wiped
    // again.
    m_Platform = ostrac::New<GameCenterPlatform>();
    // Taken last: textures that exist by now belong to others, and the destructor spares them.
    Object::FindAllDerivedObjectIDs(::Texture2D::kClassID, &m_TexturesBefore, false);
}

GameCenterTest::~GameCenterTest()
{
    // The worker stops before anything it might call goes.
    GameKit::Reset();
    // With the worker stopped, nothing can queue another callback behind this reset.
    ResetGameCenterLayer();
    ForgetPlatformState();
    // These references are dropped while the script runtime is still up; m_Manager is destroyed
    // only after this body has run.
    LastScores() = nullptr;
    LastAchievements() = nullptr;
    LastUsers() = nullptr;
    LastDescriptions() = nullptr;
    m_Platform = nullptr;
    DestroyTexturesExcept(m_TexturesBefore);
}

// An ASSERT in a helper returns from the helper only. The test is marked failed, but its body goes
// on.
void GameCenterTest::Configure() { ASSERT_TRUE(GameKit::Configure(m_Database.Path())); }

void GameCenterTest::WaitForService()
{
    GameKit* kit = GameKit::Get();
    ASSERT_NE(nullptr, kit);
    ASSERT_TRUE(kit->WaitUntilIdle(kBoundedWait)) << "the service's worker is still busy";
}

void GameCenterTest::Frame() { RunGameCenterCallback(); }

// The count is read again before every frame, so callbacks queued by a callback are drained too.
// After 64 frames the loop gives up and the check below fails the test instead of hanging it.
int GameCenterTest::DrainFrames()
{
    int frames = 0;
    while (GetQueuedGameCenterCallbackCount() > 0 && frames < kMostFrames)
    {
        Frame();
        ++frames;
    }
    EXPECT_EQ(0u, GetQueuedGameCenterCallbackCount());
    return frames;
}

// The worker is waited for before the queue is looked at, since a busy worker could still add to
// an empty queue. A drained callback may start another request, hence the rounds: one that does so
// leads to a second wait and drain, and the round that finds the queue empty returns.
void GameCenterTest::Settle()
{
    for (int round = 0; round < kMostFrames; ++round)
    {
        WaitForService();
        if (GetQueuedGameCenterCallbackCount() == 0)
            return;
        DrainFrames();
    }
    ADD_FAILURE() << "the service never came to rest";
}

// Needs Configure() and a local player beforehand, and an empty journal: the answers must be
// exactly one "true". They are then cleared, so the test's own answers start at index 0.
void GameCenterTest::SignIn()
{
    Platform().Authenticate(nullptr, RecordBool());
    Settle();
    ASSERT_EQ(std::vector<std::string>{"true"}, Answers());
    Answers().clear();
}

// Asks the capture first, then accepts the text anywhere inside a message. Only m_Log is searched;
// what m_LoadReports caught is not.
bool GameCenterTest::Logged(const std::string& text) const
{
    if (m_Log.Contains(text))
        return true;
    for (const std::string& message : m_Log.Messages())
    {
        if (message.find(text) != std::string::npos)
            return true;
    }
    return false;
}
}  // namespace GameCenterTesting
