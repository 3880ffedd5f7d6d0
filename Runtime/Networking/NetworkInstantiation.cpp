// Network instantiation and destruction: a prefab cloned on every peer with
// the same view IDs, and a networked object destroyed everywhere. Every
// count and value of the payload comes from a peer: the view-ID count is
// bounded by what the payload holds before anything is cloned, and a pose
// that is not finite clones nothing. The script hook that would run
// OnNetworkInstantiate is not part of this program.
#include <cmath>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/RakPeer.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkStatePacker.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/ObjectOperations/DestroyObjectFromScripting.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectCloning.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Index 255 cannot name a component, because Instantiate takes it as a request to clone the prefab
// object itself.
constexpr unsigned char kWholePrefab = 255;
// The packed form of a view ID takes 16 bits at the least.
constexpr uint32_t kShortestViewIDBits = 16;
constexpr float kWholeValue = 0.0f;

// The fields stand in the order in which Instantiate reads them. The view-ID count comes between
// the rotation and the IDs in the stream and is kept only as a local there.
struct InstantiationPayload
{
    int32_t group = 0;
    GUID prefab;
    unsigned char componentIndex = kWholePrefab;
    Vector3f position{0.0f, 0.0f, 0.0f};
    Quaternionf rotation = Quaternionf::Identity();
    std::vector<NetworkViewID> viewIDs;
};

bool IsFinitePose(const Vector3f& position, const Quaternionf& rotation)
{
    return IsFinite(position) && std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
           std::isfinite(rotation.w);
}

// Copies the call's bits into a stream of its own, which a handler can read, rewind and pass on
// whole. The false marks a partial last byte as filled from its high end: of a 20-bit payload, two
// bytes and the upper four bits of the third are taken.
RakNet::BitStream PayloadStream(const RakNet::RPCParameters& parameters)
{
    RakNet::BitStream payload;
    payload.WriteBits(parameters.input, parameters.numberOfBitsOfData, false);
    return payload;
}

// Visits the components of one object in index order, then each child's subtree. AssignViewIDs
// hands out IDs in this order, so a change here would pair the same IDs with different views than
// on a peer that walks the old way.
template <class Visit>
void WalkDepthFirst(Transform& transform, Visit& visit)
{
    Moxel::GameObject& gameObject = transform.GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        visit(*gameObject.GetComponentPtrAtIndex(i));
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        WalkDepthFirst(*transform.GetChild(i), visit);
}
}  // namespace

// Peeks at the leading group before anything is cloned; a sender that is not in the player table
// fails the same test as a disabled group. The relay comes last, so a payload that Instantiate
// turned down is neither passed on nor buffered.
void NetworkManager::OnNetworkInstantiate(const RakNet::RPCParameters& parameters)
{
    RakNet::BitStream payload = PayloadStream(parameters);
    int32_t group = 0;
    if (!payload.ReadBigEndian(group) || !MayReceiveFromPlayer(parameters.sender, group))
    {
        LogInfo("Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    payload.ResetReadPointer();
    const uint64_t* timestamp = parameters.hasTimestamp ? &parameters.remoteTimestamp : nullptr;
    if (Instantiate(payload, parameters.sender, timestamp) == nullptr)
        return;
    // Instantiate has moved the read position to the end of the IDs; the relay is to carry the
    // payload from its first bit.
    payload.ResetReadPointer();
    RelayAndBufferRPC(parameters.functionName, kRPCToAll | kRPCBuffered, NetworkViewID(), group, timestamp,
                      parameters.sender, payload);
}

// Returns null when the payload, the prefab or the component index is refused, or when cloning
// fails. A mismatch between IDs and views shows only once the clone exists, so it is logged and
// the clone is still returned.
Object* NetworkManager::Instantiate(RakNet::BitStream& payload, const RakNet::SystemAddress& sender,
                                    const uint64_t* /*timestamp*/)
{
    InstantiationPayload read;
    NetworkStatePacker packer(&payload, true);
    packer.Serialize(read.group);
    for (uint32_t& word : read.prefab.data)
    {
        int32_t signedWord = 0;
        packer.Serialize(signedWord);
        word = static_cast<uint32_t>(signedWord);
    }
    packer.Serialize(read.componentIndex);
    packer.Serialize(read.position, kWholeValue);
    packer.Serialize(read.rotation, kWholeValue);
    int32_t count = 0;
    packer.Serialize(count);
    // The count is checked before the resize, so a peer cannot make this allocate more IDs than
    // its payload could hold. With 100 unread bits at most 6 IDs fit, and a count of 7 is refused.
    if (!packer.IsOk() || count < 0 ||
        static_cast<uint32_t>(count) > payload.GetNumberOfUnreadBits() / kShortestViewIDBits)
    {
        LogNetworkError("Network.Instantiate received non-matching number of view id's as contained in prefab");
        return nullptr;
    }
    read.viewIDs.resize(static_cast<size_t>(count));
    for (NetworkViewID& id : read.viewIDs)
        packer.Serialize(id);
    // The bound above assumes the shortest packed form. Longer IDs can still run past the end,
    // which shows only after they are read.
    if (!packer.IsOk())
    {
        LogNetworkError("Network.Instantiate received non-matching number of view id's as contained in prefab");
        return nullptr;
    }
    if (!IsFinitePose(read.position, read.rotation))
    {
        LogInfo("Network.Instantiate from %s was dropped: its position or rotation is not finite",
                sender.ToString().c_str());
        return nullptr;
    }

    const auto entry = m_AssetToPrefab.find(read.prefab);
    if (entry == m_AssetToPrefab.end())
    {
        LogNetworkError("Network.Instantiate on the receiving client failed because the asset couldn't be found in "
                        "the project");
        return nullptr;
    }
    Object* prefabObject = Object::IDToPointer(entry->second.GetInstanceID());
    if (prefabObject == nullptr || !prefabObject->IsDerivedFrom<Moxel::GameObject>())
    {
        LogNetworkError("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    auto& prefab = static_cast<Moxel::GameObject&>(*prefabObject);
    Object* source = &prefab;
    if (read.componentIndex != kWholePrefab)
    {
        if (read.componentIndex >= prefab.GetComponentCount())
        {
            LogNetworkError("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = prefab.GetComponentPtrAtIndex(read.componentIndex);
    }

    CloneRemapTable table(kMemTempAllocId);
    Object* clone = CloneAndPlace(*source, read.position, read.rotation, table);
    if (clone == nullptr)
        return nullptr;
    // Cloning a component yields a component, so the object that carries it has to be fetched
    // before its hierarchy can be walked.
    Moxel::GameObject& cloneObject = clone->IsDerivedFrom<Moxel::GameObject>()
                                         ? static_cast<Moxel::GameObject&>(*clone)
                                         : static_cast<Moxel::Component&>(*clone).GetGameObject();
    Transform* root = cloneObject.QueryTransform();
    // Counts the IDs not yet handed out. Zero afterwards means an exact match, a positive rest
    // means too few views, and -1 means more views than IDs.
    int32_t remaining = count;
    if (root != nullptr)
        AssignViewIDs(*root, read.viewIDs, remaining);
    if (remaining != 0)
        LogNetworkError("Network.Instantiate received non-matching number of view id's as contained in prefab");
    // Waking comes after the IDs are assigned, so code that runs on awake finds the views with
    // their manager and network identity set.
    AwakeClonedObjects(table);

    if (root != nullptr)
    {
        auto reportMissingScript = [&](Moxel::Component& component) {
            if (component.IsDerivedFrom<MonoBehaviour>() &&
                static_cast<MonoBehaviour&>(component).GetInstance() == nullptr)
                LogNetworkError("Network instantiated object, %s, has a missing script component attached",
                                component.GetGameObject().GetName());
        };
        WalkDepthFirst(*root, reportMissingScript);
    }
    return clone;
}

// Gives the views of the hierarchy their IDs in walk order. The index is counted from the end:
// with three IDs, remaining runs 3, 2, 1 and picks ids[0], ids[1], ids[2].
void NetworkManager::AssignViewIDs(Transform& transform, const std::vector<NetworkViewID>& ids, int32_t& remaining)
{
    auto assign = [&](Moxel::Component& component) {
        if (!component.IsDerivedFrom<NetworkView>() || remaining < 0)
            return;
        // A view turned up after the last ID was used. The -1 tells the caller so and makes the
        // rest of the walk skip its components.
        if (remaining == 0)
        {
            remaining = -1;
            return;
        }
        auto& view = static_cast<NetworkView&>(component);
        view.SetManager(this);
        view.SetViewID(ids[ids.size() - static_cast<size_t>(remaining)]);
        --remaining;
    };
    WalkDepthFirst(transform, assign);
}

// Destroys the local object of a view and, on a server, passes the call on. A client accepts this
// only from its server, a server from a player in its table.
void NetworkManager::OnNetworkDestroy(const RakNet::RPCParameters& parameters)
{
    RakNet::BitStream payload = PayloadStream(parameters);
    NetworkViewID viewID;
    if (!viewID.Read(payload))
    {
        LogNetworkError("Ignored a network destroy from %s without its view ID", parameters.sender.ToString().c_str());
        return;
    }
    LogFull("Network destroying view ID '%s'", viewID.ToString().c_str());
    if (FindPlayer(parameters.sender) == nullptr || (IsClient() && parameters.sender != m_ServerAddress))
    {
        LogNetworkError("Ignored a network destroy of view ID '%s' from %s, which is not a connected player",
                        viewID.ToString().c_str(), parameters.sender.ToString().c_str());
        return;
    }
    int group = 0;
    if (NetworkView* view = FindView(viewID))
    {
        // The group is read before the object is destroyed, because the view goes with it and the
        // broadcast below still needs the value. An unknown view leaves group 0, and the server
        // still relays the call.
        group = view->GetGroup();
        DestroyObjectFromScripting(view->GetGameObject().GetInstanceID(), -1.0f);
    }
    else
        LogNetworkError("Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                        viewID.ToString().c_str());
    payload.ResetReadPointer();
    if (IsServer())
        BroadcastRPC(parameters.functionName, payload, RakNet::kHighPriority, parameters.sender, nullptr, group);
}
