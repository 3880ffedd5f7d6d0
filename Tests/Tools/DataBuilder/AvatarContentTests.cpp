// Avatars written from transform hierarchies: the skeleton in parent order
// with path IDs, both poses, the root-motion skeleton, the human skeleton
// with its tables and the one block the constant needs, read back through the stored form into a fresh avatar
// that wakes valid; the game's "Figure" against the figure mesh's bones; and
// each description the builder refuses, at its place.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimatorHash.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/BuiltAssetReadBack.h"
#include "Tests/Tools/DataBuilder/ContentTextCase.h"
#include "Tools/DataBuilder/ContentObjects.h"

namespace
{
// The same hash serves whole paths and bare names. A node's path starts below the avatar's root,
// so the root itself has the empty path.
uint32_t PathID(const char* path) { return static_cast<uint32_t>(StringToHash(path)); }

// A rig of four: Root, its children Body and Tail, and Head below Body.
const std::string kRig = "file: data\nobjects:\n"
                         "  - id: 1\n    class: GameObject\n    m_Name: Root\n    components:\n"
                         "      - {id: 2, class: Transform, m_Father: null}\n"
                         "  - id: 3\n    class: GameObject\n    m_Name: Body\n    components:\n"
                         "      - {id: 4, class: Transform, m_LocalPosition: {x: 0, y: 1, z: 0}, m_Father: {id: 2}}\n"
                         "  - id: 5\n    class: GameObject\n    m_Name: Head\n    components:\n"
                         "      - {id: 6, class: Transform, m_LocalPosition: {x: 0, y: 0.5, z: 0}, m_Father: {id: 4}}\n"
                         "  - id: 7\n    class: GameObject\n    m_Name: Tail\n    components:\n"
                         "      - {id: 8, class: Transform, m_LocalScale: {x: 2, y: 2, z: 2}, m_Father: {id: 2}}\n";

std::string RigWithAvatar(const std::string& description)
{
    return kRig + "  - id: 9\n    class: Avatar\n    m_Name: Rig\n    avatar: " + description + "\n";
}

// The file's avatar read back and woken; the mesh of the file with
// `meshName` gives its bone hashes.
class BuiltAvatar
{
public:
    // The read back calls the lambda with the built file, whose objects include the mesh, and the
    // lambda stores the hashes in this object's members. Members are initialised in the order they
    // are declared, so the hashes exist before m_ReadBack fills them, and `avatar` is taken from
    // it afterwards.
    BuiltAvatar(std::map<std::string, ContentFile>& content, const std::string& fileName, const std::string& name,
                const char* meshName = nullptr)
        : m_ReadBack(content, fileName, name,
                     [&](const BuiltFile& file) {
                         for (const BuiltObject& object : file.objects)
                         {
                             // Without a `meshName` no mesh matches, and the hashes stay empty.
                             if (auto* mesh = DynamicObjectCast<Mesh>(object.object);
                                 mesh != nullptr && meshName != nullptr && mesh->GetName() == std::string(meshName))
                             {
                                 // Copied out, so that the tests do not depend on the mesh once
                                 // the read back is done.
                                 boneHashes.assign(mesh->GetBoneNameHashes().begin(), mesh->GetBoneNameHashes().end());
                                 rootBoneHash = mesh->GetRootBoneNameHash();
                             }
                         }
                     }),
          avatar(m_ReadBack.asset)
    {
        // A constructor cannot use the asserting form, which returns from the function. A failed
        // build is only recorded here, so each test must still check Constant() for null.
        EXPECT_TRUE(m_ReadBack.filled);
    }

    // Null when no avatar came back, or when the avatar has no constant. The pointer comes from
    // the avatar, so the BuiltAvatar must stay alive while it is used.
    const kinetra::AvatarConstant* Constant() const
    {
        return avatar != nullptr ? avatar->GetAvatarConstant() : nullptr;
    }

    // Filled while the read back is made, so declared before it.
    std::vector<uint32_t> boneHashes;
    // Declared after m_ReadBack, its initialiser would set it back to 0 once the lambda had stored
    // the hash.
    uint32_t rootBoneHash = 0;

private:
    // Kept for as long as this object, since `avatar` points to the asset it read.
    BuiltAssetReadBack<Avatar> m_ReadBack;

public:
    // Must stay below m_ReadBack, because the constructor initialises it from that member's asset.
    Avatar* avatar = nullptr;
};

// Goes through a folder on disk, as the game's own content does. The caller owns the folder and
// keeps it while the content is built; a failed load is recorded and gives back whatever was read.
std::map<std::string, ContentFile> LoadText(ScratchFolder& folder, const std::string& text)
{
    folder.Write("case.yaml", text);
    std::map<std::string, ContentFile> content;
    EXPECT_TRUE(LoadContentFolder(folder.Root(), content));
    return content;
}

TEST(AvatarContent, TheHierarchyGivesParentOrderPathIDsBothPosesAndOneBlock)
{
    ScratchFolder folder;
    LogCapture log;
    // The default pose moves only Body/Head, from 0.5 to 0.25, so the two poses must differ at
    // that node and agree at the others.
    auto content = LoadText(folder, RigWithAvatar("{root: {id: 2}, rootMotionNode: Body, "
                                                  "defaultPose: {Body/Head: {position: [0, 0.25, 0]}}}"));
    const BuiltAvatar built(content, "data", "Rig");
    const kinetra::AvatarConstant* constant = built.Constant();
    ASSERT_NE(nullptr, constant) << log.Text();
    EXPECT_TRUE(log.Messages().empty()) << log.Text();

    // One row for each node, in the order the skeleton must have: poseY is the height in the rig's
    // own pose, defaultY the one in the default pose.
    struct ExpectedNode
    {
        const char* path;
        const char* name;
        int32_t parent;
        float poseY;
        float defaultY;
        float scale;
    };
    // Heights are relative to the parent: Head stays at 0.5 although Body above it is at 1. Each
    // parent number is the row of a node that comes earlier, with -1 for the root.
    const ExpectedNode expected[] = {{"", "Root", -1, 0.0f, 0.0f, 1.0f},
                                     {"Body", "Body", 0, 1.0f, 1.0f, 1.0f},
                                     {"Body/Head", "Head", 1, 0.5f, 0.25f, 1.0f},
                                     {"Tail", "Tail", 0, 0.0f, 0.0f, 2.0f}};
    const kinetra::Skeleton& skeleton = *constant->m_AvatarSkeleton;
    // Asserted, because the loop uses the skeleton's size to index `expected`.
    ASSERT_EQ(std::size(expected), skeleton.m_Node.size());
    for (uint32_t i = 0; i < skeleton.m_Node.size(); ++i)
    {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(expected[i].parent, skeleton.m_Node[i].m_ParentId);
        EXPECT_EQ(PathID(expected[i].path), skeleton.m_ID[i]);
        // Hashes the last part alone, so Head has the ID of "Head" here and that of "Body/Head" in
        // m_ID.
        EXPECT_EQ(PathID(expected[i].name), constant->m_SkeletonNameIDArray[i]);
        EXPECT_FLOAT_EQ(expected[i].poseY, constant->m_AvatarSkeletonPose->m_X[i].t.y);
        EXPECT_FLOAT_EQ(expected[i].defaultY, constant->m_DefaultPose->m_X[i].t.y);
        // Tail keeps the scale of 2 from its transform, as the description says nothing about that
        // node.
        EXPECT_FLOAT_EQ(expected[i].scale, constant->m_DefaultPose->m_X[i].s.x);
        // The table leads from a hash back to its path; at() throws for a missing hash, which
        // fails the test as well.
        EXPECT_EQ(expected[i].path, built.avatar->GetTOS().at(PathID(expected[i].path)));
    }
    EXPECT_FALSE(built.avatar->IsHuman());
    // Body is node 1, and its rig position is kept as the root-motion transform.
    EXPECT_EQ(1, constant->m_RootMotionBoneIndex);
    EXPECT_FLOAT_EQ(1.0f, constant->m_RootMotionBoneX.t.y);
    ASSERT_NE(nullptr, constant->m_RootMotionSkeleton.Get());
    // The root-motion skeleton holds all four nodes here, not only Body, with one index for each.
    EXPECT_EQ(4u, constant->m_RootMotionSkeleton->m_Node.size());
    EXPECT_EQ(4u, constant->m_RootMotionSkeletonIndexArray.size());
    // "m_AvatarSize" covers every record the read makes.
    EXPECT_EQ(1u, built.avatar->GetBlobAllocator().GetBlockCount());
}

TEST(AvatarContent, WithoutARootMotionNodeTheRootMotionSkeletonIsEmpty)
{
    ScratchFolder folder;
    auto content = LoadText(folder, RigWithAvatar("{root: {id: 2}}"));
    const BuiltAvatar built(content, "data", "Rig");
    ASSERT_NE(nullptr, built.Constant());
    EXPECT_EQ(-1, built.Constant()->m_RootMotionBoneIndex);
    // The skeleton is still there, only without nodes, so it can be read without a null check.
    EXPECT_EQ(0u, built.Constant()->m_RootMotionSkeleton->m_Node.size());
    EXPECT_EQ(1u, built.avatar->GetBlobAllocator().GetBlockCount());
}

// Head and Body mapped as body bones, Tail as a hand bone or left out.
struct HumanCase
{
    const char* name;
    // The description's map from bone names to node paths.
    const char* human;
    // For each avatar node, in skeleton order, its node in the human skeleton, or -1 when it is
    // left out.
    std::vector<int32_t> reverse;
    // Whether the mapping gives the right hand a bone; no case maps the left hand.
    bool rightHand;
};

class AvatarContentHuman : public testing::TestWithParam<HumanCase>
{
};

// Two tables link the skeletons: the index array leads from a human node to its avatar node, the
// reverse array back again. The test walks the human skeleton and compares IDs, parents and pose
// through them, then looks up single bones.
TEST_P(AvatarContentHuman, HoldsTheMappedNodesAndTheirParentsWithBothTables)
{
    const HumanCase& humanCase = GetParam();
    ScratchFolder folder;
    LogCapture log;
    auto content = LoadText(folder, RigWithAvatar(std::string("{root: {id: 2}, human: ") + humanCase.human + "}"));
    const BuiltAvatar built(content, "data", "Rig");
    const kinetra::AvatarConstant* constant = built.Constant();
    ASSERT_NE(nullptr, constant) << log.Text();
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
    EXPECT_TRUE(built.avatar->IsHuman());
    const kinetra::Human& human = *constant->m_Human;
    const kinetra::Skeleton& avatarSkeleton = *constant->m_AvatarSkeleton;
    const kinetra::Skeleton& humanSkeleton = *human.m_Skeleton;

    // Copied into a vector to compare it with the case as a whole; the checks below also index it.
    std::vector<int32_t> reverse(constant->m_HumanSkeletonReverseIndexArray.begin(),
                                 constant->m_HumanSkeletonReverseIndexArray.end());
    EXPECT_EQ(humanCase.reverse, reverse);
    const uint32_t humanCount = humanSkeleton.m_Node.size();
    // This size and the pose's are asserted, since the loop indexes both arrays by human node.
    ASSERT_EQ(humanCount, constant->m_HumanSkeletonIndexArray.size());
    ASSERT_EQ(humanCount, human.m_SkeletonPose->m_X.size());
    for (uint32_t node = 0; node < humanCount; ++node)
    {
        const auto avatarNode = static_cast<uint32_t>(constant->m_HumanSkeletonIndexArray[node]);
        // The tables must undo each other: human node 2 leads to avatar node 2, whose reverse
        // entry is 2 again.
        EXPECT_EQ(static_cast<int32_t>(node), reverse[avatarNode]);
        EXPECT_EQ(avatarSkeleton.m_ID[avatarNode], humanSkeleton.m_ID[node]);
        const int32_t parent = humanSkeleton.m_Node[node].m_ParentId;
        // The two parent numbers count in different skeletons, so the human one is first
        // translated through the index array; a root's -1 has no entry there and is compared as it
        // is.
        EXPECT_EQ(avatarSkeleton.m_Node[avatarNode].m_ParentId,
                  parent == -1 ? -1 : constant->m_HumanSkeletonIndexArray[static_cast<uint32_t>(parent)]);
        // The human pose starts from the default pose, node by node.
        EXPECT_FLOAT_EQ(constant->m_DefaultPose->m_X[avatarNode].t.y, human.m_SkeletonPose->m_X[node].t.y);
    }
    EXPECT_EQ(reverse[1], human.m_HumanBoneIndex[0]);  // Hips: Body
    EXPECT_EQ(reverse[2], human.m_HumanBoneIndex[10]);  // Head: Body/Head
    // No case maps this bone, so it must read -1 and not 0, which would be the root node.
    EXPECT_EQ(-1, human.m_HumanBoneIndex[7]);
    EXPECT_FALSE(human.m_HasLeftHand);
    EXPECT_EQ(humanCase.rightHand, human.m_HasRightHand);
    // Tail is avatar node 3; with the thumb mapped, the hand's first bone is reverse[3], which is
    // 3. Without it the entry is -1, and the hand record is still there to be read.
    EXPECT_EQ(humanCase.rightHand ? reverse[3] : -1, human.m_RightHand->m_HandBoneIndex[0]);
    EXPECT_EQ(1u, built.avatar->GetBlobAllocator().GetBlockCount());
}

// In both cases the root is in the human skeleton though no bone names it, because it is Body's
// parent. The first case lists Head before Hips, so the result must not depend on the order of the
// keys. The last argument makes the case names part of the test names, so they must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Mappings, AvatarContentHuman,
                         testing::Values(HumanCase{"BodyOnly", "{Head: Body/Head, Hips: Body}", {0, 1, 2, -1}, false},
                                         HumanCase{"WithAThumb",
                                                   "{Hips: Body, Right Thumb Proximal: Tail, Head: Body/Head}",
                                                   {0, 1, 2, 3},
                                                   true}),
                         [](const testing::TestParamInfo<HumanCase>& info) { return std::string(info.param.name); });

// The customers' and the clerk's figure: eight nodes from the rig's root,
// every bone of the figure mesh (and its root bone) found by its hash, and
// both arms down in the default pose though the rig raises the right one.
TEST(AvatarContent, TheGamesFigureAvatarWakesValidWithTheFigureMeshsBones)
{
    std::map<std::string, ContentFile> content;
    ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
    LogCapture log;
    // The two names are the avatar's and the mesh's: both assets are called "Figure" and are told
    // apart by class.
    const BuiltAvatar built(content, "sharedassets0.assets", "Figure", "Figure");
    const kinetra::AvatarConstant* constant = built.Constant();
    ASSERT_NE(nullptr, constant) << log.Text();
    const kinetra::Skeleton& skeleton = *constant->m_AvatarSkeleton;
    ASSERT_EQ(8u, skeleton.m_Node.size());
    // Each parent must come before its children, so that one pass from front to back can work
    // through the skeleton. Node 0 has no earlier node and is skipped.
    for (uint32_t i = 1; i < skeleton.m_Node.size(); ++i)
        EXPECT_LT(skeleton.m_Node[i].m_ParentId, static_cast<int32_t>(i)) << i;
    // Seven bones against eight nodes. The count is asserted first, since the loop below would
    // pass without checking anything if no mesh had been found.
    ASSERT_EQ(7u, built.boneHashes.size());
    for (uint32_t hash : built.boneHashes)
        EXPECT_NE(-1, kinetra::FindSkeletonNode(skeleton, hash)) << hash;
    EXPECT_NE(-1, kinetra::FindSkeletonNode(skeleton, built.rootBoneHash));
    const int32_t rightArm = kinetra::FindSkeletonNode(skeleton, PathID("Hips/Spine/RightArm"));
    ASSERT_NE(-1, rightArm);
    // For a unit quaternion, w = 1 means no rotation, so the arm keeps its parent's direction.
    EXPECT_FLOAT_EQ(1.0f, constant->m_DefaultPose->m_X[static_cast<uint32_t>(rightArm)].q.w);
    // w is the cosine of half the angle, so a value below 0.5 means a turn of more than 120
    // degrees in the rig's own pose. The two poses must therefore have been kept apart.
    EXPECT_LT(constant->m_AvatarSkeletonPose->m_X[static_cast<uint32_t>(rightArm)].q.w, 0.5f);
    EXPECT_EQ(1u, built.avatar->GetBlobAllocator().GetBlockCount());
}

// "FigureHuman": the figure's eight nodes, the seven bones on their nodes.
TEST(AvatarContent, TheGamesFigureHumanMapsItsSevenBones)
{
    std::map<std::string, ContentFile> content;
    ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
    LogCapture log;
    const BuiltAvatar built(content, "sharedassets0.assets", "FigureHuman");
    const kinetra::AvatarConstant* constant = built.Constant();
    ASSERT_NE(nullptr, constant) << log.Text();
    EXPECT_TRUE(built.avatar->IsHuman());
    const kinetra::Human& human = *constant->m_Human;
    // The seven mapped nodes and the rig's root above Hips, which comes in as a parent.
    ASSERT_EQ(8u, human.m_Skeleton->m_Node.size());
    // Each pair is a position in m_HumanBoneIndex and the path of the node that must stand there.
    const std::pair<uint32_t, const char*> bones[] = {{0, "Hips"},
                                                      {7, "Hips/Spine"},
                                                      {10, "Hips/Spine/Head"},
                                                      {13, "Hips/Spine/LeftArm"},
                                                      {14, "Hips/Spine/RightArm"},
                                                      {1, "Hips/LeftLeg"},
                                                      {2, "Hips/RightLeg"}};
    for (const auto& [bone, path] : bones)
    {
        const int32_t node = human.m_HumanBoneIndex[bone];
        // Checked before the cast below, which would turn -1 into a huge index.
        ASSERT_NE(-1, node) << path;
        EXPECT_EQ(PathID(path), human.m_Skeleton->m_ID[static_cast<uint32_t>(node)]) << path;
    }
    EXPECT_EQ(-1, human.m_HumanBoneIndex[8]);  // no chest
    EXPECT_EQ(1u, built.avatar->GetBlobAllocator().GetBlockCount());
}

class AvatarContentRefusal : public testing::TestWithParam<ContentTextCase>
{
};

// Each case carries its own text and the message it must cause, so a new refusal needs only an
// entry in the list below.
TEST_P(AvatarContentRefusal, IsReportedAtItsPlace) { ExpectBuildsOrIsRefused(GetParam()); }

// Columns count from 13, where the description opens. In "{root: {id: 2}, muscles: 3}" sixteen
// characters come before the unknown key, which gives 29, and the inner map of `root` opens seven
// characters in, at 20. Cases without a position compare the message alone. 'Body/Tail' is refused
// although Tail exists, because Tail hangs below the root and the whole path counts. The last case
// appends its own object to the rig, since RigWithAvatar writes an Avatar every time.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, AvatarContentRefusal,
    testing::Values(
        ContentTextCase{"NotAMap", RigWithAvatar("[1, 2]"), "scene.yaml:26:13: an avatar description is a map"},
        ContentTextCase{"UnknownKey", RigWithAvatar("{root: {id: 2}, muscles: 3}"),
                        "scene.yaml:26:29: 'muscles' is no part of an avatar"},
        ContentTextCase{"NoRoot", RigWithAvatar("{rootMotionNode: Body}"),
                        "scene.yaml:26:13: an avatar's root is a transform of its file, {id: <path ID>}"},
        ContentTextCase{"RootByName", RigWithAvatar("{root: {name: Root}}"),
                        "scene.yaml:26:20: an avatar's root is a transform of its file, {id: <path ID>}"},
        ContentTextCase{"RootOfAnotherClass", RigWithAvatar("{root: {id: 1}}"),
                        "scene.yaml:26:20: the avatar's root 1 is no transform of the file"},
        ContentTextCase{"UnknownRootMotionNode", RigWithAvatar("{root: {id: 2}, rootMotionNode: Body/Tail}"),
                        "scene.yaml:26:45: the root-motion node 'Body/Tail' is no path below the avatar's root"},
        ContentTextCase{"UnknownPosedNode", RigWithAvatar("{root: {id: 2}, defaultPose: {Neck: {scale: [1, 1, 1]}}}"),
                        "the posed node 'Neck' is no path below the avatar's root"},
        ContentTextCase{"UnknownPoseKey", RigWithAvatar("{root: {id: 2}, defaultPose: {Tail: {size: 2}}}"),
                        "'size' is no part of a node's pose"},
        ContentTextCase{"ShortRotation", RigWithAvatar("{root: {id: 2}, defaultPose: {Tail: {rotation: [0, 1]}}}"),
                        "a list of 4 numbers is expected"},
        ContentTextCase{"NotANumber", RigWithAvatar("{root: {id: 2}, defaultPose: {Tail: {scale: [1, x, 1]}}}"),
                        "a number is expected"},
        ContentTextCase{"HumanNotAMap", RigWithAvatar("{root: {id: 2}, human: [Body]}"),
                        "scene.yaml:26:36: an avatar's human description maps bone names to node paths"},
        ContentTextCase{"UnknownBone", RigWithAvatar("{root: {id: 2}, human: {Tail: Tail}}"),
                        "scene.yaml:26:37: 'Tail' is no human bone"},
        ContentTextCase{"UnknownBoneNode", RigWithAvatar("{root: {id: 2}, human: {Hips: Neck}}"),
                        "the bone's node 'Neck' is no path below the avatar's root"},
        ContentTextCase{"TwoBonesOnOneNode", RigWithAvatar("{root: {id: 2}, human: {Hips: Body, Spine: Body}}"),
                        "the node 'Body' plays two human bones"},
        ContentTextCase{"KeyOnAnotherClass", kRig + "  - {id: 9, class: Material, avatar: {root: {id: 2}}}\n",
                        "only an Avatar takes 'avatar'"}),
    ContentTextCaseName);
}  // namespace
