// The backend SDK's objects, queries and tasks as script code uses them, on
// the backend's local store: saves that give the object its id, the query
// shapes, reading keys by kind, continuations that run when a polled task
// completes, and tasks before the client is open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "BindingTestFixture.h"
#include "Managed/Parse/ParseClient.h"
#include "Managed/Parse/ParseObject.h"
#include "Platform/Backend/Bindings/ParseBindings.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/FileSystem/StandardFolders.h"
#include "Tests/Support/ScriptStrings.h"

namespace
{
using ostrac::Ref;
using ostrac::String;
using Parse::ParseObject;
using Parse::ParseQuery;

// The limit for one wait, not for a whole test; a task that never completes makes Finished return
// false instead of hanging the run.
constexpr auto kBound = std::chrono::seconds(10);

Ref<String> S(const char* text) { return String::Create(text); }

// Polls the task as a coroutine would, one "frame" at a time; false past the bound.
bool Finished(const Parse::Task& task)
{
    // A steady clock is used so that a change of the system time cannot shorten or stretch the
    // wait.
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (!task.IsCompleted())
    {
        // Checked only after a poll has found the task incomplete, so a task that is complete at
        // its first poll passes whatever the time.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class ParseQueryScriptTest : public BindingTest
{
protected:
    ParseQueryScriptTest()
    {
        // The process ID in the folder name keeps test processes that run at the same time out of
        // each other's documents. The path is a member, so the text handed over by c_str stays
        // valid until the destructor has reset the folder.
        documents = std::filesystem::path(testing::TempDir()) / ("parse-documents-" + std::to_string(getpid()));
        SetDocumentsFolderPath(documents.c_str());
        Parse::ParseClient::Initialize(S("local-placeholder"), S("key"));
        // Each test queries a class of its own, for example "ScoreKeysAreReadByTheirKind", so
        // objects saved by another test cannot show up in its results.
        className = S(("Score" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())).c_str());
    }
    // The order matters: the client is closed before the folder setting is reset and the directory
    // removed, so that no files are deleted under an open client.
    ~ParseQueryScriptTest() override
    {
        CloseParseClient();
        SetDocumentsFolderPath(nullptr);
        std::filesystem::remove_all(documents);
    }

    // Saves an object with three keys and waits for the save, so callers can query it straight
    // away. It uses EXPECT because ASSERT needs a function that returns void; after a failed save
    // the object is still returned and the test goes on.
    Ref<ParseObject> Saved(const char* uid, int64_t score)
    {
        Ref<ParseObject> object = ParseObject::Create(className);
        object->Set(S("uid"), S(uid));
        object->Set(S("network"), S("Facebook"));
        object->Set(S("score"), score);
        const Parse::Task save = object->SaveAsync();
        EXPECT_TRUE(Finished(save));
        EXPECT_FALSE(save.IsFaulted()) << Utf8Text(save.Exception());
        return object;
    }

    std::filesystem::path documents;
    Ref<String> className;
};

TEST_F(ParseQueryScriptTest, ASavedObjectGetsItsIdAndIsFoundByEveryKindOfQuery)
{
    Ref<ParseObject> ann = Saved("ann", 40);
    ASSERT_TRUE(ann->get_ObjectId()) << "the id arrives with the save";
    Saved("bob", 70);
    Saved("cid", 55);

    // Every object is on the same network, so the order decides: 70 (bob), 55 (cid), 40 (ann), and
    // the limit of 2 drops ann.
    const auto top = ParseObject::GetQuery(className)
                         .WhereEqualTo(S("network"), S("Facebook"))
                         .OrderByDescending(S("score"))
                         .Limit(2)
                         .FindAsync();
    ASSERT_TRUE(Finished(top));
    ASSERT_FALSE(top.IsFaulted());
    const std::vector<Ref<ParseObject>> found = top.Result();
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ("bob", Utf8Text(found[0]->Get<Ref<String>>(S("uid"))));
    // The score was set as a 64-bit integer and can still be read as a 32-bit one; a number is not
    // tied to the exact width it was saved with.
    EXPECT_EQ(55, found[1]->Get<int32_t>(S("score")));
    EXPECT_EQ(Utf8Text(className), Utf8Text(found[0]->get_ClassName()));

    // A listed value that matches nothing, such as "nobody", is no error. Of the two matches, cid
    // with 55 comes before ann with 40.
    const auto friends = ParseObject::GetQuery(className)
                             .WhereContainedIn(S("uid"), {S("ann"), S("cid"), S("nobody")})
                             .OrderByDescending(S("score"))
                             .FindAsync();
    ASSERT_TRUE(Finished(friends));
    ASSERT_EQ(2u, friends.Result().size());
    EXPECT_EQ("cid", Utf8Text(friends.Result()[0]->Get<Ref<String>>(S("uid"))));

    const auto first = ParseObject::GetQuery(className).WhereEqualTo(S("uid"), S("ann")).FirstAsync();
    ASSERT_TRUE(Finished(first));
    ASSERT_TRUE(first.Result());
    EXPECT_EQ(Utf8Text(ann->get_ObjectId()), Utf8Text(first.Result()->get_ObjectId()));

    const auto byId = ParseObject::GetQuery(className).GetAsync(ann->get_ObjectId());
    ASSERT_TRUE(Finished(byId));
    ASSERT_TRUE(byId.Result());
    EXPECT_EQ(40, byId.Result()->Get<int64_t>(S("score")));

    // The quotes and the OR are compared as plain text, so none of the three saved objects
    // matches.
    const auto none = ParseObject::GetQuery(className).WhereEqualTo(S("uid"), S("' OR '1'='1")).FirstAsync();
    ASSERT_TRUE(Finished(none));
    EXPECT_FALSE(none.IsFaulted());
    EXPECT_FALSE(none.Result()) << "no object is a null result, not a fault";
}

TEST_F(ParseQueryScriptTest, KeysAreReadByTheirKind)
{
    Ref<ParseObject> object = Saved("ann", 3);
    EXPECT_TRUE(object->ContainsKey(S("score")));
    EXPECT_FALSE(object->ContainsKey(S("tel")));
    // Three keys are what Saved sets; the object's ID is not among them. "network" comes first
    // although "uid" was set before it, so the keys are not in the order of setting.
    ASSERT_EQ(3u, object->get_Keys().size());
    EXPECT_EQ("network", Utf8Text(object->get_Keys()[0]));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((RaisedException{"System.Collections.Generic.KeyNotFoundException",
                               "The given key was not present in the dictionary."}),
              RaisedBy([&] { object->Get<int64_t>(S("tel")); }));
    EXPECT_EQ((RaisedException{"System.InvalidCastException", "Specified cast is not valid."}),
              RaisedBy([&] { object->Get<int64_t>(S("uid")); }));
    // Kinds are not converted into each other: a number is not turned into text, just as text is
    // not parsed into a number above.
    EXPECT_EQ((RaisedException{"System.InvalidCastException", "Specified cast is not valid."}),
              RaisedBy([&] { object->Get<Ref<String>>(S("score")); }));
}

TEST_F(ParseQueryScriptTest, AContinuationRunsWhenItsTaskIsSeenCompleteAndThenCompletesItsOwn)
{
    Saved("ann", 9);
    // Starts at a value the query cannot give here, so a continuation that never ran would not
    // pass for a result.
    size_t seen = 99;
    std::thread::id ranOn;
    const auto query = ParseObject::GetQuery(className).FindAsync();
    // The continuation writes to locals by reference, so the test must not leave this scope while
    // it could still run.
    Parse::Task continued = query.ContinueWith([&](const Parse::TaskOf<std::vector<Ref<ParseObject>>>& task) {
        EXPECT_TRUE(task.IsCompleted());
        seen = task.Result().size();
        ranOn = std::this_thread::get_id();
    });
    // Only the continuation's task is polled. That is enough to notice that the query is complete,
    // run the function on this thread and then complete the task itself.
    ASSERT_TRUE(Finished(continued));
    EXPECT_EQ(1u, seen);
    EXPECT_EQ(std::this_thread::get_id(), ranOn) << "on the thread that polled, not the backend's worker";
    EXPECT_FALSE(continued.IsFaulted());
    EXPECT_FALSE(continued.Exception());
}

TEST_F(ParseQueryScriptTest, AnUpdateOfASavedObjectKeepsItsId)
{
    Ref<ParseObject> object = Saved("ann", 1);
    const std::string id = Utf8Text(object->get_ObjectId());
    object->Set(S("uid"), S("anna"));
    ASSERT_TRUE(Finished(object->SaveAsync()));
    EXPECT_EQ(id, Utf8Text(object->get_ObjectId()));
    // The object is fetched again by its ID, so the new value is read from the query's result and
    // not from the object that was changed.
    const auto found = ParseObject::GetQuery(className).GetAsync(object->get_ObjectId());
    ASSERT_TRUE(Finished(found));
    EXPECT_EQ("anna", Utf8Text(found.Result()->Get<Ref<String>>(S("uid"))));
}
}  // namespace
