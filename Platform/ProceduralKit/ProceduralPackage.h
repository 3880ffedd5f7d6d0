// ProceduralPackage: the kit's package format. A package holds graphs; a
// graph has named inputs (kit value types), nodes that each make an RGBA
// image from inputs and earlier nodes, and outputs that show a node. The
// same block layout, with constants and shuffled outputs added, is the
// linked data the render engine starts handles from. All numbers are
// little-endian; the reader checks every count, size, index and reference
// against the block and answers false for anything it cannot take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ProceduralKit
{
constexpr uint32_t kPackageMagic = 0x474B504Du;  // "MPKG"
constexpr uint32_t kLinkedMagic = 0x4B4E4C4Du;   // "MLNK"
constexpr uint32_t kFormatVersion = 1;
constexpr uint32_t kMaxGraphs = 256;
constexpr uint32_t kMaxInputs = 256;
constexpr uint32_t kMaxNodes = 1024;
constexpr uint32_t kMaxOutputs = 256;
constexpr uint32_t kMaxNameLength = 1024;
constexpr int kNodeArgCount = 3;
constexpr int kNodeParamCount = 9;

// Kit value types of inputs.
enum InputType : int32_t
{
    kInputFloat = 0,
    kInputFloat2 = 1,
    kInputFloat3 = 2,
    kInputFloat4 = 3,
    kInputInteger = 4,
    kInputImage = 5,
    kInputInteger2 = 8,
    kInputInteger3 = 9,
    kInputInteger4 = 10,
};
bool IsValidInputType(int32_t type);
bool IsIntegerInputType(int32_t type);

enum NodeKind : uint32_t
{
    // params 0-3: the colour.
    kNodeConstant = 0,
    // params 0-3 and 4-7: the two colours; params 8: phase per unit of the
    // phase input; args: axis (0 u, 1 v, 2 distance from the centre), the
    // phase input (-1 for none), repeats.
    kNodeGradient = 1,
    // Tileable value noise between colours params 0-3 and 4-7; args: cells
    // a side, the seed input (-1 for seed 0).
    kNodeNoise = 2,
    // args: the image input, the channel (0-3 as grey, 4 for all four).
    kNodeImageChannel = 3,
    // args: nodes a and b, the mask node (its red channel; -1 takes params 0).
    kNodeBlend = 4,
};
constexpr uint32_t kNodeKindCount = 5;

struct GraphInput
{
    uint32_t uid = 0;
    int32_t type = kInputFloat;
    std::string name;
    float defaults[4] = {};
};

struct GraphNode
{
    uint32_t kind = kNodeConstant;
    int32_t args[kNodeArgCount] = {-1, -1, -1};
    float params[kNodeParamCount] = {};
};

struct GraphOutput
{
    uint32_t uid = 0;
    uint32_t node = 0;
    std::string name;
};

struct Graph
{
    std::string name;
    std::vector<GraphInput> inputs;
    std::vector<GraphNode> nodes;
    std::vector<GraphOutput> outputs;
};

struct Package
{
    std::vector<Graph> graphs;
};

// One channel of a shuffled output: a source output (linked UID), its
// channel, and levels applied when the definition's flag asks.
struct ChannelSource
{
    int32_t sourceUID = 0;
    int32_t sourceChannel = 0;
    float levelMin = 0.0f;
    float levelMax = 1.0f;
};
constexpr size_t kChannelDescriptorBytes = 68;

struct ShuffledOutput
{
    uint32_t uid = 0;
    uint32_t formatCode = 0;
    int32_t mipmaps = 0;
    ChannelSource channels[4];
    int32_t levels = 0;
};

struct ConstantInput
{
    uint32_t uid = 0;
    int32_t values[4] = {};
};

struct LinkedData
{
    std::vector<Graph> graphs;
    std::vector<ConstantInput> constants;
    std::vector<ShuffledOutput> outputs;
};

std::vector<uint8_t> WritePackage(const Package& package);
bool ReadPackage(const uint8_t* data, size_t size, Package& package);
// The linked block starts with its magic and its own byte count, so a
// reader given a size of 0 takes the size from the block.
std::vector<uint8_t> WriteLinkedData(const LinkedData& linked);
bool ReadLinkedData(const uint8_t* data, size_t size, LinkedData& linked);

// The 68-byte channel descriptor of SubstanceDefineShuffledOutput.
void DecodeChannelDescriptor(const uint8_t* descriptor, ShuffledOutput& output);
}  // namespace ProceduralKit
