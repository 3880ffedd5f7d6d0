// The debug overlay: at most 21 lines, the oldest dropped first, and one
// overlay object, made on the first message and kept across scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Managed/Engine/GameObject.h"
#include "Managed/Toolkit/Tools/WispDebug.h"
#include "Runtime/Player/LoadedSceneRecord.h"
#include "ToolkitFixture.h"

using ostrac::Ref;
using ostrac::String;
using toolkit::WispDebug;

namespace
{
class WispDebugTest : public ToolkitTest
{
protected:
    WispDebugTest()
    {
        // The lines are the class's own; earlier tests may have left some.
        const Ref<ostrac::List<Ref<String>>>& lines = WispDebug::lines();
        lines->Clear();
    }
};

TEST_F(WispDebugTest, TheTwentySecondMessageDropsTheFirst)
{
    for (int i = 1; i <= 22; ++i)
        WispDebug::Log(String::Create(("message " + std::to_string(i)).c_str()));
    const Ref<ostrac::List<Ref<String>>>& lines = WispDebug::lines();
    ASSERT_EQ(WispDebug::kMaxLines, lines->Count());
    EXPECT_EQ("message 2", ostrac::Utf8((*lines)[0]));
    EXPECT_EQ("message 22", ostrac::Utf8((*lines)[lines->Count() - 1]));
}

TEST_F(WispDebugTest, OneOverlayIsMadeAndKeptAcrossSceneLoads)
{
    const Ref<String> name = String::Create(WispDebug::kObjectName);
    EXPECT_FALSE(MoxelEngine::GameObject::Find(name));
    WispDebug::Log(String::Create("first"));
    WispDebug::Log(String::Create("second"));
    const Ref<MoxelEngine::GameObject> overlay = MoxelEngine::GameObject::Find(name);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->GetComponent<WispDebug>());
    EXPECT_EQ(1, MoxelEngine::Object::FindObjectsOfType(ostrac::TypeOf<WispDebug>())->GetLength());
    const auto& kept = GetLoadedSceneRecord().m_DontDestroyOnLoad;
    EXPECT_NE(kept.end(), std::find(kept.begin(), kept.end(), overlay->GetInstanceID()));
}
}  // namespace
