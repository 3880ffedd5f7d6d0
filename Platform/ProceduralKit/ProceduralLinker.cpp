// The kit's linker: pushed packages are merged, a UID already taken by an
// earlier push is renumbered (and the collision callback told), shuffled
// output definitions and constant inputs are recorded, and linking writes
// the linked data of the graphs, the constants and the shuffled outputs
// whose sources were selected.
#include <algorithm>
#include <set>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Platform/ProceduralKit/ProceduralPackage.h"

using namespace ProceduralKit;

// Handles point to this context and read the callback through it, so it must stay alive while a
// handle still pushes packages.
struct SubstanceLinkerContext
{
    SubstanceUIDCollisionCallback collision = nullptr;
};

// One link job. usedUIDs holds graph inputs, outputs and shuffled outputs together, while
// outputUIDs holds only outputs of pushed graphs, so a shuffled output can be neither selected nor
// used as a source.
struct SubstanceLinkerHandle
{
    SubstanceLinkerContext* context = nullptr;
    LinkedData linked;
    std::set<uint32_t> usedUIDs;
    std::set<uint32_t> outputUIDs;
    std::set<uint32_t> selected;
    std::vector<uint8_t> result;
};

namespace
{
// Keeps a free UID, otherwise takes one above the largest in use: with 5 and 9 taken, a second 5
// becomes 10, and a 10 arriving later becomes 11. The set is shared, so an output clashing with an
// input is renumbered too.
uint32_t TakeUID(SubstanceLinkerHandle& handle, uint32_t uid, int kind)
{
    if (handle.usedUIDs.insert(uid).second)
        return uid;
    const uint32_t fresh = *handle.usedUIDs.rbegin() + 1;
    handle.usedUIDs.insert(fresh);
    if (handle.context->collision != nullptr)
        handle.context->collision(&handle, kind, uid, fresh);
    return fresh;
}

bool IsKnownOutput(const SubstanceLinkerHandle& handle, int32_t uid)
{
    return handle.outputUIDs.count(static_cast<uint32_t>(uid)) != 0;
}
}  // namespace

int SubstanceCreateLinkerContext(SubstanceLinkerContext** context, uint32_t version, int /*target*/)
{
    if (context == nullptr || version != kSubstanceLinkerVersion)
        return kSubstanceInvalidArgument;
    *context = new SubstanceLinkerContext();
    return kSubstanceOK;
}

int SubstanceSetLinkerCallback(SubstanceLinkerContext* context, int kind, SubstanceUIDCollisionCallback function)
{
    if (context == nullptr || kind != kSubstanceLinkerCallbackUIDCollision)
        return kSubstanceInvalidArgument;
    // Handles created earlier use the new function as well, from their next collision on; null
    // turns the reports off.
    context->collision = function;
    return kSubstanceOK;
}

int SubstanceCreateLinkerHandle(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context)
{
    if (handle == nullptr || context == nullptr)
        return kSubstanceInvalidArgument;
    *handle = new SubstanceLinkerHandle();
    (*handle)->context = context;
    return kSubstanceOK;
}

int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, size_t size)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    Package package;
    // The whole package is read before the handle is touched, so refused data leaves the linker as
    // it was.
    if (!ReadPackage(static_cast<const uint8_t*>(data), size, package))
        return kSubstanceInvalidData;
    for (Graph& graph : package.graphs)
    {
        // Nodes refer to inputs by index, not by UID, so renumbering leaves the nodes valid. The
        // last argument tells the callback the kind: 1 for inputs, 0 for outputs.
        for (GraphInput& input : graph.inputs)
            input.uid = TakeUID(*handle, input.uid, 1);
        for (GraphOutput& output : graph.outputs)
        {
            output.uid = TakeUID(*handle, output.uid, 0);
            // This is the UID after renumbering, and later selections and shuffled sources must
            // use it.
            handle->outputUIDs.insert(output.uid);
        }
        handle->linked.graphs.push_back(std::move(graph));
    }
    return kSubstanceOK;
}

int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, int mode, uint32_t uid)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    if (mode == kSubstanceLinkerSelectClear)
    {
        handle->selected.clear();
        return kSubstanceOK;
    }
    if (mode != Substance_Linker_Select_Select)
        return kSubstanceInvalidArgument;
    if (!IsKnownOutput(*handle, static_cast<int32_t>(uid)))
        return kSubstanceUnknownUID;
    handle->selected.insert(uid);
    return kSubstanceOK;
}

int SubstanceDefineShuffledOutput(SubstanceLinkerHandle* handle, uint32_t* newUID, uint32_t formatCode, int32_t mipmaps,
                                  int /*reserved*/, const uint8_t* channelDescriptor)
{
    if (handle == nullptr || newUID == nullptr || channelDescriptor == nullptr || mipmaps < 0)
        return kSubstanceInvalidArgument;
    if (formatCode != kSubstanceFormatRaw && formatCode != kSubstanceFormatPVRTC4)
        return kSubstanceUnsupportedFormat;
    ShuffledOutput output;
    DecodeChannelDescriptor(channelDescriptor, output);
    // All four channels must name an output that is already pushed, so packages have to go in
    // before definitions.
    for (const ChannelSource& channel : output.channels)
        if (!IsKnownOutput(*handle, channel.sourceUID) || channel.sourceChannel < 0 || channel.sourceChannel > 3)
            return kSubstanceUnknownUID;
    output.formatCode = formatCode;
    output.mipmaps = mipmaps;
    // The set cannot be empty here, because the loop above found at least one pushed output.
    output.uid = *handle->usedUIDs.rbegin() + 1;
    handle->usedUIDs.insert(output.uid);
    handle->linked.outputs.push_back(output);
    *newUID = output.uid;
    return kSubstanceOK;
}

int SubstanceSetConstantInput(SubstanceLinkerHandle* handle, uint32_t inputUID, const int32_t values[4])
{
    if (handle == nullptr || values == nullptr)
        return kSubstanceInvalidArgument;
    // An image input is passed over like a missing one and ends in the unknown UID answer.
    for (const Graph& graph : handle->linked.graphs)
        for (const GraphInput& input : graph.inputs)
            if (input.uid == inputUID && input.type != kInputImage)
            {
                ConstantInput constant;
                constant.uid = inputUID;
                std::copy(values, values + 4, constant.values);
                handle->linked.constants.push_back(constant);
                return kSubstanceOK;
            }
    return kSubstanceUnknownUID;
}

int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const void** data, size_t* size)
{
    if (handle == nullptr || data == nullptr || size == nullptr)
        return kSubstanceInvalidArgument;
    // Filtering into a separate object keeps the outputs dropped now in the handle, so a later
    // link with another selection can still write them.
    LinkedData linked;
    linked.graphs = handle->linked.graphs;
    linked.constants = handle->linked.constants;
    for (const ShuffledOutput& output : handle->linked.outputs)
    {
        // One selected source is enough: with 7 selected, sources 7, 8, 8, 8 keep the output and
        // 8, 8, 8, 8 drop it. With nothing selected, no shuffled output is written.
        const bool selected =
            std::any_of(std::begin(output.channels), std::end(output.channels), [&](const ChannelSource& channel) {
                return handle->selected.count(static_cast<uint32_t>(channel.sourceUID)) != 0;
            });
        if (selected)
            linked.outputs.push_back(output);
    }
    // The handle owns these bytes, so the pointer given out is good only until the next link or
    // the handle's release.
    handle->result = WriteLinkedData(linked);
    *data = handle->result.data();
    *size = handle->result.size();
    return kSubstanceOK;
}

int SubstanceReleaseLinkerHandle(SubstanceLinkerHandle* handle)
{
    // The context is left alone, since several handles may share it; it has its own release call.
    delete handle;
    return kSubstanceOK;
}

int SubstanceReleaseLinkerContext(SubstanceLinkerContext* context)
{
    delete context;
    return kSubstanceOK;
}
