// The terrain data asset's users set and its change notification: one entry
// per game object, stale IDs skipped and kept, handlers that change the set
// during the walk, and the flags its load and its destruction send.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "TerrainChangeRecorder.h"
#include "TerrainFixtures.h"

namespace
{
using Strings = std::vector<std::string>;

// Gives each test a terrain data asset and game objects that record the notifications they
// receive. User makes such an object, AddUser enters it in the asset's set, and a notification, a
// load or a destruction then shows up as text in TerrainChanges. That list and the hook are shared
// by all tests, so SetUp resets both.
class TerrainDataUsers : public TerrainDataTest
{
protected:
    void SetUp() override
    {
        TerrainDataTest::SetUp();
        TerrainChanges().clear();
        TerrainChangeHook() = nullptr;
    }
    void TearDown() override
    {
        // Cleared before the rest is destroyed: the hooks refer to local variables of a test that
        // has ended, and destroying the data notifies its users once more.
        TerrainChangeHook() = nullptr;
        for (Moxel::GameObject* user : m_Made)
            if (Object::IDToPointer(user->GetInstanceID()) != nullptr)
                DestroyGameObjectHierarchy(*user);
        TerrainDataTest::TearDown();
    }
    // A game object whose recorder writes down the messages it gets.
    Moxel::GameObject& User(const char* name)
    {
        Moxel::GameObject& user = CreateGameObject(name, "Transform", nullptr);
        AddComponent(user, TerrainChangeRecorder::kClassID, nullptr);
        m_Made.push_back(&user);
        return user;
    }

    // The objects left to destroy at the end. TearDown reads the instance ID through each pointer,
    // so a test that destroys one itself takes it out first.
    std::vector<Moxel::GameObject*> m_Made;
};

TEST_F(TerrainDataUsers, AGameObjectAddedTwiceHasOneEntry)
{
    Moxel::GameObject& user = User("Hill");
    EXPECT_TRUE(m_Data->AddUser(&user).second);
    // The pair is the entry's place and whether it was added. A repeated user gets the place of
    // the existing entry, here 0.
    const std::pair<size_t, bool> again = m_Data->AddUser(&user);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(0u, again.first);
    EXPECT_EQ(1u, m_Data->GetUsers().size());
    EXPECT_TRUE(m_Data->HasUser(&user));
    EXPECT_TRUE(m_Data->RemoveUser(&user));
    EXPECT_TRUE(m_Data->GetUsers().empty());
    EXPECT_FALSE(m_Data->RemoveUser(&user));
}

TEST_F(TerrainDataUsers, TheSetStaysAscendingAndCountsNullAsZero)
{
    Moxel::GameObject& a = User("A");
    Moxel::GameObject& b = User("B");
    Moxel::GameObject& c = User("C");
    // Added out of order on purpose; the set has to sort them by instance ID.
    for (Moxel::GameObject* user : {&c, &a, &b})
        m_Data->AddUser(user);
    // Null is added last, so its place is still right when it is read below. The place is not
    // assumed to be the front, because IDs are signed.
    const size_t nullPlace = m_Data->AddUser(nullptr).first;
    const DynamicArray<int32_t>& users = m_Data->GetUsers();
    ASSERT_EQ(4u, users.size());
    EXPECT_EQ(0, users[nullPlace]);
    // The strict comparison rules out duplicates as well as a wrong order.
    for (size_t i = 1; i < users.size(); ++i)
        EXPECT_LT(users[i - 1], users[i]);
    EXPECT_TRUE(m_Data->HasUser(nullptr));
    EXPECT_TRUE(m_Data->RemoveUser(&b));
    EXPECT_FALSE(m_Data->HasUser(&b));
    EXPECT_TRUE(m_Data->HasUser(&c));
}

TEST_F(TerrainDataUsers, NotificationReachesOnlyLiveUsersAndKeepsStaleIDs)
{
    Moxel::GameObject& gone = User("Gone");
    Moxel::GameObject& live = User("Live");
    m_Data->AddUser(&gone);
    m_Data->AddUser(&live);
    // "Gone" was made first, so it is the first entry.
    m_Made.erase(m_Made.begin());
    DestroyGameObjectHierarchy(gone);
    m_Data->NotifyUsers(5);
    EXPECT_EQ(Strings{"Live:5"}, TerrainChanges());
    // The ID of the destroyed object is skipped by the walk but stays in the set; notifying does
    // not tidy up.
    EXPECT_EQ(2u, m_Data->GetUsers().size());
}

TEST_F(TerrainDataUsers, AHandlerMayRemoveItselfAndAddAnotherDuringTheWalk)
{
    Moxel::GameObject& first = User("First");
    Moxel::GameObject& second = User("Second");
    Moxel::GameObject& late = User("Late");
    m_Data->AddUser(&first);
    m_Data->AddUser(&second);
    // The user visited first leaves and brings in another.
    Moxel::GameObject* leaver = nullptr;
    // Which user comes first depends on the instance IDs, so the hook takes whoever receives the
    // first message as the leaver. Later calls return at once.
    TerrainChangeHook() = [&](Moxel::GameObject& receiver, uint32_t) {
        if (leaver != nullptr)
            return;
        leaver = &receiver;
        m_Data->RemoveUser(&receiver);
        m_Data->AddUser(&late);
    };
    m_Data->NotifyUsers(2);
    // The walk visits exactly the users it started with.
    Strings received = TerrainChanges();
    // Sorted because the order of the visits is not fixed by the names. Both original users appear
    // although one left during the walk, and "Late" does not although it joined.
    std::sort(received.begin(), received.end());
    EXPECT_EQ((Strings{"First:2", "Second:2"}), received);
    ASSERT_NE(nullptr, leaver);
    EXPECT_FALSE(m_Data->HasUser(leaver));
    EXPECT_TRUE(m_Data->HasUser(&late));
}

TEST_F(TerrainDataUsers, ALoadSendsEightTwice)
{
    m_Data->AddUser(&User("Hill"));
    FillHeightmap(GetHeightmap(), 0, FlatSample);
    m_Data->AwakeFromLoad(0);
    // One load sends the same flag two times, and a user must be ready for the repeat. Filling the
    // heightmap sends nothing.
    EXPECT_EQ((Strings{"Hill:8", "Hill:8"}), TerrainChanges());
}

TEST_F(TerrainDataUsers, DestructionSends256WhileTheDataIsWhole)
{
    m_Data->AddUser(&User("Hill"));
    FillHeightmap(GetHeightmap(), 0, FlatSample);
    // One prototype, so that a list already cleared at the time of the message would be noticed.
    m_Data->GetTreeDatabase().GetTreePrototypes().push_back(TreePrototype());
    size_t heightsAtNotice = 0;
    size_t prototypesAtNotice = 0;
    TerrainData* data = m_Data;
    TerrainChangeHook() = [&](Moxel::GameObject&, uint32_t flags) {
        // Sizes are taken during the destruction message alone. Were it sent after the arrays are
        // released, they would read 0 instead of 17 x 17 = 289 and 1.
        if (flags != kTerrainChangedWillBeDestroyed)
            return;
        heightsAtNotice = data->GetHeightmap().m_Heights.size();
        prototypesAtNotice = data->GetTreeDatabase().GetTreePrototypes().size();
    };
    DestroySingleObject(m_Data);
    // The object is gone, so the fixture must not keep pointing at it when TearDown runs.
    m_Data = nullptr;
    EXPECT_EQ(Strings{"Hill:256"}, TerrainChanges());
    EXPECT_EQ(17u * 17u, heightsAtNotice);
    EXPECT_EQ(1u, prototypesAtNotice);
}
}  // namespace
