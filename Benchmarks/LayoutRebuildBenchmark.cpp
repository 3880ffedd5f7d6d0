// The layout rebuilder over a tree of three levels of vertical groups: a
// root group, 10 groups under it and 49 leaves with a LayoutElement under
// each (501 rectangles):
// - BM_LayoutRebuild: one leaf marked, then the registry's layout stages:
//   the climb to the root and the four passes over the whole tree, each
//   group reading its children through LayoutUtility and placing them.
// - BM_FlatTwoPass, its peer: the same min, preferred and flexible values
//   in a flat array, summed bottom-up and placed top-down in two loops.
// - BM_LayoutQueriesAlone, the floor: the LayoutUtility queries the passes
//   make of every rectangle, without the passes.
// After the table, prints the rebuild's time as a ratio of the peer's and
// of the floor's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Benchmarks/UIBenchmarkStartup.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Managed/EngineUI/LayoutElement.h"
#include "Managed/EngineUI/LayoutInterfaces.h"
#include "Managed/EngineUI/LayoutRebuilder.h"
#include "Managed/EngineUI/LayoutUtility.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"

namespace benchlayout
{
using MoxelEngine::RectTransform;
using MoxelEngine::UI::LayoutUtility;

// A vertical group as small as a group can be: children as wide as the
// group, stacked from the top at their preferred heights.
class VerticalStack : public MoxelEngine::EventSystems::UIBehaviour,
                      public MoxelEngine::UI::ILayoutElement,
                      public MoxelEngine::UI::ILayoutGroup
{
public:
    // The stack is as wide as its widest child. Where a child is itself a stack, its answers come
    // from its own m_Sizes, so children have to be calculated before their parent.
    void CalculateLayoutInputHorizontal() override
    {
        // Cleared on every pass because the values accumulate. Without this a width could never
        // shrink again, and in the vertical pass the heights would grow with each rebuild.
        m_Sizes[0] = m_Sizes[1] = m_Sizes[2] = 0.0f;
        ForEachChild([&](RectTransform* child) {
            m_Sizes[0] = std::max(m_Sizes[0], LayoutUtility::GetMinWidth(child));
            m_Sizes[1] = std::max(m_Sizes[1], LayoutUtility::GetPreferredWidth(child));
            m_Sizes[2] = std::max(m_Sizes[2], LayoutUtility::GetFlexibleWidth(child));
        });
    }
    void CalculateLayoutInputVertical() override
    {
        // Heights add up where widths take the maximum. Group g holds 49 leaves with a preferred
        // height of 8 + g, so group 0 comes to 392 and the root, over all ten groups, to 6125.
        m_Sizes[3] = m_Sizes[4] = m_Sizes[5] = 0.0f;
        ForEachChild([&](RectTransform* child) {
            m_Sizes[3] += LayoutUtility::GetMinHeight(child);
            m_Sizes[4] += LayoutUtility::GetPreferredHeight(child);
            m_Sizes[5] += LayoutUtility::GetFlexibleHeight(child);
        });
    }
    // The getters only return what the last calculation pass stored; they compute nothing and give
    // 0 before the first pass.
    float minWidth() override { return m_Sizes[0]; }
    float preferredWidth() override { return m_Sizes[1]; }
    float flexibleWidth() override { return m_Sizes[2]; }
    float minHeight() override { return m_Sizes[3]; }
    float preferredHeight() override { return m_Sizes[4]; }
    float flexibleHeight() override { return m_Sizes[5]; }
    int32_t layoutPriority() override { return 0; }

    // Reads the stack's own width, which its parent sets, so parents must be placed before their
    // children. Each child gets the full width, whatever width it prefers.
    void SetLayoutHorizontal() override
    {
        const float width = Rect()->rect().width();
        ForEachChild([&](RectTransform* child) {
            child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0.0f, width);
        });
    }
    // Each child starts where the previous one ended: leaves 9 high get top insets of 0, 9, 18 and
    // so on. The stack's own height is not consulted, so children are neither stretched nor shrunk
    // to fit it, and flexible heights have no effect here.
    void SetLayoutVertical() override
    {
        float y = 0.0f;
        ForEachChild([&](RectTransform* child) {
            const float height = LayoutUtility::GetPreferredHeight(child);
            child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, y, height);
            y += height;
        });
    }

private:
    // The result is used without a null check, so a stack belongs only on an object whose
    // transform is a RectTransform. Node() creates its objects that way.
    RectTransform* Rect() { return ostrac::As<RectTransform>(transform().Get()).Get(); }
    template <class Visit>
    void ForEachChild(Visit&& visit)
    {
        // Children are visited in index order, which is therefore the stacking order. None is
        // skipped, and each must have a RectTransform as well.
        RectTransform* rect = Rect();
        for (int32_t i = 0; i < rect->childCount(); ++i)
            visit(ostrac::As<RectTransform>(rect->GetChild(i).Get()).Get());
    }

    // Minimum, preferred and flexible width in slots 0 to 2, then the same three for height in 3
    // to 5. The flat peer lays out its group sizes in the same order.
    float m_Sizes[6] = {};
};
}  // namespace benchlayout

// States the base class and both interfaces a second time beside the C++ base list, so a change to
// one list has to be made in the other.
OSTRAC_GAME_CLASS(benchlayout::VerticalStack, MoxelEngine::EventSystems::UIBehaviour)
{
    klass.Implements<MoxelEngine::UI::ILayoutElement>();
    klass.Implements<MoxelEngine::UI::ILayoutGroup>();
}

namespace
{
using benchlayout::VerticalStack;
using MoxelEngine::RectTransform;
using MoxelEngine::UI::LayoutUtility;

constexpr int kGroups = 10;
constexpr int kScreenWidth = 1136;
constexpr int kScreenHeight = 640;
constexpr int kLeavesPerGroup = 49;

// A leaf's values as the flat peer keeps them.
struct FlatLeaf
{
    // The order matters: the tree fills this struct by position.
    float minWidth, preferredWidth, flexibleWidth, minHeight, preferredHeight, flexibleHeight;
};

struct Tree
{
    // The UI is started before any object is created, and the closing canvas update settles the
    // new tree, so the cost of the first layout falls outside the timed loops.
    Tree()
    {
        manager = StartUIForBenchmark(kScreenWidth, kScreenHeight);
        root = Group(nullptr);
        for (int g = 0; g < kGroups; ++g)
        {
            ostrac::Ref<RectTransform> group = Group(root.Get());
            for (int l = 0; l < kLeavesPerGroup; ++l)
            {
                ostrac::Ref<RectTransform> leaf = Node(group.Get());
                ostrac::Ref<MoxelEngine::UI::LayoutElement> element =
                    leaf->gameObject()->AddComponent<MoxelEngine::UI::LayoutElement>();
                // Leaf 3 of group 2 gets widths 13, 23 and 1 and heights 7, 10 and 0. The same
                // values go to the LayoutElement and to the flat array, which keeps both sides
                // working on equal input.
                const FlatLeaf values{10.0f + l, 20.0f + l, 1.0f, 5.0f + g, 8.0f + g, 0.0f};
                element->set_minWidth(values.minWidth);
                element->set_preferredWidth(values.preferredWidth);
                element->set_flexibleWidth(values.flexibleWidth);
                element->set_minHeight(values.minHeight);
                element->set_preferredHeight(values.preferredHeight);
                element->set_flexibleHeight(values.flexibleHeight);
                // Leaf l of group g lands at g * kLeavesPerGroup + l, the index the flat peer
                // computes. Changing the order of these loops would break that.
                flat.push_back(values);
                leaves.push_back(leaf);
            }
            groups.push_back(group);
        }
        MoxelEngine::Canvas::ForceUpdateCanvases();
    }
    ostrac::Ref<RectTransform> Node(RectTransform* parent)
    {
        Moxel::GameObject& native = CreateGameObject("Node", "RectTransform", nullptr);
        ostrac::Ref<MoxelEngine::GameObject> go = ostrac::CastTo<MoxelEngine::GameObject>(GetScriptingWrapper(&native));
        // Passing false keeps the local values instead of preserving the world position. With a
        // null parent the object stays without one, as the root group does.
        if (parent != nullptr)
            go->transform()->SetParent(parent, false);
        return ostrac::CastTo<RectTransform>(go->transform());
    }
    ostrac::Ref<RectTransform> Group(RectTransform* parent)
    {
        ostrac::Ref<RectTransform> rect = Node(parent);
        rect->gameObject()->AddComponent<VerticalStack>();
        return rect;
    }

    LoadedMonoManager* manager;
    ostrac::Ref<RectTransform> root;
    std::vector<ostrac::Ref<RectTransform>> groups;
    std::vector<ostrac::Ref<RectTransform>> leaves;
    std::vector<FlatLeaf> flat;
};

Tree& GetTree()
{
    // Allocated once and never deleted, so its references are not released during static
    // destruction. Every benchmark calls this before its loop, which keeps construction out of the
    // timing.
    static Tree* tree = new Tree();
    return *tree;
}

void BM_LayoutRebuild(benchmark::State& state)
{
    Tree& tree = GetTree();
    for (auto _ : state)
    {
        // The mark has to be renewed in each iteration, since the update that follows uses it up.
        // That update runs at once, so the whole rebuild falls inside the iteration that asked for
        // it.
        MoxelEngine::UI::LayoutRebuilder::MarkLayoutForRebuild(tree.leaves.front().Get());
        MoxelEngine::Canvas::ForceUpdateCanvases();
    }
    // Items are the 490 leaves, not all rectangles. The three rows count alike, so their rates can
    // be compared.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.leaves.size()));
}

void BM_FlatTwoPass(benchmark::State& state)
{
    Tree& tree = GetTree();
    // Both buffers are allocated before the loop and reused, so the timed part does no allocation.
    std::vector<float> groupSizes(kGroups * 6);
    std::vector<float> leafY(tree.flat.size());
    for (auto _ : state)
    {
        float rootHeight = 0.0f;
        float rootWidth = 0.0f;
        for (int g = 0; g < kGroups; ++g)
        {
            float* sizes = &groupSizes[static_cast<size_t>(g * 6)];
            std::fill(sizes, sizes + 6, 0.0f);
            for (int l = 0; l < kLeavesPerGroup; ++l)
            {
                const FlatLeaf& leaf = tree.flat[static_cast<size_t>(g * kLeavesPerGroup + l)];
                sizes[0] = std::max(sizes[0], leaf.minWidth);
                // A preferred size never counts for less than the minimum. The placing loop
                // applies the same rule to heights, so the offsets agree with the sums made here.
                sizes[1] = std::max(sizes[1], std::max(leaf.minWidth, leaf.preferredWidth));
                sizes[2] = std::max(sizes[2], leaf.flexibleWidth);
                sizes[3] += leaf.minHeight;
                sizes[4] += std::max(leaf.minHeight, leaf.preferredHeight);
                sizes[5] += leaf.flexibleHeight;
            }
            rootWidth = std::max(rootWidth, sizes[1]);
            rootHeight += sizes[4];
        }
        float groupY = 0.0f;
        // Needs the preferred heights from the first loop to find where each group starts. Offsets
        // are measured from the top of the root: leaf 2 of group 1 lies at 392 + 2 * 9 = 410.
        for (int g = 0; g < kGroups; ++g)
        {
            float y = 0.0f;
            for (int l = 0; l < kLeavesPerGroup; ++l)
            {
                const size_t index = static_cast<size_t>(g * kLeavesPerGroup + l);
                leafY[index] = groupY + y;
                y += std::max(tree.flat[index].minHeight, tree.flat[index].preferredHeight);
            }
            groupY += groupSizes[static_cast<size_t>(g * 6 + 4)];
        }
        // The offsets and the root's size are used nowhere else, so these calls keep the compiler
        // from dropping the work.
        benchmark::DoNotOptimize(leafY.data());
        benchmark::DoNotOptimize(rootWidth + rootHeight);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.leaves.size()));
}

void BM_LayoutQueriesAlone(benchmark::State& state)
{
    Tree& tree = GetTree();
    for (auto _ : state)
    {
        // Six queries for each of 490 leaves make 2,940 calls per iteration. Adding the results
        // into one sum that is then consumed keeps the calls from being removed.
        float sum = 0.0f;
        for (const ostrac::Ref<RectTransform>& leaf : tree.leaves)
        {
            RectTransform* rect = leaf.Get();
            sum += LayoutUtility::GetMinWidth(rect) + LayoutUtility::GetPreferredWidth(rect) +
                   LayoutUtility::GetFlexibleWidth(rect) + LayoutUtility::GetMinHeight(rect) +
                   LayoutUtility::GetPreferredHeight(rect) * 2.0f + LayoutUtility::GetFlexibleHeight(rect);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.leaves.size()));
}

BENCHMARK(BM_LayoutRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutQueriesAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatTwoPass)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // Each pair names the measured benchmark first and the one it is divided by second, using the
    // function names registered above.
    return RatioReporter::RunAll(
        argc, argv,
        {{"Layout rebuild / flat two-pass loop", "BM_LayoutRebuild", "BM_FlatTwoPass"},
         {"Layout rebuild / layout queries alone (floor)", "BM_LayoutRebuild", "BM_LayoutQueriesAlone"}});
}
