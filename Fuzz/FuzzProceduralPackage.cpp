// Fuzz target: our procedural kit's package reader and linker over
// arbitrary package data. Selector 0 reads the input as it is; other
// selectors lay it over a package the kit's writer makes. Whatever is read,
// a package that reads pushes, links, starts a handle and computes its
// outputs without reading outside the data, and a package that does not
// read is refused by the linker.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Platform/ProceduralKit/ProceduralPackage.h"

namespace
{

// Made once by FuzzSetUp; each input with a nonzero selector starts from a copy of it.
std::vector<uint8_t>* g_ProceduralPackageSeed = nullptr;

// The package holds the same graph twice, so the uids 100 and 101 each occur twice and the linking
// code meets repeated uids. With four nodes and a default size of 2 by 2, the seed stays under the
// limits FuzzOneInput sets for computing.
void BuildSeed()
{
    ProceduralKit::Graph graph;
    graph.name = "Rug";
    graph.inputs = {{1, ProceduralKit::kInputInteger2, "$outputsize", {2, 2, 0, 0}},
                    {2, ProceduralKit::kInputInteger, "$randomseed", {1, 0, 0, 0}},
                    {3, ProceduralKit::kInputFloat, "$time", {0, 0, 0, 0}},
                    {4, ProceduralKit::kInputImage, "pattern", {0, 0, 0, 0}}};
    ProceduralKit::GraphNode gradient;
    gradient.kind = ProceduralKit::kNodeGradient;
    gradient.args[0] = 0;
    gradient.args[1] = 2;
    gradient.args[2] = 2;
    ProceduralKit::GraphNode noise;
    noise.kind = ProceduralKit::kNodeNoise;
    noise.args[0] = 4;
    noise.args[1] = 1;
    ProceduralKit::GraphNode image;
    image.kind = ProceduralKit::kNodeImageChannel;
    image.args[0] = 3;
    image.args[1] = 4;
    ProceduralKit::GraphNode blend;
    blend.kind = ProceduralKit::kNodeBlend;
    blend.args[0] = 0;
    blend.args[1] = 2;
    blend.args[2] = 1;
    graph.nodes = {gradient, noise, image, blend};
    // The second field lines up with a position in the node list above: 3 is the blend, 1 is the
    // noise. Reordering the nodes means changing these numbers too.
    graph.outputs = {{100, 3, "blend"}, {101, 1, "noise"}};
    ProceduralKit::Package package;
    package.graphs = {graph, graph};
    g_ProceduralPackageSeed = new std::vector<uint8_t>(ProceduralKit::WritePackage(package));
}

// Runs for an output the computation reports ready, once FuzzOneInput has set it on the context.
// The pixels belong to this callback after a successful retrieval, so it must free them or long
// runs pile up memory.
void OnOutput(SubstanceHandle* handle, uint32_t index, size_t)
{
    SubstanceOutputDesc description;
    if (SubstanceGetOutputDescription(handle, index, &description) != 0)
        return;
    SubstanceOutputData result;
    if (SubstanceRetrieveOutput(handle, 2, description.uid, 1, &result) == 0)
        std::free(result.pixels);
}

// Every output of the linked data, one shuffled output each.
void LinkAndCompute(const ProceduralKit::Package& package, SubstanceLinkerHandle* linker, SubstanceContext* context)
{
    std::vector<uint32_t> defined;
    for (const ProceduralKit::Graph& graph : package.graphs)
        for (const ProceduralKit::GraphOutput& output : graph.outputs)
        {
            uint8_t descriptor[ProceduralKit::kChannelDescriptorBytes] = {};
            for (int c = 0; c < 4; ++c)
            {
                // Each 16-byte entry starts with the source output's uid and channel, and its
                // other 8 bytes stay zero. For output 100 and c = 2, the values 100 and 2 go to
                // offset 32. Entry c names channel c, so the channels keep their order.
                const int32_t source[2] = {static_cast<int32_t>(output.uid), c};
                std::memcpy(descriptor + c * 16, source, sizeof(source));
            }
            uint32_t uid = 0;
            // Only an output that is both defined and selected is kept, under the uid the linker
            // gave back. The 0 or 7 alternates with the number kept so far, so a refused output
            // does not advance it.
            if (SubstanceDefineShuffledOutput(linker, &uid, defined.size() % 2 == 0 ? 0 : 7, 0, 2, descriptor) == 0 &&
                substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, output.uid) == 0)
                defined.push_back(uid);
        }
    const void* linked = nullptr;
    size_t size = 0;
    // Linking must succeed even when no output was kept; only the computation is skipped then.
    FuzzCheck(substanceLinkerHandleLink(linker, &linked, &size) == 0);
    SubstanceHandle* handle = nullptr;
    FuzzCheck(substanceHandleInit(&handle, context, linked, size, nullptr) == 0);
    if (!defined.empty())
    {
        SubstanceQueueOutputs(handle, kSubstanceQueueByUID, defined.data(), static_cast<uint32_t>(defined.size()), 0);
        SubstanceStartComputation(handle, 0);
    }
    // The handle goes before the caller releases the linker that supplied the linked data.
    SubstanceReleaseHandle(handle);
}
}  // namespace

void FuzzSetUp() { BuildSeed(); }

void FuzzOneInput(const FuzzInput& input)
{
    std::vector<uint8_t> bytes(input.bytes, input.bytes + input.size);
    if (input.selector != 0)
    {
        // A copy, since changing the seed itself would carry one input's changes into the next and
        // make findings depend on run order.
        bytes = *g_ProceduralPackageSeed;
        XorInputInto(bytes, input);
    }
    ProceduralKit::Package package;
    const bool readable = ProceduralKit::ReadPackage(bytes.data(), bytes.size(), package);
    SubstanceLinkerContext* linkerContext = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    SubstanceContext* context = nullptr;
    SubstanceCreateLinkerContext(&linkerContext, kSubstanceLinkerVersion, kSubstanceLinkerTarget);
    SubstanceCreateLinkerHandle(&linker, linkerContext);
    SubstanceCreateRenderContext(&context, nullptr, kSubstanceContextVersion, 0);
    SubstanceSetContextCallback(context, kSubstanceCallbackOutputReady, SubstanceCallback(&OnOutput));
    const int pushed = substanceLinkerHandlePushAssemblyMemory(linker, bytes.data(), bytes.size());
    // Checked both ways: the linker must take what the reader takes, and refuse what it refuses.
    FuzzCheck((pushed == 0) == readable);
    // Graphs large enough to take a long time are not what this target looks for.
    bool small = true;
    for (const ProceduralKit::Graph& graph : package.graphs)
    {
        small = small && graph.nodes.size() <= 16;
        // A graph without this input is judged by its node count alone.
        for (const ProceduralKit::GraphInput& graphInput : graph.inputs)
            if (graphInput.name == "$outputsize")
                small = small && graphInput.defaults[0] <= 5 && graphInput.defaults[1] <= 5;
    }
    if (readable && small)
        LinkAndCompute(package, linker, context);
    // The same bytes also go through the linked data reader, whether or not they read as a
    // package. Its result is ignored, as only a crash or a bad access counts here.
    ProceduralKit::LinkedData linked;
    ProceduralKit::ReadLinkedData(bytes.data(), bytes.size(), linked);
    SubstanceReleaseRenderContext(context);
    SubstanceReleaseLinkerHandle(linker);
    SubstanceReleaseLinkerContext(linkerContext);
}
