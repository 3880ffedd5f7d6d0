// The search for an avatar's root below an animator: the skeleton's paths
// found some levels down, the earliest of equal candidates, no match at all,
// named children for an animator without its hierarchy, and node tables
// whose parents do not come first.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <utility>

#include "Runtime/Animation/AvatarRootSearch.h"
#include "Runtime/Animation/Kinetra/BuiltinNames.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Tests/Runtime/Mono/Delivery/DeliveryFixture.h"

namespace
{
using kinetra::NameID;

class AvatarRootSearch : public DeliveryTest
{
protected:
    // Node 0 is the root; each further node is (parent, path below the root).
    kinetra::Skeleton& MakeSkeleton(std::initializer_list<std::pair<int32_t, std::string_view>> nodes)
    {
        auto* skeleton = NewInArena<kinetra::Skeleton>(m_Arena);
        const uint32_t count = static_cast<uint32_t>(nodes.size()) + 1;
        skeleton->m_Node.Resize(m_Arena, count);
        skeleton->m_ID.Resize(m_Arena, count);
        m_NameIDs.Resize(m_Arena, count);
        uint32_t at = 1;
        for (const auto& [parent, path] : nodes)
        {
            skeleton->m_Node[at].m_ParentId = parent;
            skeleton->m_ID[at] = NameID(path);
            m_NameIDs[at] = NameID(path.substr(path.rfind('/') + 1));
            ++at;
        }
        return *skeleton;
    }

    Transform& Make(const char* name, Transform* parent)
    {
        Transform& transform = *MakeGameObject(name).QueryTransform();
        if (parent != nullptr)
            SetParent(transform, parent, false);
        return transform;
    }

    kinetra::memory::ChainedAllocator m_Arena{1024};
    OffsetPtrArray<uint32_t> m_NameIDs;
};

TEST_F(AvatarRootSearch, TheSkeletonsPathsAreFoundTwoLevelsDown)
{
    const kinetra::Skeleton& skeleton = MakeSkeleton({{0, "Hips"}, {1, "Hips/Spine"}, {1, "Hips/Leg"}});
    Transform& clerk = Make("Clerk", nullptr);
    Transform& model = Make("Model", &clerk);
    Transform& armature = Make("Armature", &model);
    Transform& hips = Make("Hips", &armature);
    // Out of skeleton order: the search wraps round the children.
    Make("Leg", &hips);
    Make("Spine", &hips);
    // A "Hips" elsewhere with less below it loses.
    Make("Hips", &clerk);
    EXPECT_EQ(&armature, FindAvatarRootTransform(skeleton, m_NameIDs, clerk, true));
}

TEST_F(AvatarRootSearch, EqualCandidatesGiveTheEarliestAndNoMatchGivesNull)
{
    const kinetra::Skeleton& skeleton = MakeSkeleton({{0, "Hips"}});
    Transform& clerk = Make("Clerk", nullptr);
    Transform& first = Make("First", &clerk);
    Transform& second = Make("Second", &clerk);
    Make("Hips", &first);
    Make("Hips", &second);
    EXPECT_EQ(&first, FindAvatarRootTransform(skeleton, m_NameIDs, clerk, true));

    Transform& stranger = Make("Stranger", nullptr);
    Make("Arm", &stranger);
    EXPECT_EQ(nullptr, FindAvatarRootTransform(skeleton, m_NameIDs, stranger, true));
    EXPECT_EQ(nullptr, FindAvatarRootTransform(skeleton, m_NameIDs, stranger, false));
}

TEST_F(AvatarRootSearch, WithoutAHierarchyTheDirectChildrenNamedByTheSkeletonCount)
{
    const kinetra::Skeleton& skeleton = MakeSkeleton({{0, "Hips"}, {1, "Hips/Hand"}, {1, "Hips/Head"}});
    Transform& clerk = Make("Clerk", nullptr);
    Make("Hips", &clerk);
    Transform& exposed = Make("Exposed", &clerk);
    Make("Hand", &exposed);
    Make("Head", &exposed);
    // Paths do not count here, names do.
    EXPECT_EQ(&exposed, FindAvatarRootTransform(skeleton, m_NameIDs, clerk, false));
    // With the hierarchy the exposed names are no paths below a root.
    EXPECT_EQ(&clerk, FindAvatarRootTransform(skeleton, m_NameIDs, clerk, true));
}

TEST_F(AvatarRootSearch, NodesWhoseParentDoesNotComeFirstMatchNothing)
{
    struct ParentCase
    {
        const char* label;
        int32_t parent;
    };
    const ParentCase cases[] = {{"itself", 1}, {"a later node", 2}, {"outside the table", 40}, {"negative", -7}};
    for (const ParentCase& parentCase : cases)
    {
        SCOPED_TRACE(parentCase.label);
        const kinetra::Skeleton& skeleton = MakeSkeleton({{parentCase.parent, "Hips"}, {1, "Hips/Spine"}});
        Transform& clerk = Make("Clerk", nullptr);
        Transform& hips = Make("Hips", &clerk);
        Make("Spine", &hips);
        EXPECT_EQ(nullptr, FindAvatarRootTransform(skeleton, m_NameIDs, clerk, true));
    }
}
}  // namespace
