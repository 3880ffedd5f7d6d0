// Network instantiation and destruction: prefabs cloned with the payload's
// view IDs depth first, the count mismatches, the component index, payloads
// that clone nothing, and a destroy a server forwards whether or not it finds
// the view.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Networking/NetworkStatePacker.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Tests/Runtime/Networking/ManagedPeers.h"
#include "Tests/Runtime/Networking/ViewObject.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr GUID kThreeViewsGUID{{11, 0, 0, 1}};
constexpr GUID kOneViewGUID{{11, 0, 0, 2}};
constexpr GUID kUnknownGUID{{99, 0, 0, 0}};
// As a component index this asks for the whole prefab; smaller values pick one of its components.
constexpr unsigned char kWholePrefab = 255;
constexpr const char* kMismatch =
    "Network.Instantiate received non-matching number of view id's as contained in prefab";

// The defaults describe the prefab with three views, cloned whole and with no IDs. Each test
// changes only what its case is about.
struct InstantiationRequest
{
    GUID prefab = kThreeViewsGUID;
    unsigned char componentIndex = kWholePrefab;
    Vector3f position{1.0f, 2.0f, 3.0f};
    // Unset, the payload announces as many IDs as it carries. Set, it can announce a count that
    // does not match them.
    std::optional<int32_t> announcedCount;
    std::vector<NetworkViewID> ids;
};

// Writes the fields in the order in which the manager reads them: group, four GUID words,
// component index, position, rotation, count, IDs. The fields carry no tags, so a change of order
// would shift everything after it.
RakNet::BitStream InstantiationPayload(const InstantiationRequest& request)
{
    RakNet::BitStream payload;
    NetworkStatePacker packer(&payload, false);
    // The request is constant, so values go through local copies that `Serialize` can take.
    int32_t group = 0;
    packer.Serialize(group);
    for (uint32_t word : request.prefab.data)
    {
        // The cast keeps the bits, so a word above the signed range still arrives whole.
        int32_t signedWord = static_cast<int32_t>(word);
        packer.Serialize(signedWord);
    }
    unsigned char index = request.componentIndex;
    packer.Serialize(index);
    Vector3f position = request.position;
    Quaternionf rotation = Quaternionf::Identity();
    packer.Serialize(position, 0.0f);
    packer.Serialize(rotation, 0.0f);
    int32_t count = request.announcedCount.value_or(static_cast<int32_t>(request.ids.size()));
    packer.Serialize(count);
    // Writes the IDs that are there, whatever count was announced before them.
    for (NetworkViewID id : request.ids)
        packer.Serialize(id);
    return payload;
}

NetworkViewID Allocated(uint32_t number) { return NetworkViewID(0, number, NetworkViewID::kAllocatedViewID); }

// The views of a clone, depth first.
std::vector<NetworkView*> ViewsOf(Moxel::GameObject& root)
{
    // Collects in the order in which IDs are handed out, so position i here matches ID i of the
    // payload.
    std::vector<NetworkView*> views;
    // Used as a stack with its top at the front, which avoids recursion.
    std::vector<Transform*> pending{root.QueryTransform()};
    while (!pending.empty())
    {
        Transform* transform = pending.front();
        pending.erase(pending.begin());
        if (NetworkView* view = transform->GetGameObject().QueryComponent<NetworkView>())
            views.push_back(view);
        // Children go in from last to first, so the first child ends up at the front and its whole
        // branch is visited before the next child. Cart, Wheel, Hub come out in that order.
        for (int i = transform->GetChildrenCount() - 1; i >= 0; --i)
            pending.insert(pending.begin(), transform->GetChild(i));
    }
    return views;
}

class NetworkInstantiationTest : public testing::Test
{
protected:
    // The prefabs are ordinary objects made for the test, entered in the manager's map under their
    // GUIDs by instance ID. They must exist before the map is set, and a test needs no asset
    // files.
    NetworkInstantiationTest()
    {
        m_Peer.manager.SetDebugLevel(kFullDetail);
        // Root, child and grandchild, each with a view; a second prefab with one.
        Moxel::GameObject& root = MakeViewObject("Cart");
        Moxel::GameObject& child = MakeViewObject("Wheel");
        Moxel::GameObject& grandchild = MakeViewObject("Hub");
        SetParent(*child.QueryTransform(), root.QueryTransform(), false);
        SetParent(*grandchild.QueryTransform(), child.QueryTransform(), false);
        Moxel::GameObject& single = MakeViewObject("Crate");
        m_Peer.manager.SetAssetToPrefab({{kThreeViewsGUID, PPtr<Moxel::GameObject>(root.GetInstanceID())},
                                         {kOneViewGUID, PPtr<Moxel::GameObject>(single.GetInstanceID())}});
    }
    // Runs before the members are destroyed, so the manager is still there when the views go.
    // Newest first, clones go before prefabs and Hub before Wheel before Cart. An ID that no
    // longer leads to an object is skipped.
    ~NetworkInstantiationTest() override
    {
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            if (Object* alive = Object::IDToPointer(*object))
                DestroyObjectWithChecks(alive, false);
    }

    Moxel::GameObject& MakeViewObject(const char* name)
    {
        // The null pointer ends the list of component names. Transform comes first, which makes it
        // component 0 for the index test.
        Moxel::GameObject& object = CreateGameObject(name, "Transform", "NetworkView", nullptr);
        m_Objects.push_back(object.GetInstanceID());
        return object;
    }

    Object* Instantiate(const InstantiationRequest& request)
    {
        RakNet::BitStream payload = InstantiationPayload(request);
        Object* clone = m_Peer.manager.Instantiate(payload, RakNet::UNASSIGNED_SYSTEM_ADDRESS, nullptr);
        // The clone may be a component instead of an object. Its owning object is noted in that
        // case, so the cleanup removes the whole clone.
        if (clone != nullptr)
            m_Objects.push_back(clone->IsDerivedFrom<Moxel::GameObject>()
                                    ? clone->GetInstanceID()
                                    : static_cast<Moxel::Component*>(clone)->GetGameObject().GetInstanceID());
        return clone;
    }

    ManagerUnderTest m_Peer;
    // Instance IDs and not pointers, because an object may have gone by the time the cleanup
    // reaches it; the lookup then gives null.
    std::vector<int32_t> m_Objects;
};
}  // namespace

TEST_F(NetworkInstantiationTest, ViewsTakeTheIDsDepthFirstAndAMismatchIsLogged)
{
    struct Case
    {
        const char* what;
        GUID prefab;
        std::vector<NetworkViewID> ids;
        std::vector<NetworkViewID> expected;
        bool mismatch;
    };
    // A mismatch does not stop the cloning. With too few IDs the last view keeps the default one,
    // and with too many the surplus 9 is left out.
    const Case cases[] = {
        {"three views, three IDs",
         kThreeViewsGUID,
         {Allocated(5), Allocated(6), Allocated(7)},
         {Allocated(5), Allocated(6), Allocated(7)},
         false},
        {"three views, two IDs",
         kThreeViewsGUID,
         {Allocated(5), Allocated(6)},
         {Allocated(5), Allocated(6), NetworkViewID()},
         true},
        {"one view, two IDs", kOneViewGUID, {Allocated(8), Allocated(9)}, {Allocated(8)}, true},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        LogCapture log;
        InstantiationRequest request;
        request.prefab = each.prefab;
        request.ids = each.ids;
        Object* clone = Instantiate(request);
        ASSERT_NE(nullptr, clone);
        ASSERT_TRUE(clone->IsDerivedFrom<Moxel::GameObject>());
        auto& root = static_cast<Moxel::GameObject&>(*clone);
        std::vector<NetworkViewID> assigned;
        for (NetworkView* view : ViewsOf(root))
            assigned.push_back(view->GetViewID());
        EXPECT_EQ(each.expected, assigned);
        EXPECT_EQ(each.mismatch, log.Contains(kMismatch));
        // The request's default position, which the root of the clone takes.
        const Vector3f placed = root.QueryTransform()->GetPosition();
        EXPECT_FLOAT_EQ(1.0f, placed.x);
        EXPECT_FLOAT_EQ(2.0f, placed.y);
        EXPECT_FLOAT_EQ(3.0f, placed.z);
        // The second case uses IDs 5 and 6 again while the first clone still lives, so looking
        // them up there would not point to one view.
        if (!each.mismatch)
        {
            EXPECT_EQ(ViewsOf(root).front(), m_Peer.manager.FindView(each.ids.front()));
        }
    }
}

TEST_F(NetworkInstantiationTest, TheComponentIndexPicksWhatIsCloned)
{
    InstantiationRequest whole;
    whole.prefab = kOneViewGUID;
    whole.ids = {Allocated(3)};
    Object* wholeClone = Instantiate(whole);
    ASSERT_NE(nullptr, wholeClone);
    EXPECT_TRUE(wholeClone->IsDerivedFrom<Moxel::GameObject>());
    EXPECT_STREQ("Crate(Clone)", static_cast<Moxel::GameObject*>(wholeClone)->GetName());

    InstantiationRequest first = whole;
    // Index 0 is the Transform. The call returns the clone's component, yet the object around it
    // is cloned as well and its view gets the ID.
    first.componentIndex = 0;
    first.ids = {Allocated(4)};
    Object* transformClone = Instantiate(first);
    ASSERT_NE(nullptr, transformClone);
    EXPECT_TRUE(transformClone->IsDerivedFrom<Transform>());
    EXPECT_EQ(Allocated(4),
              static_cast<Transform*>(transformClone)->GetGameObject().QueryComponent<NetworkView>()->GetViewID());
}

TEST_F(NetworkInstantiationTest, APayloadThatCannotBeAppliedClonesNothing)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        InstantiationRequest request;
        const char* logged;
    };
    InstantiationRequest negative;
    // A negative count must be refused before it is used as a size.
    negative.announcedCount = -1;
    InstantiationRequest huge;
    // Announces 1073741824 IDs and carries one. The count has to be checked against what the
    // payload still holds before room is made for it.
    huge.announcedCount = 1 << 30;
    huge.ids = {Allocated(5)};
    InstantiationRequest unknown;
    unknown.prefab = kUnknownGUID;
    InstantiationRequest outOfBounds;
    // The prefab's root has two components, Transform and NetworkView, so 0 and 1 are valid and 2
    // is the first index past them.
    outOfBounds.componentIndex = 2;
    InstantiationRequest notFinite;
    notFinite.position = Vector3f(kNaN, 0.0f, 0.0f);
    const Case cases[] = {
        {"a negative view-ID count", negative, kMismatch},
        {"more view IDs than the payload holds", huge, kMismatch},
        {"an unknown prefab", unknown,
         "Network.Instantiate on the receiving client failed because the asset couldn't be found in the project"},
        {"a component index past the prefab's", outOfBounds, "Network.Instantiate component index is out of bounds."},
        {"a position that is not finite", notFinite, "its position or rotation is not finite"},
    };
    // Lower than the `kFullDetail` of the fixture: these errors must be logged at this level too.
    m_Peer.manager.SetDebugLevel(1);
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        LogCapture log;
        EXPECT_EQ(nullptr, Instantiate(each.request));
        EXPECT_TRUE(log.Contains(each.logged));
    }
}

// A server and two clients for the instantiation and destroy procedures.
class NetworkSpawnTest : public ServingManagerTest
{
protected:
    // The base class starts the server first, because `Join` needs its port. The clients then join
    // one after the other, each set up before the next.
    void SetUp() override
    {
        ServingManagerTest::SetUp();
        ASSERT_TRUE(Join(m_Caller));
        ASSERT_TRUE(Join(m_Other));
    }

    // The payload is the view ID alone.
    void Destroy(const NetworkViewID& id)
    {
        RakNet::BitStream payload;
        id.Write(payload);
        CallServer("__RPCNetworkDestroy", payload);
    }

    // Sends to the server only, as a client would, so anything the other client does comes from
    // the server's forwarding. Frames must run before the call takes effect.
    void CallServer(const char* name, const RakNet::BitStream& payload)
    {
        ASSERT_TRUE(m_Caller.manager.GetPeer().RPC(name, &payload, RakNet::kHighPriority, RakNet::kReliableOrdered, 0,
                                                   m_Caller.manager.GetServerAddress(), false, nullptr));
    }

    ManagerUnderTest m_Caller;
    ManagerUnderTest m_Other;
};

TEST_F(NetworkSpawnTest, ADestroyNobodyFindsIsStillForwardedWithGroupZero)
{
    LogCapture log;
    // No peer here has a view with this ID.
    const NetworkViewID missing(0, 9, NetworkViewID::kSceneViewID);
    Destroy(missing);
    constexpr const char* kNotFound = "Couldn't perform remote Network.Destroy because the network view 'SceneID: 9 "
                                      "Level Prefix: 0' could not be located.";
    // The server's lookup, then the other client's after the forward; never the caller's.
    ASSERT_TRUE(RunFrames({&m_Server, &m_Caller, &m_Other}, {}, [&] { return log.Count(kNotFound) >= 2; }));
    // Each peer that handles the destroy logs this once: the server and the other client. A third
    // line would mean that the caller got its own call back.
    EXPECT_EQ(2u, log.Count("Network destroying view ID 'SceneID: 9 Level Prefix: 0'"));
}

TEST_F(NetworkSpawnTest, ADestroyStopsTheViewAtOnceOnEveryPeer)
{
    const NetworkViewID crateID(0, 4, NetworkViewID::kSceneViewID);
    // The same scene ID on two managers, as when each peer has loaded the same scene. The caller
    // has no such view and can still ask for the destroy.
    auto serverCrate = std::make_unique<ViewObject>(m_Server.manager, crateID);
    auto otherCrate = std::make_unique<ViewObject>(m_Other.manager, crateID);
    Destroy(crateID);
    ASSERT_TRUE(RunFrames({&m_Server, &m_Caller, &m_Other}, {},
                          [&] { return !serverCrate->View().GetEnabled() && !otherCrate->View().GetEnabled(); }));
}

TEST_F(NetworkSpawnTest, AnInstantiationIsClonedRelayedAndBufferedByTheServer)
{
    // Stands in for the prefab, with the default ID, so it cannot be mistaken for the clone that
    // gets ID 60. The caller receives no prefab map, since it only sends the request.
    ViewObject prefab(m_Server.manager, NetworkViewID());
    const NetworkPrefabMap prefabs = {{kOneViewGUID, PPtr<Moxel::GameObject>(prefab.GetGameObject().GetInstanceID())}};
    m_Server.manager.SetAssetToPrefab(prefabs);
    m_Other.manager.SetAssetToPrefab(prefabs);
    InstantiationRequest request;
    request.prefab = kOneViewGUID;
    request.ids = {Allocated(60)};
    LogCapture log;
    CallServer("__RPCNetworkInstantiate", InstantiationPayload(request));
    // The server's clone and, after the relay, the other client's.
    ASSERT_TRUE(RunFrames({&m_Server, &m_Caller, &m_Other}, {},
                          [&] { return log.Count("new view ID 'AllocatedID: 60'") >= 2; }));
    // Kept once on the server, although the call was also relayed.
    ASSERT_EQ(1u, m_Server.manager.GetRPCBuffer().size());
    const BufferedRPC& kept = m_Server.manager.GetRPCBuffer().front();
    EXPECT_EQ("__RPCNetworkInstantiate", kept.name);
    // The buffered call belongs to no view, so it carries the default ID and not the clone's.
    EXPECT_EQ(NetworkViewID(), kept.viewID);
    // The sender kept is the client that asked, not the server that relayed.
    EXPECT_EQ(m_Caller.manager.GetPlayerIndex(), kept.sender);
    // Nothing else in the test owns the two clones, so they are destroyed here while their
    // managers still exist.
    for (ManagerUnderTest* peer : {&m_Server, &m_Other})
        if (NetworkView* clone = peer->manager.FindView(Allocated(60)))
            DestroyObjectWithChecks(&clone->GetGameObject(), false);
}
