// The Game Center internal calls over a recording layer: the script's texts
// reach the layer as native text (a null text or element as ""), and without
// a layer every call answers false, empty or null.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/GameKit/Bindings/GameCenterBindings.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
// Adjacent string literals are joined by the compiler, so the argument must be a literal:
// "Internal_UserName" becomes the full name ending in "GameCenterPlatform::Internal_UserName".
#define MOXEL_PLATFORM_CALL(name) "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" name
#define MOXEL_LEADERBOARD_CALL(name) "MoxelEngine.SocialPlatforms.GameCenter.GcLeaderboard::" name

// What the layer was handed last.
struct Handed
{
    std::string text;
    double progress = 0.0;
    int32_t timeScope = 0;
    std::vector<std::string> texts;
    ScriptingObjectPtr leaderboard = nullptr;
};
// The layer's functions capture nothing, so what they receive has to go into a global. SetUp
// replaces it with a fresh value, which keeps one test's texts out of the next.
Handed g_Handed;

GameCenterBackend RecordingLayer()
{
    // Value-initialised, so the entries not assigned below hold no recording function. A test that
    // calls another entry through this layer must first add it here.
    GameCenterBackend layer = {};
    layer.userName = [] { return std::string("Ann"); };
    layer.reportProgress = [](const std::string& identifier, double progress) {
        g_Handed.text = identifier;
        g_Handed.progress = progress;
    };
    layer.loadUsers = [](const std::vector<std::string>& identifiers) { g_Handed.texts = identifiers; };
    layer.showSpecificLeaderboardUI = [](const std::string& identifier, int32_t timeScope) {
        g_Handed.text = identifier;
        g_Handed.timeScope = timeScope;
    };
    layer.loadLeaderboardScoresWithUsers = [](ScriptingObjectPtr leaderboard, const std::string& category,
                                              int32_t timeScope, const std::vector<std::string>& userIDs) {
        g_Handed.leaderboard = leaderboard;
        g_Handed.text = category;
        g_Handed.timeScope = timeScope;
        g_Handed.texts = userIDs;
    };
    return layer;
}

class GameCenterBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Handed = Handed();
        // The layer is handed over by address and belongs to the fixture. TearDown withdraws it
        // while m_Layer still exists, since members are destroyed only after TearDown has run.
        SetGameCenterBackend(&m_Layer);
    }
    void TearDown() override { SetGameCenterBackend(nullptr); }

    GameCenterBackend m_Layer = RecordingLayer();
};

TEST_F(GameCenterBindings, ScriptTextsReachTheLayerAsNativeText)
{
    ostrac::InternalCall<ostrac::Ref<ostrac::String>()> userName(MOXEL_PLATFORM_CALL("Internal_UserName"));
    EXPECT_EQ("Ann", ScriptingStringToUTF8(userName().Get()));

    ostrac::InternalCall<void(ScriptingStringPtr, double)> reportProgress(MOXEL_PLATFORM_CALL("Internal_ReportProgress"));
    // The stale text makes the next check meaningful: the field becomes empty only if the layer
    // was really called with "" for the null string.
    g_Handed.text = "stale";
    reportProgress(nullptr, 50.0);
    EXPECT_EQ("", g_Handed.text);
    EXPECT_EQ(50.0, g_Handed.progress);

    ostrac::InternalCall<void(ScriptingStringPtr, int32_t)> showBoard(
        MOXEL_PLATFORM_CALL("Internal_ShowSpecificLeaderboardUI"));
    showBoard(CreateScriptingString("weekly").Get(), 1);
    EXPECT_EQ("weekly", g_Handed.text);
    EXPECT_EQ(1, g_Handed.timeScope);

    // Element 1 is left null on purpose. It must arrive as "" in its own place and not be dropped,
    // as that would shift "G:bo" from index 2 to 1.
    auto ids = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(3);
    ids[0] = CreateScriptingString("G:ann");
    ids[2] = CreateScriptingString("G:bo");
    ostrac::InternalCall<void(ScriptingArrayPtr)> loadUsers(MOXEL_PLATFORM_CALL("Internal_LoadUsers"));
    loadUsers(ids.GetObject());
    EXPECT_EQ((std::vector<std::string>{"G:ann", "", "G:bo"}), g_Handed.texts);
    // The previous call left three texts in the record, so an empty list here proves that the
    // layer was called with one for the null array.
    loadUsers(nullptr);
    EXPECT_TRUE(g_Handed.texts.empty());

    // The leaderboard is passed through as an opaque object, so a string can play its part. Only
    // its address is compared.
    const ostrac::Ref<ostrac::String> board = CreateScriptingString("board object");
    ostrac::InternalCall<void(ScriptingObjectPtr, ScriptingStringPtr, int32_t, ScriptingArrayPtr)> loadWithUsers(
        MOXEL_LEADERBOARD_CALL("Internal_LoadScoresWithUsers"));
    loadWithUsers(board.Get(), CreateScriptingString("score").Get(), 2, ids.GetObject());
    EXPECT_EQ(board.Get(), g_Handed.leaderboard);
    EXPECT_EQ("score", g_Handed.text);
    EXPECT_EQ(2, g_Handed.timeScope);
    EXPECT_EQ((std::vector<std::string>{"G:ann", "", "G:bo"}), g_Handed.texts);
}

TEST_F(GameCenterBindings, WithoutALayerEveryCallAnswersFalseEmptyOrNull)
{
    // Undoes what SetUp installed. TearDown sets null once more, so the two calls do not conflict.
    SetGameCenterBackend(nullptr);
    ostrac::InternalCall<bool()> authenticated(MOXEL_PLATFORM_CALL("Internal_Authenticated"));
    ostrac::InternalCall<ostrac::Ref<ostrac::String>()> userID(MOXEL_PLATFORM_CALL("Internal_UserID"));
    ostrac::InternalCall<ScriptingObjectRef()> userImage(MOXEL_PLATFORM_CALL("Internal_UserImage"));
    ostrac::InternalCall<void()> authenticate(MOXEL_PLATFORM_CALL("Internal_Authenticate"));
    ostrac::InternalCall<bool(ScriptingObjectPtr)> loading(MOXEL_LEADERBOARD_CALL("Loading"));
    EXPECT_FALSE(authenticated());
    const ostrac::Ref<ostrac::String> id = userID();
    // The absent ID is an empty string object, not a null reference. The assertion stops the test
    // before the text would be read through a null.
    ASSERT_TRUE(id);
    EXPECT_EQ("", ScriptingStringToUTF8(id.Get()));
    EXPECT_FALSE(userImage());
    // There is no result to check: the call passes by returning without raising.
    authenticate();
    const ostrac::Ref<ostrac::String> board = CreateScriptingString("board object");
    EXPECT_FALSE(loading(board.Get()));
}
}  // namespace
