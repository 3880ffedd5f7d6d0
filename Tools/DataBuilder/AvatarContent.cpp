// The avatar description's hierarchy walked into the engine's own constant
// records, made twice: once to count the block they need, once in the
// avatar's arena in that one block.
#include "Tools/DataBuilder/AvatarContent.h"

#include <algorithm>
#include <map>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Animation/AnimatorHash.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/DataBuilder/CountingAllocator.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
// Named one by one: the builder's files compile in batches, where a whole
// namespace brought in here would reach the physics collider's name too.
namespace math = kinetra::math;
namespace memory = kinetra::memory;
using kinetra::AllocateAvatarConstant;
using kinetra::AvatarConstant;
using kinetra::CreateSkeleton;
using kinetra::CreateSkeletonPose;
using kinetra::FingerBoneName;
using kinetra::GetHumanBoneName;
using kinetra::Hand;
using kinetra::Human;
using kinetra::kHandBoneCount;
using kinetra::kHumanBoneCount;
using kinetra::Skeleton;
using kinetra::SkeletonPose;
using kinetra::ValidateAvatarConstant;

// Flattens a file's transform hierarchy into a list of nodes and builds an avatar's constant from
// it. Fill checks the text, has Walk fill the list, then reads the default pose, the root-motion
// node and the human bones against the paths found there. MakeConstant turns the list into
// skeletons, poses and the human records. A node is known throughout by its index in that list,
// and human nodes by a second, denser numbering that HumanMapping ties to the first.
struct RigNode
{
    // An index into the same list, lower than the node's own because Walk adds parents first; -1
    // for the root.
    int32_t parent;
    std::string path;
    std::string name;
    math::xform pose;
    // Starts equal to the pose above; ReadDefaultPose then overwrites the parts that the text
    // gives.
    math::xform defaultPose;
};

// Which avatar nodes the human skeleton holds (the mapped bones and every
// node above them, in the avatar's order) and each bone's human node.
struct HumanMapping
{
    // Maps a human node to its avatar node, in ascending order. The bone tables below hold
    // positions in this list, not avatar indexes.
    std::vector<int32_t> avatarNodes;
    int32_t bodyBones[kHumanBoneCount];
    int32_t handBones[2][kHandBoneCount];

    // Zero is a valid human node, so unmapped bones need -1 to stand apart from it.
    HumanMapping()
    {
        std::fill(std::begin(bodyBones), std::end(bodyBones), -1);
        for (auto& hand : handBones)
            std::fill(std::begin(hand), std::end(hand), -1);
    }
};

// The body bones first, then the left and the right hand's; -1 for none.
int32_t FindHumanBone(const std::string& name)
{
    // The result is one running number over body, left hand and right hand. ReadHuman takes it
    // apart again by the same counts, so the order here and the arithmetic there must change
    // together.
    for (uint32_t bone = 0; bone < kHumanBoneCount; ++bone)
        if (name == GetHumanBoneName(bone))
            return static_cast<int32_t>(bone);
    // Not reset between the sides: the left hand covers kHumanBoneCount onwards, and the right
    // hand starts kHandBoneCount later.
    int32_t next = kHumanBoneCount;
    for (const char* side : {"Left ", "Right "})
        for (int32_t bone = 0; bone < static_cast<int32_t>(kHandBoneCount); ++bone, ++next)
            if (name == FingerBoneName(side, bone))
                return next;
    return -1;
}

// Serves names as well as paths. The skeleton's IDs and the ID-to-path table both go through it,
// which is what makes their keys agree.
uint32_t PathID(const std::string& text) { return static_cast<uint32_t>(StringToHash(text)); }

math::xform LocalPose(const Transform& transform)
{
    const Vector3f& position = transform.GetLocalPosition();
    const Quaternionf& rotation = transform.GetLocalRotation();
    const Vector3f& scale = transform.GetLocalScale();
    math::xform pose;
    // The transform gives three numbers for position and scale; the fourth is fixed here at 0 and
    // 1, and ReadNumbers keeps it when the text replaces the other three.
    pose.t = {position.x, position.y, position.z, 0.0f};
    pose.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    pose.s = {scale.x, scale.y, scale.z, 1.0f};
    return pose;
}

// The member pointer chooses which of a node's two poses is copied. Null when the allocation
// fails, which MakeConstant checks once at its end.
SkeletonPose* MakePose(const Skeleton& skeleton, const std::vector<RigNode>& nodes, math::xform RigNode::*which,
                       memory::Allocator& allocator)
{
    SkeletonPose* pose = CreateSkeletonPose(skeleton, allocator);
    if (pose != nullptr)
        for (uint32_t i = 0; i < nodes.size(); ++i)
            pose->m_X[i] = nodes[i].*which;
    return pose;
}

// Every record the stored form holds is made here, none left null: a reader
// makes a default record for each null one, and the count must cover it.
// The human skeleton takes the default pose of its nodes, so a human pose
// of zero muscles stands as the text poses the figure.
Human* MakeHuman(const std::vector<RigNode>& nodes, const Skeleton& avatarSkeleton, const HumanMapping& mapping,
                 AvatarConstant& constant, memory::Allocator& allocator)
{
    // Zero when the text has no human description; the records are still made, with empty tables.
    const auto humanCount = static_cast<uint32_t>(mapping.avatarNodes.size());
    const auto nodeCount = static_cast<uint32_t>(nodes.size());
    Human* human = NewInArena<Human>(allocator);
    Skeleton* humanSkeleton = human != nullptr ? CreateSkeleton(humanCount, 0, allocator) : nullptr;
    if (humanSkeleton == nullptr || !constant.m_HumanSkeletonIndexArray.Resize(allocator, humanCount) ||
        !constant.m_HumanSkeletonReverseIndexArray.Resize(allocator, nodeCount))
        return nullptr;
    // Nodes outside the human skeleton keep this -1, and the loop below reads the table while
    // filling it.
    std::fill(constant.m_HumanSkeletonReverseIndexArray.begin(), constant.m_HumanSkeletonReverseIndexArray.end(), -1);
    for (uint32_t node = 0; node < humanCount; ++node)
    {
        const auto avatarNode = static_cast<uint32_t>(mapping.avatarNodes[node]);
        const int32_t parent = nodes[avatarNode].parent;
        // Translates the parent from avatar to human numbering. This works because a held node's
        // parent is held too and came earlier in the loop. With avatar nodes Root 0, Prop 1, Hips
        // 2, Spine 3 and only Hips and Spine mapped, the human nodes are 0, 2, 3 and the reverse
        // table ends as 0, -1, 1, 2; Spine's parent 2 becomes human node 1.
        humanSkeleton->m_Node[node].m_ParentId =
            parent == -1 ? -1 : constant.m_HumanSkeletonReverseIndexArray[static_cast<uint32_t>(parent)];
        // Relies on the caller having filled the avatar skeleton's IDs before the human is made.
        humanSkeleton->m_ID[node] = avatarSkeleton.m_ID[avatarNode];
        constant.m_HumanSkeletonIndexArray[node] = mapping.avatarNodes[node];
        constant.m_HumanSkeletonReverseIndexArray[avatarNode] = static_cast<int32_t>(node);
    }
    human->m_Skeleton = humanSkeleton;
    SkeletonPose* pose = CreateSkeletonPose(*humanSkeleton, allocator);
    if (pose != nullptr)
        for (uint32_t node = 0; node < humanCount; ++node)
            pose->m_X[node] = nodes[static_cast<uint32_t>(mapping.avatarNodes[node])].defaultPose;
    human->m_SkeletonPose = pose;
    std::copy(std::begin(mapping.bodyBones), std::end(mapping.bodyBones), std::begin(human->m_HumanBoneIndex.values));
    // Both hands are made even when no finger is mapped; the flags tell whether a hand has at
    // least one bone.
    Hand* hands[2] = {NewInArena<Hand>(allocator), NewInArena<Hand>(allocator)};
    bool* hasHand[2] = {&human->m_HasLeftHand, &human->m_HasRightHand};
    for (uint32_t side = 0; side < 2; ++side)
    {
        if (hands[side] == nullptr)
            return nullptr;
        const int32_t* bones = mapping.handBones[side];
        std::copy(bones, bones + kHandBoneCount, std::begin(hands[side]->m_HandBoneIndex.values));
        *hasHand[side] = std::any_of(bones, bones + kHandBoneCount, [](int32_t node) { return node != -1; });
    }
    human->m_LeftHand = hands[0];
    human->m_RightHand = hands[1];
    return pose != nullptr ? human : nullptr;
}

// Runs once to measure and once to build, so its allocations must depend on nothing but the
// arguments: a request made in the second run alone would not be in the measured size. Null when a
// record cannot be made.
AvatarConstant* MakeConstant(const std::vector<RigNode>& nodes, int32_t rootMotionNode, const HumanMapping& mapping,
                             memory::Allocator& allocator)
{
    const uint32_t nodeCount = static_cast<uint32_t>(nodes.size());
    AvatarConstant* constant = AllocateAvatarConstant(allocator);
    Skeleton* skeleton = constant != nullptr ? CreateSkeleton(nodeCount, 0, allocator) : nullptr;
    if (skeleton == nullptr || !constant->m_SkeletonNameIDArray.Resize(allocator, nodeCount))
        return nullptr;
    // Must come before MakeHuman, which copies IDs from this skeleton.
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        skeleton->m_Node[i].m_ParentId = nodes[i].parent;
        skeleton->m_ID[i] = PathID(nodes[i].path);
        constant->m_SkeletonNameIDArray[i] = PathID(nodes[i].name);
    }
    constant->m_AvatarSkeleton = skeleton;
    constant->m_AvatarSkeletonPose = MakePose(*skeleton, nodes, &RigNode::pose, allocator);
    constant->m_DefaultPose = MakePose(*skeleton, nodes, &RigNode::defaultPose, allocator);

    Human* human = MakeHuman(nodes, *skeleton, mapping, *constant, allocator);
    if (human == nullptr)
        return nullptr;
    constant->m_Human = human;

    constant->m_RootMotionBoneIndex = rootMotionNode;
    if (rootMotionNode != -1)
    {
        // Taken from the default pose, so a pose given in the text for this node moves the
        // root-motion bone as well.
        constant->m_RootMotionBoneX = nodes[static_cast<uint32_t>(rootMotionNode)].defaultPose;
        constant->BuildRootMotionSkeleton(allocator);
    }
    else
    {
        // With no root-motion node, a skeleton of zero nodes and its pose stand in, so that
        // neither record is null.
        Skeleton* none = CreateSkeleton(0, 0, allocator);
        if (none == nullptr)
            return nullptr;
        constant->m_RootMotionSkeleton = none;
        constant->m_RootMotionSkeletonPose = CreateSkeletonPose(*none, allocator);
    }
    // Gathers the allocations that were not checked where they were made, among them those of
    // BuildRootMotionSkeleton.
    const bool complete = constant->m_AvatarSkeletonPose.Get() != nullptr && constant->m_DefaultPose.Get() != nullptr &&
                          constant->m_RootMotionSkeleton.Get() != nullptr &&
                          constant->m_RootMotionSkeletonPose.Get() != nullptr;
    return complete ? constant : nullptr;
}

// Serves one call of Fill: Walk appends to the node list and nothing clears it.
class AvatarDescription
{
public:
    AvatarDescription(const std::string& part, const BuiltFile& file) : m_Part(part), m_File(file) {}

    // The avatar is first touched by ResetArena, after the text has been read and the size
    // measured, so a mistake in the text is reported before its arena is reset.
    bool Fill(const YAML::Node& description, Avatar& avatar)
    {
        // Kept so that FindRoot has a place to report when the root key is absent.
        m_Description = description;
        if (!description.IsMap())
            return Refuse(description, "an avatar description is a map");
        // An unknown key is refused, so a misspelt optional one is reported and not taken as
        // absent.
        static const char* const kKeys[] = {"root", "rootMotionNode", "human", "defaultPose"};
        for (const auto& entry : description)
            if (std::find(std::begin(kKeys), std::end(kKeys), entry.first.Scalar()) == std::end(kKeys))
                return Refuse(entry.first, FormatString("'%s' is no part of an avatar", entry.first.Scalar().c_str()));
        const Transform* root = FindRoot(description["root"]);
        if (root == nullptr)
            return false;
        // The three reads below look paths up in the list, so it must be complete first.
        Walk(*root, -1, "");
        int32_t rootMotionNode = -1;
        HumanMapping mapping;
        if (!ReadDefaultPose(description["defaultPose"]) ||
            !FindNode(description["rootMotionNode"], "the root-motion node", rootMotionNode) ||
            !ReadHuman(description["human"], mapping))
            return false;

        // Backs the measuring run; what is built in it is dropped when Fill returns.
        memory::ChainedAllocator scratch(1);
        CountingAllocator counting(scratch);
        // The size is stored in 32 bits, so a larger count is refused before the cast below could
        // cut it.
        if (MakeConstant(m_Nodes, rootMotionNode, mapping, counting) == nullptr || counting.GetBytes() > UINT32_MAX)
            return Refuse(description, "the avatar's constant cannot be allocated");
        const auto size = static_cast<uint32_t>(counting.GetBytes());
        AvatarConstant* constant = MakeConstant(m_Nodes, rootMotionNode, mapping, avatar.ResetArena(size));
        if (constant == nullptr)
            return Refuse(description, "the avatar's constant cannot be allocated");
        // Siblings of the same name share a path and so an ID; emplace keeps one entry for them.
        std::map<uint32_t, std::string> tos;
        for (const RigNode& node : m_Nodes)
            tos.emplace(PathID(node.path), node.path);
        avatar.AdoptConstant(constant, size, std::move(tos));
        const std::string fault = ValidateAvatarConstant(*constant);
        if (!fault.empty())
            return Refuse(description, FormatString("the avatar's constant breaks a rule: %s", fault.c_str()));
        return true;
    }

private:
    bool Refuse(const YAML::Node& at, const std::string& message)
    {
        ReportTextError(m_Part, at.Mark(), message);
        return false;
    }

    // Accepts a map with the single key "id" holding a 64-bit integer, and looks that ID up among
    // the file's objects. Null after reporting.
    const Transform* FindRoot(const YAML::Node& reference)
    {
        int64_t pathID = 0;
        if (!reference.IsDefined() || !reference.IsMap() || reference.size() != 1 || !reference["id"].IsDefined() ||
            !YAML::convert<int64_t>::decode(reference["id"], pathID))
        {
            Refuse(reference.IsDefined() ? reference : m_Description,
                   "an avatar's root is a transform of its file, {id: <path ID>}");
            return nullptr;
        }
        for (const BuiltObject& object : m_File.objects)
        {
            if (object.pathID != pathID)
                continue;
            if (const auto* transform = DynamicObjectCast<Transform>(object.object))
                return transform;
            // The object with this ID is not a transform, so searching on is pointless; the report
            // below covers this case and an ID that was not found.
            break;
        }
        Refuse(reference, FormatString("the avatar's root %lld is no transform of the file", (long long)pathID));
        return nullptr;
    }

    // Parents first: each node's children follow it, in their order below it.
    void Walk(const Transform& transform, int32_t parent, const std::string& path)
    {
        // Read before the push, so it is the new node's own index, which the children take as
        // their parent.
        const auto index = static_cast<int32_t>(m_Nodes.size());
        const math::xform pose = LocalPose(transform);
        m_Nodes.push_back({parent, path, transform.GetName(), pose, pose});
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
        {
            const Transform& child = *transform.GetChild(i);
            // Children of the root get their bare name with no leading slash: Hips, then
            // Hips/Spine.
            Walk(child, index, path.empty() ? child.GetName() : path + "/" + child.GetName());
        }
    }

    // -1 for an absent path.
    bool FindNode(const YAML::Node& path, const char* what, int32_t& node)
    {
        node = -1;
        if (!path.IsDefined())
            return true;
        // A list or map given as a path matches nothing and is reported as "?". When siblings
        // share a path, the first in walk order is found.
        const auto found = std::find_if(m_Nodes.begin(), m_Nodes.end(), [&](const RigNode& rigNode) {
            return path.IsScalar() && rigNode.path == path.Scalar();
        });
        if (found == m_Nodes.end())
            return Refuse(path, FormatString("%s '%s' is no path below the avatar's root", what,
                                             path.IsScalar() ? path.Scalar().c_str() : "?"));
        node = static_cast<int32_t>(found - m_Nodes.begin());
        return true;
    }

    // Bone names to node paths; each node plays one bone at most.
    bool ReadHuman(const YAML::Node& bones, HumanMapping& mapping)
    {
        // The mapping stays empty, which gives a human of no nodes; a present but empty map is
        // refused below.
        if (!bones.IsDefined())
            return true;
        if (!bones.IsMap() || bones.size() == 0)
            return Refuse(bones, "an avatar's human description maps bone names to node paths");
        // The bone number each avatar node plays, or -1; also what catches a node named twice.
        std::vector<int32_t> boneOfNode(m_Nodes.size(), -1);
        for (const auto& entry : bones)
        {
            const int32_t bone = FindHumanBone(entry.first.Scalar());
            if (bone == -1)
                return Refuse(entry.first, FormatString("'%s' is no human bone", entry.first.Scalar().c_str()));
            int32_t node = -1;
            if (!FindNode(entry.second, "the bone's node", node))
                return false;
            // The index is valid here: FindNode succeeds with -1 just for an absent path, and a
            // map entry has a value.
            if (boneOfNode[static_cast<uint32_t>(node)] != -1)
                return Refuse(entry.second, FormatString("the node '%s' plays two human bones",
                                                         m_Nodes[static_cast<uint32_t>(node)].path.c_str()));
            boneOfNode[static_cast<uint32_t>(node)] = bone;
        }
        // A mapped node's parents join it; the order stays the avatar's, parents first.
        std::vector<bool> held(m_Nodes.size(), false);
        // Climbs from each mapped node towards the root and stops at the first held one, whose
        // ancestors were marked by an earlier climb.
        for (uint32_t node = 0; node < m_Nodes.size(); ++node)
            for (int32_t up = boneOfNode[node] != -1 ? static_cast<int32_t>(node) : -1; up != -1 && !held[up];
                 up = m_Nodes[static_cast<uint32_t>(up)].parent)
                held[static_cast<uint32_t>(up)] = true;
        for (uint32_t node = 0; node < m_Nodes.size(); ++node)
        {
            if (!held[node])
                continue;
            // The size before the push is the human index this node is about to get.
            const auto humanNode = static_cast<int32_t>(mapping.avatarNodes.size());
            mapping.avatarNodes.push_back(static_cast<int32_t>(node));
            const int32_t bone = boneOfNode[node];
            if (bone >= static_cast<int32_t>(kHumanBoneCount))
            {
                // Undoes FindHumanBone's numbering: the right hand's first bone leaves
                // kHandBoneCount here, so the quotient is 1 and the remainder 0.
                const auto handBone = static_cast<uint32_t>(bone) - kHumanBoneCount;
                mapping.handBones[handBone / kHandBoneCount][handBone % kHandBoneCount] = humanNode;
            }
            else if (bone != -1)
                mapping.bodyBones[bone] = humanNode;
        }
        return true;
    }

    // Runs after Walk, so nodes and parts the text omits keep the hierarchy's values.
    bool ReadDefaultPose(const YAML::Node& poses)
    {
        if (!poses.IsDefined())
            return true;
        if (!poses.IsMap())
            return Refuse(poses, "an avatar's default pose maps node paths to their transforms");
        for (const auto& entry : poses)
        {
            int32_t node = -1;
            if (!FindNode(entry.first, "the posed node", node) ||
                !ReadTransform(entry.second, m_Nodes[node].defaultPose))
                return false;
        }
        return true;
    }

    bool ReadTransform(const YAML::Node& given, math::xform& pose)
    {
        if (!given.IsMap())
            return Refuse(given, "a node's pose is a map of position, rotation and scale");
        for (const auto& entry : given)
        {
            const std::string& key = entry.first.Scalar();
            // Points into the node's pose itself, so each key changes its own part and leaves the
            // others.
            math::float4* target = key == "position"   ? &pose.t
                                   : key == "rotation" ? &pose.q
                                   : key == "scale"    ? &pose.s
                                                       : nullptr;
            if (target == nullptr)
                return Refuse(entry.first, FormatString("'%s' is no part of a node's pose", key.c_str()));
            if (!ReadNumbers(entry.second, key == "rotation" ? 4 : 3, *target))
                return false;
        }
        return true;
    }

    bool ReadNumbers(const YAML::Node& list, size_t width, math::float4& out)
    {
        // Starts from the present values: a position [-0.26, 0.4, 0] replaces three and keeps the
        // fourth at 0. The result is written once all numbers have decoded, so a bad list changes
        // nothing.
        float values[4] = {out.x, out.y, out.z, out.w};
        if (!list.IsSequence() || list.size() != width)
            return Refuse(list, FormatString("a list of %zu numbers is expected", width));
        for (size_t i = 0; i < width; ++i)
            if (!YAML::convert<float>::decode(list[i], values[i]))
                return Refuse(list[i], "a number is expected");
        out = {values[0], values[1], values[2], values[3]};
        return true;
    }

    // References, not copies: the part name and the file must outlive this object, as they do in
    // the single call below.
    const std::string& m_Part;
    const BuiltFile& m_File;
    YAML::Node m_Description;
    std::vector<RigNode> m_Nodes;
};
}  // namespace

bool FillAvatarFromHierarchy(const std::string& part, const YAML::Node& description, const BuiltFile& file,
                             Avatar& avatar)
{
    return AvatarDescription(part, file).Fill(description, avatar);
}
