// What the toolkit relies on of the engine's scripting API, pinned where
// the toolkit meets it: destroyed objects counting as none, messages with
// a value and without a receiver, mesh setters keeping their own copy, the
// hide flags of what draw calls make, rounding and the
// approximate comparison, and rectangle edges.
#include <gtest/gtest.h>

#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/Mesh.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/SendMessageOptions.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Core/UIDrawCall.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/Vector3.h"
#include "ToolkitFixture.h"

using MoxelEngine::GameObject;
using MoxelEngine::Mathf;
using MoxelEngine::Rect;
using MoxelEngine::SendMessageOptions;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ostrac::String;

// Keeps what messages hand it.
class MessageTaker : public MoxelEngine::MonoBehaviour
{
public:
    void Take(const Ref<String>& text) { taken = text; }
    Ref<String> taken;
};

OSTRAC_GAME_CLASS(MessageTaker, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(Take); }

namespace
{
class EngineServices : public ToolkitTest
{
protected:
    // The script class is handed over before a test body runs, so it comes ahead of the
    // AddComponent in the message test.
    EngineServices() { ScriptFor(ostrac::ClassOf<MessageTaker>()); }
};

TEST_F(EngineServices, ADestroyedObjectComparesEqualToNone)
{
    const Ref<GameObject> object = Create("Gone");
    EXPECT_TRUE(toolkit::Alive(object));
    MoxelEngine::Object::DestroyImmediate(object);
    // The reference itself stays non-null after the destroy, so a plain boolean test cannot tell a
    // destroyed object from a live one. Code that cares has to ask Alive.
    EXPECT_TRUE(object);
    EXPECT_FALSE(toolkit::Alive(object));
    EXPECT_TRUE(toolkit::SameObject(object, Ref<GameObject>()));
}

TEST_F(EngineServices, MessagesCarryAValueAndNeedNoReceiverWhenAskedSo)
{
    const Ref<MessageTaker> taker = Create("Taker")->AddComponent<MessageTaker>();
    taker->gameObject()->SendMessage(String::Create("Take"), String::Create("page").Get(),
                                     SendMessageOptions::DontRequireReceiver);
    ASSERT_TRUE(taker->taken);
    EXPECT_EQ("page", ostrac::Utf8(taker->taken));
    // Emptied so that the check below sees only what the second message logs.
    m_Log.Clear();
    taker->gameObject()->SendMessage(String::Create("NobodyHasThis"), SendMessageOptions::DontRequireReceiver);
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(EngineServices, MeshSettersKeepTheirOwnCopyOfTheCallersArray)
{
    const Ref<MoxelEngine::Mesh> mesh = MoxelEngine::Mesh::Create();
    Keep(mesh->GetInstanceID());
    ostrac::Array<Vector3> vertices = ostrac::Array<Vector3>::Create(4);
    for (int32_t i = 0; i < 4; ++i)
        vertices[i] = Vector3(static_cast<float>(i), 0, 0);
    mesh->set_vertices(vertices);
    // Changes the caller's array after the setter has run. Had the mesh shared it, stored[0].x
    // would read 100 instead of 0.
    vertices[0] = Vector3(100, 100, 100);
    // Room for exactly the four vertices set above; the two counts have to change together.
    Vector3f stored[4];
    NativeOf<::Mesh>(mesh.Get())->GetVertices(stored);
    EXPECT_EQ(0.0f, stored[0].x);
    EXPECT_EQ(3.0f, stored[3].x);
}

TEST_F(EngineServices, ObjectsTheToolkitMakesAreKeptOutOfSavedScenes)
{
    const Ref<toolkit::UIPanel> panel = Child(Create("UI Root"), "Panel")->AddComponent<toolkit::UIPanel>();
    AddQuad(panel->gameObject(), "Quad", NewMaterial("Atlas"));
    Frame();
    const Ref<toolkit::UIDrawCall> call = panel->drawCalls()[0];
    EXPECT_EQ(52u, NativeOf<::Mesh>(call->latestMesh().Get())->GetHideFlags());
    struct Case
    {
        toolkit::UIPanel::DebugInfo info;
        uint32_t flags;
    };
    // 60 is the mesh's 52 plus 8, and 61 is 60 plus 1, so both cases contain the bits checked on
    // the mesh. One draw call goes through both in turn, which shows that the flags follow a later
    // change of the setting.
    const Case kCases[] = {{toolkit::UIPanel::DebugInfo::Geometry, 60}, {toolkit::UIPanel::DebugInfo::None, 61}};
    for (const Case& c : kCases)
    {
        panel->set_debugInfo(c.info);
        EXPECT_EQ(c.flags, NativeOf<::Object>(call->gameObject().Get())->GetHideFlags()) << static_cast<int>(c.info);
        EXPECT_TRUE(call->gameObject()->activeSelf());
    }
}

TEST_F(EngineServices, RoundingGoesAwayFromZeroAndApproximatelyHasAFloor)
{
    // Pairs of input and expected result. 0.5 and 2.5 tell this rule from rounding halves to even,
    // which would give 0 and 2; 1.5 gives 2 under both, and 2.4 is no tie.
    const float kHalves[][2] = {{0.5f, 1}, {-0.5f, -1}, {1.5f, 2}, {2.5f, 3}, {-2.5f, -3}, {2.4f, 2}};
    for (const auto& c : kHalves)
        EXPECT_EQ(static_cast<int32_t>(c[1]), Mathf::RoundToInt(c[0])) << c[0];
    // Next to zero the tolerance is an absolute one that lies between 7 and 9 epsilons.
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon * 7.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, Mathf::Epsilon * 9.0f));
    // Further out the tolerance grows with the values: 0.5 in a million is half a millionth and
    // passes, while 0.00001 in 1 is ten millionths and fails.
    EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
}

TEST_F(EngineServices, RectEdgesKeepTheOppositeEdgeOrTheOrigin)
{
    Rect rect(10, 20, 30, 40);
    // Each step starts from the previous result. Here the right edge stays at 10 + 30 = 40, so
    // moving the left edge to 0 widens the rectangle to 40.
    rect.set_xMin(0);
    EXPECT_EQ(Rect(0, 20, 40, 40), rect);
    rect.set_yMin(30);
    EXPECT_EQ(Rect(0, 30, 40, 30), rect);
    // A maximum edge leaves the origin alone: x stays 0 and the width becomes 10 - 0. In the same
    // way yMax 100 over y 30 gives the height 70.
    rect.set_xMax(10);
    EXPECT_EQ(Rect(0, 30, 10, 30), rect);
    rect.set_yMax(100);
    EXPECT_EQ(Rect(0, 30, 10, 70), rect);
}
}  // namespace
