/*
 * Turns graphs into a flat little-endian block and back, in two forms: the package, and the linked
 * data that adds constants and shuffled outputs. Writer appends to a byte vector, while Reader
 * walks a block with an offset and a failure flag that stays set, so several reads can run before
 * the flag is tested. Both forms go through WriteGraph and ReadGraph, so a change to the graph
 * layout must be made in both functions and alters both forms. The limits on counts and names are
 * enforced on reading, not on writing.
 */
#include "Platform/ProceduralKit/ProceduralPackage.h"

#include <cstring>

namespace ProceduralKit
{
namespace
{
class Writer
{
public:
    void U32(uint32_t value)
    {
        // Shifting puts the low byte first whatever the machine's own order: 0x01020304 is stored
        // as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void String(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    }
    // The reference is writable so that WriteLinkedData can patch the size and both writers can
    // move the vector out.
    std::vector<uint8_t>& Bytes() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// Every read is checked against the block; after the first failure all
// reads fail and give zeros.
class Reader
{
public:
    // Null data counts as an empty block, so the first read fails without touching the pointer.
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(data != nullptr ? size : 0) {}

    bool U32(uint32_t& value)
    {
        value = 0;
        // m_Offset never passes m_Size, so this subtraction cannot wrap, whereas adding 4 to the
        // offset could.
        if (!m_Good || m_Size - m_Offset < 4)
            return m_Good = false;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(m_Data[m_Offset + i]) << (8 * i);
        m_Offset += 4;
        return true;
    }
    bool I32(int32_t& value)
    {
        uint32_t bits = 0;
        const bool ok = U32(bits);
        value = static_cast<int32_t>(bits);
        return ok;
    }
    bool F32(float& value)
    {
        uint32_t bits = 0;
        const bool ok = U32(bits);
        std::memcpy(&value, &bits, 4);
        return ok;
    }
    // Callers must test the result before they resize anything: a count of 300 against a maximum
    // of 256 fails, yet 300 is still in count.
    bool Count(uint32_t& count, uint32_t maximum)
    {
        if (!U32(count) || count > maximum)
            return m_Good = false;
        return true;
    }
    bool String(std::string& text)
    {
        uint32_t length = 0;
        // The name limit is tested first, then the bytes left; on failure text keeps its old
        // content.
        if (!Count(length, kMaxNameLength) || m_Size - m_Offset < length)
            return m_Good = false;
        text.assign(reinterpret_cast<const char*>(m_Data + m_Offset), length);
        m_Offset += length;
        return true;
    }
    bool Fail() { return m_Good = false; }
    bool Good() const { return m_Good; }
    bool AtEnd() const { return m_Offset == m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
    bool m_Good = true;
};

void WriteGraph(Writer& out, const Graph& graph)
{
    out.String(graph.name);
    out.U32(static_cast<uint32_t>(graph.inputs.size()));
    for (const GraphInput& input : graph.inputs)
    {
        out.U32(input.uid);
        out.I32(input.type);
        out.String(input.name);
        for (float value : input.defaults)
            out.F32(value);
    }
    out.U32(static_cast<uint32_t>(graph.nodes.size()));
    for (const GraphNode& node : graph.nodes)
    {
        out.U32(node.kind);
        for (int32_t arg : node.args)
            out.I32(arg);
        for (float param : node.params)
            out.F32(param);
    }
    out.U32(static_cast<uint32_t>(graph.outputs.size()));
    for (const GraphOutput& output : graph.outputs)
    {
        out.U32(output.uid);
        out.U32(output.node);
        out.String(output.name);
    }
}

bool IsInputOfType(const Graph& graph, int32_t index, bool image)
{
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= graph.inputs.size())
        return false;
    return (graph.inputs[index].type == kInputImage) == image;
}

bool IsOptionalValueInput(const Graph& graph, int32_t index)
{
    return index == -1 || IsInputOfType(graph, index, false);
}

bool IsEarlierNode(int32_t reference, size_t node) { return reference >= 0 && static_cast<size_t>(reference) < node; }

// References point only to earlier nodes, so evaluation never loops.
bool IsNodeValid(const Graph& graph, const GraphNode& node, size_t index)
{
    // Argument meanings depend on the kind, so each kind has its own ranges, and an unknown kind
    // is refused. A blend at index 3 may use nodes 0 to 2, so node 0 can never be a blend.
    switch (node.kind)
    {
    case kNodeConstant:
        return true;
    case kNodeGradient:
        return node.args[0] >= 0 && node.args[0] <= 2 && IsOptionalValueInput(graph, node.args[1]) &&
               node.args[2] >= 1 && node.args[2] <= 64;
    case kNodeNoise:
        return node.args[0] >= 1 && node.args[0] <= 256 && IsOptionalValueInput(graph, node.args[1]);
    case kNodeImageChannel:
        return IsInputOfType(graph, node.args[0], true) && node.args[1] >= 0 && node.args[1] <= 4;
    case kNodeBlend:
        return IsEarlierNode(node.args[0], index) && IsEarlierNode(node.args[1], index) &&
               (node.args[2] == -1 || IsEarlierNode(node.args[2], index));
    default:
        return false;
    }
}

// The order matters beyond the layout: nodes are checked against the inputs, and outputs against
// the nodes, so each list must be complete before the next is read.
bool ReadGraph(Reader& in, Graph& graph)
{
    uint32_t count = 0;
    in.String(graph.name);
    if (!in.Count(count, kMaxInputs))
        return false;
    graph.inputs.resize(count);
    for (GraphInput& input : graph.inputs)
    {
        in.U32(input.uid);
        in.I32(input.type);
        in.String(input.name);
        for (float& value : input.defaults)
            in.F32(value);
        // Values are judged only while the reader is good. After a failed read the loop runs on
        // over zeros, and the next Count returns false.
        if (in.Good() && !IsValidInputType(input.type))
            return in.Fail();
    }
    if (!in.Count(count, kMaxNodes))
        return false;
    graph.nodes.resize(count);
    for (size_t i = 0; i < graph.nodes.size(); ++i)
    {
        GraphNode& node = graph.nodes[i];
        in.U32(node.kind);
        for (int32_t& arg : node.args)
            in.I32(arg);
        for (float& param : node.params)
            in.F32(param);
        if (in.Good() && !IsNodeValid(graph, node, i))
            return in.Fail();
    }
    if (!in.Count(count, kMaxOutputs))
        return false;
    graph.outputs.resize(count);
    for (GraphOutput& output : graph.outputs)
    {
        in.U32(output.uid);
        in.U32(output.node);
        in.String(output.name);
        // This also refuses an output in a graph without nodes, as no index is below 0.
        if (in.Good() && output.node >= graph.nodes.size())
            return in.Fail();
    }
    return in.Good();
}

// The field order must match the channel loop in ReadLinkedData, with levels after the fourth
// channel.
void WriteChannels(Writer& out, const ShuffledOutput& output)
{
    for (const ChannelSource& channel : output.channels)
    {
        out.I32(channel.sourceUID);
        out.I32(channel.sourceChannel);
        out.F32(channel.levelMin);
        out.F32(channel.levelMax);
    }
    out.I32(output.levels);
}
}  // namespace

// Accepts 0 to 5 and 8 to 10; 6 and 7 fall in the gap and are refused.
bool IsValidInputType(int32_t type) { return (type >= kInputFloat && type <= kInputImage) || IsIntegerInputType(type); }

bool IsIntegerInputType(int32_t type)
{
    return type == kInputInteger || type == kInputInteger2 || type == kInputInteger3 || type == kInputInteger4;
}

std::vector<uint8_t> WritePackage(const Package& package)
{
    Writer out;
    out.U32(kPackageMagic);
    out.U32(kFormatVersion);
    out.U32(static_cast<uint32_t>(package.graphs.size()));
    for (const Graph& graph : package.graphs)
        WriteGraph(out, graph);
    // Bytes gives a reference, so without the move the whole vector would be copied.
    return std::move(out.Bytes());
}

// On false the package may be partly filled, so the caller must not use it.
bool ReadPackage(const uint8_t* data, size_t size, Package& package)
{
    Reader in(data, size);
    uint32_t magic = 0;
    uint32_t version = 0;
    uint32_t count = 0;
    in.U32(magic);
    in.U32(version);
    if (!in.Good() || magic != kPackageMagic || version != kFormatVersion || !in.Count(count, kMaxGraphs))
        return false;
    package.graphs.resize(count);
    for (Graph& graph : package.graphs)
        if (!ReadGraph(in, graph))
            return false;
    // Bytes left over after the last graph make the package invalid.
    return in.AtEnd();
}

std::vector<uint8_t> WriteLinkedData(const LinkedData& linked)
{
    Writer out;
    out.U32(kLinkedMagic);
    // Holds the place of the byte count, which is known only once everything is written.
    out.U32(0);
    out.U32(static_cast<uint32_t>(linked.graphs.size()));
    for (const Graph& graph : linked.graphs)
        WriteGraph(out, graph);
    out.U32(static_cast<uint32_t>(linked.constants.size()));
    for (const ConstantInput& constant : linked.constants)
    {
        out.U32(constant.uid);
        for (int32_t value : constant.values)
            out.I32(value);
    }
    out.U32(static_cast<uint32_t>(linked.outputs.size()));
    for (const ShuffledOutput& output : linked.outputs)
    {
        out.U32(output.uid);
        out.U32(output.formatCode);
        out.I32(output.mipmaps);
        WriteChannels(out, output);
    }
    std::vector<uint8_t>& bytes = out.Bytes();
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    // Bytes 4 to 7 follow the magic. With no graphs, constants or outputs the block has 8 header
    // bytes and three counts, 20 bytes in all, so they become 20, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return std::move(bytes);
}

bool ReadLinkedData(const uint8_t* data, size_t size, LinkedData& linked)
{
    uint32_t magic = 0;
    uint32_t storedSize = 0;
    {
        Reader header(data, size == 0 ? 8 : size);
        if (!header.U32(magic) || !header.U32(storedSize) || magic != kLinkedMagic)
            return false;
    }
    if (size == 0)
        size = storedSize;
    // A given size must equal the stored one, so a shortened or padded block is refused before any
    // graph is read.
    if (storedSize != size)
        return false;
    Reader in(data, size);
    // This reader starts at byte 0 again, so the two header fields are read once more to step past
    // them.
    in.U32(magic);
    in.U32(storedSize);
    uint32_t count = 0;
    if (!in.Count(count, kMaxGraphs))
        return false;
    linked.graphs.resize(count);
    for (Graph& graph : linked.graphs)
        if (!ReadGraph(in, graph))
            return false;
    // The cap covers all graphs together, 256 * 256 = 65536 constants, and is tested before resize
    // allocates.
    if (!in.Count(count, kMaxInputs * kMaxGraphs))
        return false;
    linked.constants.resize(count);
    for (ConstantInput& constant : linked.constants)
    {
        in.U32(constant.uid);
        for (int32_t& value : constant.values)
            in.I32(value);
    }
    if (!in.Count(count, kMaxOutputs * kMaxGraphs))
        return false;
    linked.outputs.resize(count);
    for (ShuffledOutput& output : linked.outputs)
    {
        in.U32(output.uid);
        in.U32(output.formatCode);
        in.I32(output.mipmaps);
        for (ChannelSource& channel : output.channels)
        {
            in.I32(channel.sourceUID);
            in.I32(channel.sourceChannel);
            in.F32(channel.levelMin);
            in.F32(channel.levelMax);
            if (in.Good() && (channel.sourceChannel < 0 || channel.sourceChannel > 3))
                return false;
        }
        in.I32(output.levels);
    }
    return in.Good() && in.AtEnd();
}

void DecodeChannelDescriptor(const uint8_t* descriptor, ShuffledOutput& output)
{
    for (int c = 0; c < 4; ++c)
    {
        const uint8_t* entry = descriptor + c * 16;
        // Four entries of 16 bytes are followed by the levels flag at byte 64. Copying with memcpy
        // lets the descriptor have any alignment; unlike Reader, it takes the numbers in the
        // machine's own byte order and checks nothing, so the caller must check the sources.
        std::memcpy(&output.channels[c].sourceUID, entry, 4);
        std::memcpy(&output.channels[c].sourceChannel, entry + 4, 4);
        std::memcpy(&output.channels[c].levelMin, entry + 8, 4);
        std::memcpy(&output.channels[c].levelMax, entry + 12, 4);
    }
    std::memcpy(&output.levels, descriptor + 64, 4);
}
}  // namespace ProceduralKit
