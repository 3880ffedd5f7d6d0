// Blend-tree weights: the five blend types, the leaf list with its leaf
// counter, blended duration and capacity, and the parameters that are
// missing or not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "Runtime/Animation/Kinetra/BlendTreeWorkspace.h"
#include "Tests/Runtime/Animation/Kinetra/ValueSetFixtures.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"

namespace
{
using namespace kinetra;
using controller_fixtures::MakeTree;
using valuesets::RecordedAllocator;
using valuesets::ValueSet;

// An absolute tolerance for weights that come out of divisions, square roots and angles. The leaf
// tests further down compare weights exactly instead, because they expect values that pass through
// unrounded.
constexpr float kWeightTolerance = 1e-5f;
// The IDs must stay consecutive, followed by 13 for the third parameter, because Set turns an ID
// into an array index by subtracting kX.
constexpr uint32_t kX = 11;
constexpr uint32_t kY = 12;

// A tree, its parameters X and Y, clips and the three records to evaluate it.
struct TreeFixture
{
    // The scratch record is made for as many entries as there are nodes, root included, while the
    // leaf list gets `capacity` slots. A test that wants leaves to overflow passes a capacity
    // smaller than its leaf count.
    explicit TreeFixture(const std::vector<controller_fixtures::TreeNode>& nodes, uint32_t capacity = 8)
        : parameters({{kX, kFloatValueType, 0}, {kY, kFloatValueType, 1}, {13, kFloatValueType, 2}}, allocator),
          values(parameters.Values()), tree(MakeTree(arena, nodes)), list(CreateBlendLeafList(capacity, allocator)),
          scratch(CreateBlendTreeScratch(static_cast<uint32_t>(nodes.size()), allocator))
    {
        // The input only points at the parameter set. A later Set writes to the same array, so the
        // next Evaluate sees the new value without the input being filled in again.
        input.valuesConstant = parameters.constant;
        input.values = &values;
    }
    // The two records go back by hand while the allocator member still exists, since members are
    // destroyed only after this body has run. The tree lives in the arena and needs no call of its
    // own.
    ~TreeFixture()
    {
        DestroyBlendLeafList(list, allocator);
        DestroyBlendTreeScratch(scratch, allocator);
    }
    BlendTreeNodeConstant& Node(uint32_t i) { return *tree->m_NodeArray[i]; }
    // ID 11 lands in slot 0, 12 in slot 1 and 13 in slot 2. An ID below kX would wrap round to a
    // huge index, so pass only these three.
    void Set(uint32_t id, float value) { values.m_FloatValues[id - kX] = value; }
    // Clip k lasts lengths[k] seconds.
    void Clips(const std::vector<float>& lengths)
    {
        // The vector gets its final size before any address is taken. Growing it afterwards would
        // move the elements and leave `pointers` dangling.
        muscles = std::vector<ClipMuscleConstant>(lengths.size());
        pointers.clear();
        for (size_t k = 0; k < lengths.size(); ++k)
        {
            muscles[k].m_StopTime = lengths[k];
            pointers.push_back(&muscles[k]);
        }
    }
    // Without a call to Clips the pointer list is empty and its count is 0, so leaves are
    // evaluated with no clip to look up. The offset is added to the leaf's number when its clip is
    // chosen.
    void Evaluate(uint32_t indexOffset = 0)
    {
        EvaluateBlendTreeLeaves(*tree, input, *list, *scratch, pointers.data(), static_cast<uint32_t>(pointers.size()),
                                indexOffset);
    }
    // (clip ID, weight) of the used leaves.
    std::vector<std::pair<uint32_t, float>> Leaves() const
    {
        std::vector<std::pair<uint32_t, float>> leaves;
        // The capacity test comes first so that a full list, which has no end marker, is not read
        // past its arrays. Reading stops at the first kNoBlendID, so used leaves have to be packed
        // at the front.
        for (uint32_t i = 0; i < list->capacity && list->clipID[i] != kNoBlendID; ++i)
            leaves.emplace_back(list->clipID[i], list->weight[i]);
        return leaves;
    }

    // The declaration order matters, as members are constructed in it and destroyed in reverse.
    // The allocator and the arena come first because the parameter set, the tree and both records
    // are made from them.
    RecordedAllocator allocator;
    memory::ChainedAllocator arena{4096};
    ValueSet parameters;
    ValueArray& values;
    BlendTreeConstant* tree;
    BlendLeafList* list;
    BlendTreeScratch* scratch;
    BlendTreeParameters input;
    std::vector<ClipMuscleConstant> muscles;
    std::vector<const ClipMuscleConstant*> pointers;
};

// A root of `type` over `count` leaves (clips 101, 102, ...).
std::vector<controller_fixtures::TreeNode> RootOver(uint32_t type, size_t count)
{
    // Node 0 is the root and its children are nodes 1 to `count`, so child k of the root is node k
    // + 1 in every test that uses this helper.
    std::vector<controller_fixtures::TreeNode> nodes{{type, {}, false}};
    for (uint32_t i = 0; i < count; ++i)
    {
        nodes[0].children.push_back(i + 1);
        // The type of a leaf is only a filler here; the final `true`, together with the empty
        // child list, marks the node as a leaf.
        nodes.push_back({kBlend1D, {}, true});
    }
    return nodes;
}

// Reads the weights the last Evaluate left in the scratch record. Entry i of the result belongs to
// node i + 1, and in a nested tree inner nodes and leaves are mixed in node order.
std::vector<float> Weights(const TreeFixture& fixture)
{
    std::vector<float> weights;
    // Starts at 1 because node 0 is the root and is nobody's child.
    for (uint32_t i = 1; i < fixture.tree->m_NodeArray.size(); ++i)
        weights.push_back(fixture.scratch->nodeWeights[i]);
    return weights;
}

// The size check guards the indexing below it. ASSERT_EQ leaves only this helper, so after a
// mismatch the calling test still goes on to its next case.
void ExpectWeights(const std::vector<float>& expected, const std::vector<float>& actual, const char* what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], kWeightTolerance) << what << ", child " << i;
}

// At 1.5 between thresholds 1 and 2 each neighbour gets 0.5, since the distance to the other one
// is half the gap. Beyond either end the outermost child takes everything. Equal thresholds leave
// a gap of 0, which must not be divided by.
TEST(BlendTreeWeights, OneDimensionalNodesShareTheWeightBetweenNeighbouringThresholds)
{
    struct Case
    {
        std::vector<float> thresholds;
        float x;
        std::vector<float> weights;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With thresholds {1, 1} the first child wins even at 7, although an input above distinct
    // thresholds goes to the last child, as 5 does with {0, 1, 2}. The NaN case puts 0 half way
    // between -1 and 1, so both children get 0.5.
    const Case cases[] = {
        {{0, 1, 2}, 1.5f, {0, 0.5f, 0.5f}},
        {{0, 1, 2}, 5.0f, {0, 0, 1}},
        {{0, 1, 2}, -3.0f, {1, 0, 0}},
        {{0, 1, 2}, 1.0f, {0, 1, 0}},
        // At a threshold two children hold the first takes the weight, and no weight is NaN.
        {{0, 1, 1, 2}, 1.0f, {0, 1, 0, 0}},
        {{0, 1, 1, 2}, 1.5f, {0, 0, 0.5f, 0.5f}},
        {{1, 1}, 1.0f, {1, 0}},
        {{1, 1}, 7.0f, {1, 0}},
        // A value that is not a number counts as 0.
        {{-1, 1}, nan, {0.5f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own tree because the number of thresholds decides the number of
        // leaves.
        TreeFixture fixture(RootOver(kBlend1D, c.thresholds.size()));
        std::copy(c.thresholds.begin(), c.thresholds.end(),
                  fixture.Node(0).m_Blend1dData->m_ChildThresholdArray.begin());
        fixture.Node(0).m_BlendEventID = kX;
        fixture.Set(kX, c.x);
        fixture.Evaluate();
        ExpectWeights(c.weights, Weights(fixture), "1D");
    }
}

// Weights multiply down the tree. Node 2 gets 0.5 from the root, and at 0 between -1 and 3 its
// children take 0.75 and 0.25, which gives 0.375 and 0.125. Had the root's 0.5 been carried over
// as the input, node 3 would weigh 0.5 × 0.625 = 0.3125 instead.
TEST(BlendTreeWeights, ANodeWhoseParameterIsMissingWeightsItsChildrenAtZero)
{
    // The second 1D node has no parameter; its children weigh as at 0, not as
    // the first node's children did.
    TreeFixture fixture({{kBlend1D, {1, 2}, false},
                         {kBlend1D, {}, true},
                         {kBlend1D, {3, 4}, false},
                         {kBlend1D, {}, true},
                         {kBlend1D, {}, true}});
    float* first = fixture.Node(0).m_Blend1dData->m_ChildThresholdArray.begin();
    first[0] = 0.0f;
    first[1] = 1.0f;
    fixture.Node(0).m_BlendEventID = kX;
    fixture.Set(kX, 0.5f);
    float* second = fixture.Node(2).m_Blend1dData->m_ChildThresholdArray.begin();
    second[0] = -1.0f;
    second[1] = 3.0f;
    // The fixture holds only the IDs 11, 12 and 13, so looking up 99 finds nothing.
    fixture.Node(2).m_BlendEventID = 99;
    fixture.Evaluate();
    ExpectWeights({0.5f, 0.5f, 0.375f, 0.125f}, Weights(fixture), "missing parameter");
}

// The 2D root of a fixture made by RootOver over leaves at `positions`, with
// magnitudes, neighbour lists (every other child) and pair data as the
// controller data holds them.
void PlaceChildren(TreeFixture& fixture, uint32_t type, const std::vector<Vector2f>& positions)
{
    // Both axes are bound here, so callers only have to Set kX and kY before they evaluate.
    BlendTreeNodeConstant& root = fixture.Node(0);
    root.m_BlendEventID = kX;
    root.m_BlendEventYID = kY;
    Blend2dDataConstant& data = *root.m_Blend2dData;
    const auto n = static_cast<uint32_t>(positions.size());
    // Only the neighbour lists are resized here. Positions, magnitudes and pair data are written
    // in place, so the tree must already have room for n children and n × n pairs.
    data.m_ChildNeighborListArray.Resize(fixture.arena, n);
    for (uint32_t i = 0; i < n; ++i)
    {
        // Positions and magnitudes are filled for all children before the pair loop, which reads
        // the magnitude of child j even when j comes after i.
        data.m_ChildPositionArray[i] = positions[i];
        data.m_ChildMagnitudeArray[i] = std::sqrt(positions[i].x * positions[i].x + positions[i].y * positions[i].y);
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        OffsetPtrArray<uint32_t>& neighbours = data.m_ChildNeighborListArray[i].m_NeighborArray;
        // The list has n - 1 entries because a child is not its own neighbour. The unsigned
        // subtraction needs at least one position.
        neighbours.Resize(fixture.arena, n - 1);
        uint32_t next = 0;
        for (uint32_t j = 0; j < n; ++j)
        {
            if (j == i)
                continue;
            neighbours[next++] = j;
            const Vector2f& from = positions[i];
            const Vector2f& to = positions[j];
            Vector2f pair(to.x - from.x, to.y - from.y);
            // For the Cartesian type the factor is one over the squared distance: from (0, 0) to
            // (0, 2) it is 1/4. Positions must differ there, or the division has no finite result.
            float factor = 1.0f / (pair.x * pair.x + pair.y * pair.y);
            if (type == kBlendFreeformDirectional2D)
            {
                // For the directional type the factor is one over the mean length of the two
                // children. It is set to 0 when both sit at the centre, where the mean is 0.
                const float average = 0.5f * (data.m_ChildMagnitudeArray[i] + data.m_ChildMagnitudeArray[j]);
                factor = average > 0.0f ? 1.0f / average : 0.0f;
                // The signed angle from child i to child j, from cross and dot product, positive
                // anticlockwise. From (0, 1) to (1, 0) it is -π/2. If either child is at the
                // centre both arguments are 0 and atan2 yields 0.
                const float angle = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
                // The second component is the difference in length relative to the mean: from
                // length 1 to length 2 it is 1 / 1.5, about 0.667.
                pair = Vector2f(angle, (data.m_ChildMagnitudeArray[j] - data.m_ChildMagnitudeArray[i]) * factor);
            }
            // The row is the target child j and the column the starting child i. Swapping the two
            // would flip the sign of each stored vector. The diagonal is never written.
            data.m_ChildPairVectorArray[j * n + i] = pair;
            data.m_ChildPairAvgMagInvArray[j * n + i] = factor;
        }
    }
}

// The input is split along the two children on either side of it, and what is left of 1 goes to
// the centre. At (0.25, 0.25) the two take 0.25 each and the centre 0.5. With no centre child that
// 0.5 is spread evenly over all four, so the neighbours end at 0.25 + 0.125 = 0.375.
TEST(BlendTreeWeights, SimpleDirectionalNodesWeightTheTwoNeighboursOfTheInputAndTheCentre)
{
    const std::vector<Vector2f> withCentre{{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 0}};
    const std::vector<Vector2f> withoutCentre{{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const std::vector<Vector2f> twoCentres{{0, 1}, {0, 0}, {1, 0}, {0, 0}};
    struct Case
    {
        const char* name;
        // A reference, so the position lists have to outlive the table; that is why they are named
        // variables above it.
        const std::vector<Vector2f>& positions;
        float x, y;
        std::vector<float> weights;
    };
    // Two centre children give no weight to any child, even at an input that lies between the
    // other two. An infinite coordinate is treated like the centre, so the centre child takes it
    // all.
    const Case cases[] = {
        {"between two", withCentre, 0.5f, 0.5f, {0.5f, 0.5f, 0, 0, 0}},
        {"half way to the centre", withCentre, 0.25f, 0.25f, {0.25f, 0.25f, 0, 0, 0.5f}},
        {"at the centre", withCentre, 0.0f, 0.0f, {0, 0, 0, 0, 1}},
        {"no centre at the centre", withoutCentre, 0.0f, 0.0f, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"no centre, inside", withoutCentre, 0.25f, 0.25f, {0.375f, 0.375f, 0.125f, 0.125f}},
        {"two centres", twoCentres, 0.5f, 0.5f, {0, 0, 0, 0}},
        {"not finite", withCentre, std::numeric_limits<float>::infinity(), 1.0f, {0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        TreeFixture fixture(RootOver(kBlendSimpleDirectional2D, c.positions.size()));
        PlaceChildren(fixture, kBlendSimpleDirectional2D, c.positions);
        fixture.Set(kX, c.x);
        fixture.Set(kY, c.y);
        fixture.Evaluate();
        ExpectWeights(c.weights, Weights(fixture), c.name);
    }
}

// Both freeform types are held to the same properties rather than to exact numbers, except for one
// directional input at the end that can be worked out by hand.
TEST(BlendTreeWeights, FreeformNodesGiveAChildAtTheInputItsFullWeightAndSumToOne)
{
    const std::vector<Vector2f> positions{{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 2}};
    for (uint32_t type : {kBlendFreeformDirectional2D, kBlendFreeformCartesian2D})
    {
        TreeFixture fixture(RootOver(type, positions.size()));
        PlaceChildren(fixture, type, positions);
        for (uint32_t child = 0; child < positions.size(); ++child)
        {
            // One fixture serves all the inputs, so each Evaluate has to replace every weight of
            // the one before; a stale entry would spoil the sums below.
            fixture.Set(kX, positions[child].x);
            fixture.Set(kY, positions[child].y);
            fixture.Evaluate();
            const std::vector<float> weights = Weights(fixture);
            EXPECT_NEAR(1.0f, weights[child], kWeightTolerance) << type << ", child " << child;
        }
        // The inputs lie inside the ring of children, between directions, and far outside all of
        // them at (5, -5).
        for (const Vector2f& input : {Vector2f(0.3f, 0.4f), Vector2f(-0.7f, 1.6f), Vector2f(5.0f, -5.0f)})
        {
            fixture.Set(kX, input.x);
            fixture.Set(kY, input.y);
            fixture.Evaluate();
            const std::vector<float> weights = Weights(fixture);
            // The sum and the range are checked together, since weights such as 1.2 and -0.2 would
            // also add up to 1.
            EXPECT_NEAR(1.0f, std::accumulate(weights.begin(), weights.end(), 0.0f), kWeightTolerance) << type;
            for (float w : weights)
                EXPECT_TRUE(w >= 0.0f && w <= 1.0f) << type << ": " << w;
        }
    }
    // Between the forward children, by direction and by length.
    TreeFixture directional(RootOver(kBlendFreeformDirectional2D, positions.size()));
    PlaceChildren(directional, kBlendFreeformDirectional2D, positions);
    // (0, 1.5) has the direction of child 1 at (0, 1) and child 5 at (0, 2), and lies midway
    // between their lengths, so each takes half and nothing remains for the others.
    directional.Set(kX, 0.0f);
    directional.Set(kY, 1.5f);
    directional.Evaluate();
    const std::vector<float> weights = Weights(directional);
    EXPECT_NEAR(0.5f, weights[1], kWeightTolerance);
    EXPECT_NEAR(0.5f, weights[5], kWeightTolerance);
}

// 2 and 3 add up to 5 and become 0.4 and 0.6, while 0.25 and 0.5 add up to 0.75 and stay as they
// are. For 2 and -1 the sum is taken before the negative value is raised to 0: it is 1, not above
// 1, so the 2 is not divided.
TEST(BlendTreeWeights, DirectNodesTakeOneParameterPerChildNormalisedAboveOne)
{
    struct Case
    {
        float first, second;
        bool normalized;
        std::vector<float> weights;
    };
    const Case cases[] = {
        {2, 3, true, {0.4f, 0.6f}},
        {2, -1, true, {2, 0}},
        {2, 3, false, {2, 3}},
        {0.25f, 0.5f, true, {0.25f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        TreeFixture fixture({{kBlendDirect, {1, 2}, false}, {kBlend1D, {}, true}, {kBlend1D, {}, true}});
        BlendDirectDataConstant& direct = *fixture.Node(0).m_BlendDirectData;
        direct.m_ChildBlendEventIDArray[0] = kX;
        direct.m_ChildBlendEventIDArray[1] = kY;
        direct.m_NormalizedBlendValues = c.normalized;
        fixture.Set(kX, c.first);
        fixture.Set(kY, c.second);
        fixture.Evaluate();
        ExpectWeights(c.weights, Weights(fixture), "direct");
    }
}

// At 1.5 the leaves weigh 0, 0.5 and 0.5. The first is left out of the list but still uses up a
// clip number, so clip lengths stay tied to the leaf's place in the tree and not to its slot in
// the list.
TEST(BlendTreeWeights, LeavesCountInNodeOrderAndWeighTheBlendedDuration)
{
    // Three leaves over clips 4 s, 2 s and 8 s; the leaf counter counts the
    // weightless first leaf, so the second uses the second clip.
    TreeFixture fixture(RootOver(kBlend1D, 3));
    // The temporary vector lives until the end of the full expression, so its iterator stays valid
    // for the whole copy.
    std::copy_n(std::vector<float>{0, 1, 2}.begin(), 3, fixture.Node(0).m_Blend1dData->m_ChildThresholdArray.begin());
    fixture.Node(0).m_BlendEventID = kX;
    for (uint32_t i = 1; i <= 3; ++i)
        fixture.Node(i).m_Duration = 1.0f;
    fixture.Node(3).m_Duration = 0.5f;
    fixture.Node(3).m_CycleOffset = 0.25f;
    fixture.Node(3).m_Mirror = true;
    fixture.Clips({4, 2, 8});
    fixture.Set(kX, 1.5f);
    fixture.Evaluate();
    EXPECT_EQ((std::vector<std::pair<uint32_t, float>>{{102, 0.5f}, {103, 0.5f}}), fixture.Leaves());
    // 0.5 × 2 s + 0.5 × |8 s × 0.5|.
    EXPECT_FLOAT_EQ(3.0f, fixture.list->duration);
    // List slots are packed: slot 0 is the leaf of clip 102 and slot 1 that of 103. The time scale
    // is one over the duration factor, so a factor of 0.5 gives 2.
    EXPECT_EQ(1.0f, fixture.list->timeScale[0]);
    EXPECT_EQ(2.0f, fixture.list->timeScale[1]);
    EXPECT_TRUE(fixture.list->mirror[1]);
    EXPECT_EQ(0.25f, fixture.list->cycleOffset[1]);
    // Offset by one, leaf L uses clip 1 + L, the last past the list: 0.5 × 8 s.
    fixture.Evaluate(1);
    // The leaf whose clip lies past the list adds a length of 0, but its weight still counts. The
    // total weight is therefore 1 and the 4 s are not divided.
    EXPECT_FLOAT_EQ(4.0f, fixture.list->duration);
}

// A weight of 0.5 over a 2 s clip adds up to 1 s, and dividing by 0.5 restores 2 s. With no weight
// there is nothing to divide by and the duration is 1. A missing clip or a factor of 0 gives a
// true length of 0, which is kept.
TEST(BlendTreeWeights, TheBlendedDurationIsDividedByATotalWeightBelowOne)
{
    struct Case
    {
        const char* name;
        float weight;
        std::vector<float> clips;
        float duration;
        float factor;
    };
    const Case cases[] = {
        {"half the weight over a 1 s weighted length", 0.5f, {2}, 2.0f, 1.0f},
        {"missing clips at full weight", 1.0f, {}, 0.0f, 1.0f},
        {"no weight at all", 0.0f, {2}, 1.0f, 1.0f},
        {"a duration factor of 0", 1.0f, {2}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        TreeFixture fixture({{kBlendDirect, {1}, false}, {kBlend1D, {}, true}});
        fixture.Node(0).m_BlendDirectData->m_ChildBlendEventIDArray[0] = kX;
        fixture.Node(1).m_Duration = c.factor;
        fixture.Set(kX, c.weight);
        fixture.Clips(c.clips);
        fixture.Evaluate();
        EXPECT_FLOAT_EQ(c.duration, fixture.list->duration) << c.name;
        // A weightless leaf is not put in the list, so slot 0 says nothing in that case. For a
        // factor of 0 the time scale must be 1, as its reciprocal does not exist.
        if (c.weight > 0.0f)
        {
            EXPECT_EQ(1.0f, fixture.list->timeScale[0]) << c.name;
        }
    }
}

// Dropping goes by weight, but the leaves that stay keep their node order. With room for two, 101
// at 0.2 still comes before 102 at 0.7 and 103 at 0.1 is gone; with room for one, 101 goes as well
// although it came first.
TEST(BlendTreeWeights, PastTheCapacityTheLightestLeavesAreDropped)
{
    // Direct weights need not fit a capacity made for ordered data.
    for (uint32_t capacity : {0u, 1u, 2u, 3u})
    {
        TreeFixture fixture(
            {{kBlendDirect, {1, 2, 3}, false}, {kBlend1D, {}, true}, {kBlend1D, {}, true}, {kBlend1D, {}, true}},
            capacity);
        BlendDirectDataConstant& direct = *fixture.Node(0).m_BlendDirectData;
        direct.m_ChildBlendEventIDArray[0] = kX;
        direct.m_ChildBlendEventIDArray[1] = kY;
        direct.m_ChildBlendEventIDArray[2] = 13;
        fixture.Set(kX, 0.2f);
        fixture.Set(kY, 0.7f);
        fixture.Set(13, 0.1f);
        fixture.Evaluate();
        // Indexed by capacity, so entry k must be the list expected with k slots.
        const std::vector<std::vector<std::pair<uint32_t, float>>> expected{
            {}, {{102, 0.7f}}, {{101, 0.2f}, {102, 0.7f}}, {{101, 0.2f}, {102, 0.7f}, {103, 0.1f}}};
        EXPECT_EQ(expected[capacity], fixture.Leaves()) << capacity;
    }
}

// A failed creation returns null, while a request for no nodes still returns a record. Callers can
// therefore take null to mean failure and nothing else.
TEST(BlendTreeWeights, RecordsAreMadeAndFreedThroughTheAllocator)
{
    for (int refused = 1; refused <= 4; ++refused)
    {
        // Each round has another request refused, so creation is stopped at a different step each
        // time and must still end in null.
        RecordedAllocator allocator(refused);
        EXPECT_EQ(nullptr, CreateBlendTreeScratch(3, allocator)) << refused;
    }
    RecordedAllocator allocator;
    BlendTreeScratch* empty = CreateBlendTreeScratch(0, allocator);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(nullptr, empty->nodeWeights);
    DestroyBlendTreeScratch(empty, allocator);
    // All three destroy functions accept null, so clean-up after a failed creation needs no check.
    DestroyBlendTreeScratch(nullptr, allocator);
    DestroyBlendLeafList(nullptr, allocator);
    DestroyBlendTreeParameters(nullptr, allocator);
    BlendTreeParameters* parameters = CreateBlendTreeParameters(allocator);
    ASSERT_NE(nullptr, parameters);
    // A new parameter record is not bound to any values; the caller has to point it at them, as
    // TreeFixture does.
    EXPECT_EQ(nullptr, parameters->values);
    DestroyBlendTreeParameters(parameters, allocator);
}
}  // namespace
