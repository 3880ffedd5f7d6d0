// The kit's render engine: handles made from linked data hold the inputs
// (less those fixed as constants) and the shuffled outputs; a computation
// evaluates the graphs of the queued outputs into float images, asks the
// engine for image inputs, assembles each output's channels, builds its
// mip chain, encodes it in its format and hands it over through the
// output-ready callback.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Platform/ProceduralKit/ProceduralPackage.h"
#include "Platform/ProceduralKit/ProceduralPvrtcEncoder.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"

using namespace ProceduralKit;

// Named, since the handle below holds these.
namespace ProceduralKit
{
constexpr int kMaxSizeLog2 = 11;
constexpr int kDefaultSizeLog2 = 8;
constexpr int kBudgetReportLimit = 4;
constexpr size_t kOutputAlignment = 16;
constexpr size_t kFloatPixelBytes = 16;

struct HandleInput
{
    uint32_t uid = 0;
    int32_t type = 0;
    const char* name = nullptr;
    float floats[4] = {};
    int32_t integers[4] = {};
    const uint8_t* image = nullptr;
};

// Where a graph's input takes its value from: a handle input or a constant.
struct InputSource
{
    int handleInput = -1;
    const ConstantInput* constant = nullptr;
};

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<float> pixels;
    const float* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};
}  // namespace ProceduralKit

struct SubstanceContext
{
    void* userData = nullptr;
    SubstanceOutputReadyCallback outputReady = nullptr;
    SubstanceBudgetExceededCallback budgetExceeded = nullptr;
    SubstanceMallocCallback allocate = nullptr;
    SubstanceFreeCallback release = nullptr;
    SubstanceTextureInputNeededCallback textureInputNeeded = nullptr;
    SubstanceTextureInputDoneCallback textureInputDone = nullptr;
};

struct SubstanceHandle
{
    SubstanceContext* context = nullptr;
    LinkedData linked;
    std::vector<HandleInput> inputs;
    std::vector<std::vector<InputSource>> graphInputs;
    // Output UID of a graph: its graph and node.
    std::map<uint32_t, std::pair<size_t, uint32_t>> graphOutputs;
    std::set<uint32_t> queued;
    std::map<uint32_t, SubstanceOutputData> results;
    uint8_t settings[kSubstanceSettingsBytes] = {};
};

namespace
{
void* Allocate(const SubstanceContext& context, size_t size)
{
    if (context.allocate != nullptr)
        return context.allocate(size, kOutputAlignment);
    return std::aligned_alloc(kOutputAlignment, (size + kOutputAlignment - 1) / kOutputAlignment * kOutputAlignment);
}

void Release(const SubstanceContext& context, void* pointer)
{
    if (context.release != nullptr)
        context.release(pointer);
    else
        std::free(pointer);
}

uint64_t BudgetOf(const SubstanceHandle& handle)
{
    uint64_t budget = 0;
    std::memcpy(&budget, handle.settings + kSubstanceSettingsBudgetOffset, sizeof(budget));
    return budget;
}

// The value of a graph input as four floats (integers converted).
void InputValue(const SubstanceHandle& handle, size_t graph, int32_t input, float out[4])
{
    std::fill(out, out + 4, 0.0f);
    if (input < 0)
        return;
    const InputSource& source = handle.graphInputs[graph][input];
    const GraphInput& description = handle.linked.graphs[graph].inputs[input];
    for (int c = 0; c < 4; ++c)
    {
        if (source.constant != nullptr)
            out[c] = static_cast<float>(source.constant->values[c]);
        else if (IsIntegerInputType(description.type))
            out[c] = static_cast<float>(handle.inputs[source.handleInput].integers[c]);
        else
            out[c] = handle.inputs[source.handleInput].floats[c];
    }
}

int FindNamedInput(const Graph& graph, const char* name)
{
    for (size_t i = 0; i < graph.inputs.size(); ++i)
        if (graph.inputs[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void GraphSize(const SubstanceHandle& handle, size_t graph, int& width, int& height)
{
    int logs[2] = {kDefaultSizeLog2, kDefaultSizeLog2};
    const int input = FindNamedInput(handle.linked.graphs[graph], "$outputsize");
    if (input >= 0)
    {
        float value[4];
        InputValue(handle, graph, input, value);
        for (int i = 0; i < 2; ++i)
            logs[i] = std::clamp(SubstanceFloatToInt32(value[i]), 0, kMaxSizeLog2);
    }
    width = 1 << logs[0];
    height = 1 << logs[1];
}

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

float Lattice(int x, int y, int cells, uint32_t seed)
{
    const uint32_t wx = static_cast<uint32_t>(((x % cells) + cells) % cells);
    const uint32_t wy = static_cast<uint32_t>(((y % cells) + cells) % cells);
    return static_cast<float>(Hash(wx, wy, seed) & 0xFFFFu) / 65535.0f;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

void Mix(const float* a, const float* b, float t, float* out)
{
    for (int c = 0; c < 4; ++c)
        out[c] = a[c] + (b[c] - a[c]) * t;
}

// Reads one pixel of the engine's answer to an image request.
void SampleInputImage(const uint8_t* descriptor, float u, float v, float out[4])
{
    std::fill(out, out + 4, 0.0f);
    if (descriptor == nullptr)
        return;
    const uint8_t* pixels = nullptr;
    std::memcpy(&pixels, descriptor, sizeof(pixels));
    uint16_t width = 0;
    uint16_t height = 0;
    std::memcpy(&width, descriptor + 8, 2);
    std::memcpy(&height, descriptor + 10, 2);
    const uint8_t format = descriptor[12];
    if (pixels == nullptr || width == 0 || height == 0)
        return;
    const int x = std::clamp(static_cast<int>(u * width), 0, width - 1);
    const int y = std::clamp(static_cast<int>(v * height), 0, height - 1);
    const size_t index = static_cast<size_t>(y) * width + x;
    const bool wide = (format & 0x10) != 0;
    const int layout = (format >> 2) & 3;
    const int channels = layout == 0 ? 4 : layout == 2 ? 3 : 1;
    const float top = wide ? 65535.0f : 255.0f;
    for (int c = 0; c < channels; ++c)
    {
        const size_t at = index * channels + c;
        const float value =
            wide ? static_cast<float>(reinterpret_cast<const uint16_t*>(pixels)[at]) : static_cast<float>(pixels[at]);
        out[c] = value / top;
    }
    if (channels == 1)
        out[1] = out[2] = out[0];
    if (channels != 4)
        out[3] = 1.0f;
}

class GraphEvaluator
{
public:
    GraphEvaluator(SubstanceHandle& handle, size_t graph) : m_Handle(handle), m_Graph(graph)
    {
        GraphSize(handle, graph, m_Width, m_Height);
        m_Nodes.resize(handle.linked.graphs[graph].nodes.size());
    }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    const Image& Node(uint32_t index)
    {
        Image& image = m_Nodes[index];
        if (!image.pixels.empty())
            return image;
        const GraphNode& node = m_Handle.linked.graphs[m_Graph].nodes[index];
        image.width = m_Width;
        image.height = m_Height;
        image.pixels.resize(static_cast<size_t>(m_Width) * m_Height * 4);
        const uint8_t* descriptor = node.kind == kNodeImageChannel ? RequestImage(node.args[0]) : nullptr;
        for (int y = 0; y < m_Height; ++y)
            for (int x = 0; x < m_Width; ++x)
                Evaluate(node, x, y, descriptor, &image.pixels[(static_cast<size_t>(y) * m_Width + x) * 4]);
        return image;
    }

private:
    const uint8_t* RequestImage(int32_t graphInput)
    {
        const InputSource& source = m_Handle.graphInputs[m_Graph][graphInput];
        if (source.handleInput < 0)
            return nullptr;
        uint8_t request[kSubstanceImageDescriptorBytes] = {};
        const int32_t sizes[2] = {m_Width, m_Height};
        std::memcpy(request + kSubstanceRequestWidthOffset, &sizes[0], 4);
        std::memcpy(request + kSubstanceRequestHeightOffset, &sizes[1], 4);
        const SubstanceContext& context = *m_Handle.context;
        const uint32_t index = static_cast<uint32_t>(source.handleInput);
        if (context.textureInputNeeded != nullptr)
            context.textureInputNeeded(&m_Handle, 0, index, nullptr, request);
        if (context.textureInputDone != nullptr)
            context.textureInputDone(&m_Handle, 0, index);
        return m_Handle.inputs[index].image;
    }

    void Evaluate(const GraphNode& node, int x, int y, const uint8_t* descriptor, float* out)
    {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(m_Width);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(m_Height);
        float value[4];
        switch (node.kind)
        {
        case kNodeConstant:
            std::copy(node.params, node.params + 4, out);
            break;
        case kNodeGradient: {
            InputValue(m_Handle, m_Graph, node.args[1], value);
            const float coordinate = node.args[0] == 0 ? u
                                     : node.args[0] == 1
                                         ? v
                                         : std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
            float t = coordinate * static_cast<float>(node.args[2]) + value[0] * node.params[8];
            t -= std::floor(t);
            Mix(node.params, node.params + 4, 1.0f - std::fabs(2.0f * t - 1.0f), out);
            break;
        }
        case kNodeNoise: {
            InputValue(m_Handle, m_Graph, node.args[1], value);
            const int cells = node.args[0];
            const uint32_t seed = static_cast<uint32_t>(SubstanceFloatToInt32(value[0]));
            const float fx = u * static_cast<float>(cells);
            const float fy = v * static_cast<float>(cells);
            const int ix = static_cast<int>(std::floor(fx));
            const int iy = static_cast<int>(std::floor(fy));
            const float tx = Smooth(fx - static_cast<float>(ix));
            const float ty = Smooth(fy - static_cast<float>(iy));
            const float bottom = Lattice(ix, iy, cells, seed) * (1 - tx) + Lattice(ix + 1, iy, cells, seed) * tx;
            const float top = Lattice(ix, iy + 1, cells, seed) * (1 - tx) + Lattice(ix + 1, iy + 1, cells, seed) * tx;
            Mix(node.params, node.params + 4, bottom * (1 - ty) + top * ty, out);
            break;
        }
        case kNodeImageChannel:
            SampleInputImage(descriptor, u, v, value);
            if (node.args[1] == 4)
                std::copy(value, value + 4, out);
            else
                out[0] = out[1] = out[2] = value[node.args[1]], out[3] = 1.0f;
            break;
        case kNodeBlend: {
            const float* a = Node(static_cast<uint32_t>(node.args[0])).At(x, y);
            const float* b = Node(static_cast<uint32_t>(node.args[1])).At(x, y);
            const float t = node.args[2] >= 0 ? Node(static_cast<uint32_t>(node.args[2])).At(x, y)[0] : node.params[0];
            Mix(a, b, t, out);
            break;
        }
        default:
            std::fill(out, out + 4, 0.0f);
            break;
        }
    }

    SubstanceHandle& m_Handle;
    size_t m_Graph;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<Image> m_Nodes;
};

uint8_t ToByte(float value)
{
    // NaN (from extreme parameters) reads as 0.
    if (!(value > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::min(value, 1.0f) * 255.0f + 0.5f);
}

void HalveLevel(const uint8_t* source, int width, int height, uint8_t* target)
{
    const int w = std::max(width / 2, 1);
    const int h = std::max(height / 2, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
            {
                const int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
                const int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
                const int sum = source[(y0 * width + x0) * 4 + c] + source[(y0 * width + x1) * 4 + c] +
                                source[(y1 * width + x0) * 4 + c] + source[(y1 * width + x1) * 4 + c];
                target[(y * w + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
}

// The output's pixels, mip chain and encoding in one buffer of the kit allocator.
bool ComputeOutput(SubstanceHandle& handle, std::map<size_t, GraphEvaluator>& evaluators, const ShuffledOutput& output,
                   SubstanceOutputData& result)
{
    const auto first = handle.graphOutputs.find(static_cast<uint32_t>(output.channels[0].sourceUID));
    if (first == handle.graphOutputs.end())
        return false;
    GraphEvaluator& main = evaluators.try_emplace(first->second.first, handle, first->second.first).first->second;
    const int width = main.Width();
    const int height = main.Height();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int c = 0; c < 4; ++c)
    {
        const ChannelSource& channel = output.channels[c];
        const auto source = handle.graphOutputs.find(static_cast<uint32_t>(channel.sourceUID));
        if (source == handle.graphOutputs.end())
            return false;
        GraphEvaluator& evaluator =
            evaluators.try_emplace(source->second.first, handle, source->second.first).first->second;
        const Image& image = evaluator.Node(source->second.second);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const int sx = x * image.width / width;
                const int sy = y * image.height / height;
                float value = image.At(sx, sy)[channel.sourceChannel];
                if (output.levels != 0)
                    value = channel.levelMin + value * (channel.levelMax - channel.levelMin);
                rgba[(static_cast<size_t>(y) * width + x) * 4 + c] = ToByte(value);
            }
    }
    const int fullChain = CalculateMipMapCount3D(width, height, 1);
    const int levels = output.mipmaps == 0 ? fullChain : std::min(output.mipmaps, fullChain);
    const bool pvrtc = output.formatCode == kSubstanceFormatPVRTC4;
    const int format = pvrtc ? kTexFormatPVRTC_RGBA4 : kTexFormatRGBA32;
    const size_t total = CalculateMipMapsSize(width, height, format, levels);
    uint8_t* pixels = static_cast<uint8_t*>(Allocate(*handle.context, total));
    if (pixels == nullptr)
        return false;
    uint8_t* target = pixels;
    int w = width;
    int h = height;
    for (int level = 0; level < levels; ++level)
    {
        if (pvrtc)
            EncodePVRTC4(rgba.data(), w, h, target);
        else
            std::memcpy(target, rgba.data(), static_cast<size_t>(w) * h * 4);
        target += CalculateImageSize(w, h, format);
        if (level + 1 < levels)
        {
            std::vector<uint8_t> smaller(static_cast<size_t>(std::max(w / 2, 1)) * std::max(h / 2, 1) * 4);
            HalveLevel(rgba.data(), w, h, smaller.data());
            rgba.swap(smaller);
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
        }
    }
    result.pixels = pixels;
    result.width = static_cast<uint16_t>(width);
    result.height = static_cast<uint16_t>(height);
    result.format[0] = static_cast<uint8_t>(output.formatCode);
    result.mipCount = static_cast<uint8_t>(output.mipmaps == 0 ? 0 : levels);
    return true;
}

void FreeResults(SubstanceHandle& handle)
{
    for (auto& [uid, result] : handle.results)
        Release(*handle.context, result.pixels);
    handle.results.clear();
}

// The scratch memory the queued outputs need: one float image per node of
// each graph they come from.
uint64_t ScratchBytes(const SubstanceHandle& handle)
{
    std::set<size_t> graphs;
    for (const ShuffledOutput& output : handle.linked.outputs)
        if (handle.queued.count(output.uid) != 0)
            for (const ChannelSource& channel : output.channels)
                if (const auto found = handle.graphOutputs.find(static_cast<uint32_t>(channel.sourceUID));
                    found != handle.graphOutputs.end())
                    graphs.insert(found->second.first);
    uint64_t bytes = 0;
    for (size_t graph : graphs)
    {
        int width = 0;
        int height = 0;
        GraphSize(handle, graph, width, height);
        bytes += static_cast<uint64_t>(width) * height * kFloatPixelBytes * handle.linked.graphs[graph].nodes.size();
    }
    return bytes;
}
}  // namespace

int SubstanceCreateRenderContext(SubstanceContext** context, void* userData, uint32_t version, int /*reserved*/)
{
    if (context == nullptr || version != kSubstanceContextVersion)
        return kSubstanceInvalidArgument;
    *context = new SubstanceContext();
    (*context)->userData = userData;
    return kSubstanceOK;
}

int SubstanceSetContextCallback(SubstanceContext* context, int kind, SubstanceCallbackFunction function)
{
    if (context == nullptr)
        return kSubstanceInvalidArgument;
    switch (kind)
    {
    case kSubstanceCallbackOutputReady:
        context->outputReady = reinterpret_cast<SubstanceOutputReadyCallback>(function);
        return kSubstanceOK;
    case kSubstanceCallbackBudgetExceeded:
        context->budgetExceeded = reinterpret_cast<SubstanceBudgetExceededCallback>(function);
        return kSubstanceOK;
    case kSubstanceCallbackMalloc:
        context->allocate = reinterpret_cast<SubstanceMallocCallback>(function);
        return kSubstanceOK;
    case kSubstanceCallbackFree:
        context->release = reinterpret_cast<SubstanceFreeCallback>(function);
        return kSubstanceOK;
    case kSubstanceCallbackTextureInputNeeded:
        context->textureInputNeeded = reinterpret_cast<SubstanceTextureInputNeededCallback>(function);
        return kSubstanceOK;
    case kSubstanceCallbackTextureInputDone:
        context->textureInputDone = reinterpret_cast<SubstanceTextureInputDoneCallback>(function);
        return kSubstanceOK;
    default:
        return kSubstanceInvalidArgument;
    }
}

int SubstanceReleaseRenderContext(SubstanceContext* context)
{
    delete context;
    return kSubstanceOK;
}

void* SubstanceGetContextUserData(const SubstanceContext* context)
{
    return context != nullptr ? context->userData : nullptr;
}

int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* linkedData, size_t size,
                        void* /*reserved*/)
{
    if (handle == nullptr || context == nullptr || linkedData == nullptr)
        return kSubstanceInvalidArgument;
    auto* made = new SubstanceHandle();
    made->context = context;
    if (!ReadLinkedData(static_cast<const uint8_t*>(linkedData), size, made->linked))
    {
        delete made;
        return kSubstanceInvalidData;
    }
    made->graphInputs.resize(made->linked.graphs.size());
    for (size_t g = 0; g < made->linked.graphs.size(); ++g)
    {
        const Graph& graph = made->linked.graphs[g];
        for (const GraphInput& input : graph.inputs)
        {
            InputSource source;
            for (const ConstantInput& constant : made->linked.constants)
                if (constant.uid == input.uid)
                    source.constant = &constant;
            if (source.constant == nullptr)
            {
                HandleInput value;
                value.uid = input.uid;
                value.type = input.type;
                value.name = input.name.c_str();
                for (int c = 0; c < 4; ++c)
                {
                    value.floats[c] = input.defaults[c];
                    value.integers[c] = SubstanceFloatToInt32(input.defaults[c]);
                }
                source.handleInput = static_cast<int>(made->inputs.size());
                made->inputs.push_back(value);
            }
            made->graphInputs[g].push_back(source);
        }
        for (const GraphOutput& output : graph.outputs)
            made->graphOutputs[output.uid] = {g, output.node};
    }
    *handle = made;
    return kSubstanceOK;
}

int SubstanceReleaseHandle(SubstanceHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    FreeResults(*handle);
    delete handle;
    return kSubstanceOK;
}

int SubstanceGetInputDescription(SubstanceHandle* handle, uint32_t inputIndex, SubstanceInputDesc* description)
{
    if (handle == nullptr || description == nullptr)
        return kSubstanceInvalidArgument;
    if (inputIndex >= handle->inputs.size())
        return kSubstanceIndexOutOfRange;
    const HandleInput& input = handle->inputs[inputIndex];
    description->uid = input.uid;
    description->type = input.type;
    description->name = input.name;
    return kSubstanceOK;
}

int SubstanceSetInputValue(SubstanceHandle* handle, uint32_t flags, uint32_t inputIndex, int32_t type,
                           const void* value, void* /*reserved*/)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    if (inputIndex >= handle->inputs.size())
        return kSubstanceIndexOutOfRange;
    HandleInput& input = handle->inputs[inputIndex];
    if ((flags & kSubstanceHint) != 0)
        return kSubstanceOK;
    if (value == nullptr || type != input.type)
        return kSubstanceInvalidArgument;
    if (type == kInputImage)
        input.image = static_cast<const uint8_t*>(value);
    else if (IsIntegerInputType(type))
        std::memcpy(input.integers, value, sizeof(input.integers));
    else if (type >= kInputFloat && type <= kInputFloat4)
        std::memcpy(input.floats, value, sizeof(input.floats));
    else
        return kSubstanceInvalidArgument;
    return kSubstanceOK;
}

int SubstanceQueueOutputs(SubstanceHandle* handle, uint32_t flags, const uint32_t* outputUIDs, uint32_t count,
                          int /*reserved*/)
{
    if (handle == nullptr || (count != 0 && outputUIDs == nullptr))
        return kSubstanceInvalidArgument;
    for (uint32_t i = 0; i < count; ++i)
    {
        const bool known = std::any_of(handle->linked.outputs.begin(), handle->linked.outputs.end(),
                                       [&](const ShuffledOutput& output) { return output.uid == outputUIDs[i]; });
        if (!known)
            return kSubstanceUnknownUID;
    }
    if ((flags & kSubstanceHint) != 0)
        return kSubstanceOK;
    handle->queued.insert(outputUIDs, outputUIDs + count);
    return kSubstanceOK;
}

int SubstanceStartComputation(SubstanceHandle* handle, int /*reserved*/)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    if (handle->queued.empty())
        return kSubstanceOK;
    const uint64_t scratch = ScratchBytes(*handle);
    for (int report = 0; report < kBudgetReportLimit; ++report)
    {
        const uint64_t budget = BudgetOf(*handle);
        if (budget == 0 || scratch <= budget || handle->context->budgetExceeded == nullptr)
            break;
        handle->context->budgetExceeded(handle, 0);
        if (BudgetOf(*handle) == budget)
            break;
    }
    std::map<size_t, GraphEvaluator> evaluators;
    int status = kSubstanceOK;
    for (uint32_t index = 0; index < handle->linked.outputs.size(); ++index)
    {
        const ShuffledOutput& output = handle->linked.outputs[index];
        if (handle->queued.count(output.uid) == 0)
            continue;
        SubstanceOutputData result;
        if (!ComputeOutput(*handle, evaluators, output, result))
        {
            status = kSubstanceOutOfMemory;
            continue;
        }
        handle->results[output.uid] = result;
        if (handle->context->outputReady != nullptr)
            handle->context->outputReady(handle, index, 0);
        if (const auto left = handle->results.find(output.uid); left != handle->results.end())
        {
            Release(*handle->context, left->second.pixels);
            handle->results.erase(left);
        }
    }
    handle->queued.clear();
    return status;
}

int SubstanceCloseBatch(SubstanceHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    handle->queued.clear();
    FreeResults(*handle);
    return kSubstanceOK;
}

int SubstanceSetMemoryBudget(SubstanceHandle* handle, int /*reserved*/, const uint8_t* settings, void* /*reserved2*/,
                             int /*reserved3*/)
{
    if (handle == nullptr || settings == nullptr)
        return kSubstanceInvalidArgument;
    std::memcpy(handle->settings, settings, kSubstanceSettingsBytes);
    return kSubstanceOK;
}

uint64_t SubstanceGetMemoryBudget(const SubstanceHandle* handle) { return handle != nullptr ? BudgetOf(*handle) : 0; }

uint32_t SubstanceGetOutputCount(const SubstanceHandle* handle)
{
    return handle != nullptr ? static_cast<uint32_t>(handle->linked.outputs.size()) : 0;
}

int SubstanceGetOutputDescription(SubstanceHandle* handle, uint32_t outputIndex, SubstanceOutputDesc* description)
{
    if (handle == nullptr || description == nullptr)
        return kSubstanceInvalidArgument;
    if (outputIndex >= handle->linked.outputs.size())
        return kSubstanceIndexOutOfRange;
    const ShuffledOutput& output = handle->linked.outputs[outputIndex];
    description->uid = output.uid;
    description->format = output.formatCode;
    description->width = 0;
    description->height = 0;
    if (const auto found = handle->graphOutputs.find(static_cast<uint32_t>(output.channels[0].sourceUID));
        found != handle->graphOutputs.end())
        GraphSize(*handle, found->second.first, description->width, description->height);
    return kSubstanceOK;
}

int SubstanceRetrieveOutput(SubstanceHandle* handle, int /*mode*/, uint32_t outputUID, int /*reserved*/,
                            SubstanceOutputData* result)
{
    if (handle == nullptr || result == nullptr)
        return kSubstanceInvalidArgument;
    const auto found = handle->results.find(outputUID);
    if (found == handle->results.end())
        return kSubstanceUnknownUID;
    *result = found->second;
    handle->results.erase(found);
    return kSubstanceOK;
}
