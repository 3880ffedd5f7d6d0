// Reference links: both sides stay consistent through linking, unlinking and
// clearing, and NotifyAll reaches every remaining partner exactly once while
// receivers detach themselves or each other.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ReferenceLink.h"
#include "TestScene.h"

namespace
{
// Every entry's partner points back at it.
void ExpectConsistent(const ReferenceLinkList& list)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        const ReferenceLinkList::Entry& entry = list[i];
        // A partner is either a single link or another list, and the two keep their way back
        // differently.
        if (entry.IsLink())
        {
            // A link stores the list and its slot there. The slot must follow whenever the entry
            // moves.
            EXPECT_EQ(&list, entry.AsLink()->GetList()) << "entry " << i;
            EXPECT_EQ(static_cast<int32_t>(i), entry.AsLink()->GetIndex()) << "entry " << i;
        }
        else
        {
            // Between two lists, partnerIndex names the matching slot in the other list, and that
            // slot must name this list and this index.
            const ReferenceLinkList::Entry& back = (*entry.AsList())[static_cast<size_t>(entry.partnerIndex)];
            EXPECT_EQ(&list, back.partner) << "entry " << i;
            EXPECT_EQ(static_cast<int32_t>(i), back.partnerIndex) << "entry " << i;
        }
    }
}

// Addresses as plain pointers, in slot order, so that links and lists can be compared in one
// vector.
std::vector<const void*> Partners(const ReferenceLinkList& list)
{
    std::vector<const void*> partners;
    for (size_t i = 0; i < list.size(); ++i)
        partners.push_back(list[i].partner);
    return partners;
}

TEST(ReferenceLink, UnlinkingFirstMovesTheLastIntoItsSlotAndUnlinkingLastMovesNothing)
{
    ReferenceLinkList list(nullptr);
    ReferenceLink a(nullptr), b(nullptr), c(nullptr);
    list.Link(a);
    list.Link(b);
    list.Link(c);

    // Removal fills the gap with the last entry: [a, b, c] becomes [c, b], and c must learn that
    // its index is now 0. The order of linking is therefore not kept.
    a.Unlink();
    EXPECT_FALSE(a.IsLinked());
    EXPECT_EQ(-1, a.GetIndex());
    EXPECT_EQ((std::vector<const void*>{&c, &b}), Partners(list));
    EXPECT_EQ(0, c.GetIndex());
    ExpectConsistent(list);

    // b is in the last slot, so it is dropped without touching c.
    b.Unlink();
    EXPECT_EQ((std::vector<const void*>{&c}), Partners(list));
    EXPECT_EQ(0, c.GetIndex());
    ExpectConsistent(list);

    b.Unlink();  // already unlinked: nothing happens
    EXPECT_EQ(1u, list.size());
}

TEST(ReferenceLink, LinkingALinkOfAnotherListMovesIt)
{
    ReferenceLinkList first(nullptr), second(nullptr);
    ReferenceLink a(nullptr), b(nullptr);
    first.Link(a);
    first.Link(b);
    // Linking takes a out of its old list first. It held slot 0 there, so b moves into that slot.
    second.Link(a);

    EXPECT_EQ((std::vector<const void*>{&b}), Partners(first));
    EXPECT_EQ((std::vector<const void*>{&a}), Partners(second));
    EXPECT_EQ(&second, a.GetList());
    ExpectConsistent(first);
    ExpectConsistent(second);
}

TEST(ReferenceLink, DestroyingEitherSideLeavesTheOtherConsistent)
{
    ReferenceLinkList list(nullptr);
    ReferenceLink kept(nullptr);
    {
        ReferenceLink gone(nullptr);
        list.Link(gone);
        // Linked after the one that goes away, so the destructor of gone has to move kept from
        // slot 1 to slot 0.
        list.Link(kept);
    }
    EXPECT_EQ((std::vector<const void*>{&kept}), Partners(list));
    ExpectConsistent(list);

    ReferenceLink orphan(nullptr);
    {
        ReferenceLinkList goneList(nullptr);
        // The list dies before its link here, so its destructor has to reset the link, which would
        // otherwise point at a dead list.
        goneList.Link(orphan);
    }
    EXPECT_FALSE(orphan.IsLinked());
}

TEST(ReferenceLinkList, ClearingUnlinksEveryLinkAndFreesTheEntries)
{
    ReferenceLinkList list(nullptr);
    list.Reserve(8);
    EXPECT_LE(8u, list.capacity());
    ReferenceLink a(nullptr), b(nullptr);
    list.Link(a);
    list.Link(b);

    list.Clear();
    EXPECT_EQ(0u, list.size());
    // Clear gives the storage back as well, so an earlier Reserve no longer counts afterwards.
    EXPECT_EQ(0u, list.capacity());
    EXPECT_FALSE(a.IsLinked());
    EXPECT_FALSE(b.IsLinked());
}

// Which of the two linked lists is cleared.
class LinkedListsCleared : public testing::TestWithParam<bool>
{
};

TEST_P(LinkedListsCleared, FromEitherSideRemovesTheMatchingEntries)
{
    ReferenceLinkList a(nullptr), b(nullptr), other(nullptr);
    ReferenceLink la(nullptr), lb(nullptr);
    a.Link(la);
    ReferenceLinkList::LinkLists(a, other);
    ReferenceLinkList::LinkLists(a, b);
    b.Link(lb);
    ReferenceLinkList::LinkLists(b, other);
    // By now a holds [la, other, b, b] and b holds [a, lb, other, a]. Clearing one list must
    // remove both entries that the other has for it.
    ReferenceLinkList::LinkLists(b, a);  // a second pair of entries between a and b
    ExpectConsistent(a);
    ExpectConsistent(b);
    ExpectConsistent(other);

    // The parameter true clears a, false clears b.
    ReferenceLinkList& cleared = GetParam() ? a : b;
    ReferenceLinkList& kept = GetParam() ? b : a;
    ReferenceLink& keptLink = GetParam() ? lb : la;
    cleared.Clear();

    EXPECT_EQ(0u, cleared.size());
    // Compared without order, because removals move entries between slots.
    EXPECT_THAT(Partners(kept), testing::UnorderedElementsAre(&keptLink, &other))
        << "only the entries towards the cleared list go";
    // The third list had one entry for each side and loses only the one for the cleared list.
    EXPECT_EQ((std::vector<const void*>{&kept}), Partners(other));
    ExpectConsistent(kept);
    ExpectConsistent(other);
}

INSTANTIATE_TEST_SUITE_P(Side, LinkedListsCleared, testing::Bool());

// Builds receivers that write down when they hear the message and can then run a reaction, such as
// unlinking a partner while the notification is still going on.
class ReferenceLinkNotify : public TestScene
{
protected:
    // The game objects' instance IDs, in the order their probes heard the message.
    std::vector<int32_t>& Received() { return m_Received; }

    // A recording component (whose parent-changed message is the probe) with
    // a link of its own, and what it does on hearing the message.
    struct Receiver
    {
        RecordingComponent* probe;
        int32_t gameObjectID;
        // Held by pointer because the list stores the link's address: moving the Receiver inside
        // its vector leaves the link in place.
        std::unique_ptr<ReferenceLink> link;
        std::function<void()> onMessage;
    };

    // Returns a reference into m_Receivers, which a reallocation would invalidate. That is why the
    // vector is reserved before receivers are made.
    Receiver& MakeReceiver(ReferenceLinkList& list)
    {
        Moxel::GameObject& gameObject = Make("receiver");
        RecordingComponent& probe = Add<RecordingComponent>(gameObject);
        const size_t index = m_Receivers.size();
        // The link is created with the probe as its owner, which is the object that receives the
        // message.
        m_Receivers.push_back({&probe, gameObject.GetInstanceID(), std::make_unique<ReferenceLink>(&probe), {}});
        probe.onEvent = [this, index](const std::string& what)
        {
            // The probe reports its other events here too, and those must not count.
            if (what != kOnTransformParentChanged.name)
                return;
            Receiver& receiver = m_Receivers[index];
            // Recorded before the reaction runs, so a receiver that unlinks itself still counts as
            // reached.
            m_Received.push_back(receiver.gameObjectID);
            if (receiver.onMessage)
                receiver.onMessage();
        };
        list.Link(*m_Receivers.back().link);
        return m_Receivers.back();
    }

    // Works on its own copy and keeps duplicates, so a partner notified twice still shows.
    static std::vector<int32_t> Sorted(std::vector<int32_t> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::vector<Receiver> m_Receivers;  // reserved by each test before use

private:
    std::vector<int32_t> m_Received;
};

TEST_F(ReferenceLinkNotify, ReachesEveryPartnerLastFirstAndNothingOnAnEmptyList)
{
    ReferenceLinkList list(nullptr);
    // An empty list is a valid call and reaches nobody.
    list.NotifyAll(kOnTransformParentChanged);
    EXPECT_TRUE(Received().empty());

    m_Receivers.reserve(3);
    const int32_t a = MakeReceiver(list).gameObjectID;
    const int32_t b = MakeReceiver(list).gameObjectID;
    // Owned by the second receiver's probe, so b can be reached through its own link and through
    // this list.
    ReferenceLinkList userList(m_Receivers[1].probe);  // a list partner notifies its owner
    ReferenceLinkList::LinkLists(list, userList);
    const int32_t c = MakeReceiver(list).gameObjectID;

    list.NotifyAll(kOnTransformParentChanged);
    // The entries are [a, b, userList, c]. Walking them from the last down gives c, then b for the
    // list, b for its link, and a.
    EXPECT_EQ((std::vector<int32_t>{c, b, b, a}), Received());
    list.Clear();
}

// Each receiver's reaction, by receiver index, during NotifyAll over four.
struct DetachCase
{
    const char* name;
    int receiver;  // whose message triggers the detach
    int detached;  // whose link is unlinked
};

// Lets the test framework print a case by its name instead of its raw bytes.
void PrintTo(const DetachCase& testCase, std::ostream* out) { *out << testCase.name; }

class ReferenceLinkNotifyDetach : public ReferenceLinkNotify, public testing::WithParamInterface<DetachCase>
{
};

TEST_P(ReferenceLinkNotifyDetach, EveryRemainingPartnerHearsExactlyOnce)
{
    const DetachCase& testCase = GetParam();
    ReferenceLinkList list(nullptr);
    m_Receivers.reserve(4);
    for (int i = 0; i < 4; ++i)
        MakeReceiver(list);
    ReferenceLink& detached = *m_Receivers[static_cast<size_t>(testCase.detached)].link;
    // The capture refers to the link itself, which the receiver owns through a pointer and which
    // outlives the notification.
    m_Receivers[static_cast<size_t>(testCase.receiver)].onMessage = [&detached] { detached.Unlink(); };

    list.NotifyAll(kOnTransformParentChanged);

    // Notified from the last down: a partner detached before its turn is not reached.
    std::vector<int32_t> expected;
    // A detached partner still counts if its turn had come. With receiver 2 detaching 0, index 0
    // is below 2 and is left out. With receiver 1 detaching 3, index 3 was heard before and stays
    // in.
    for (int i = 3; i >= 0; --i)
        if (i != testCase.detached || i >= testCase.receiver)
            expected.push_back(m_Receivers[static_cast<size_t>(i)].gameObjectID);
    // Sorted on both sides, so this checks who was reached and how often, but not in what order.
    EXPECT_EQ(Sorted(expected), Sorted(Received()));
    EXPECT_EQ(3u, list.size());
    ExpectConsistent(list);
    list.Clear();
}

// The case of receiver 3 detaching 1 is the hard one: entry 3 moves down into slot 1 while the
// walk is still above it. It has already been heard and must not be heard again, so 3, 2 and 0 are
// expected once each.
const DetachCase kDetachCases[] = {
    {"ItselfFirstHeard", 3, 3},
    {"ItselfInTheMiddle", 2, 2},
    {"ItselfLastHeard", 0, 0},
    {"APartnerBelowIt", 2, 0},
    {"APartnerBelowItWhileTheLastMovesDown", 3, 1},
    {"APartnerAlreadyHeard", 1, 3},
};

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Receiver, ReferenceLinkNotifyDetach, testing::ValuesIn(kDetachCases),
                         [](const testing::TestParamInfo<DetachCase>& info) { return info.param.name; });
}  // namespace
