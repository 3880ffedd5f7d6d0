/*
 * Turns a channel assignment into GL attribute arrays for one draw. Each requested component is
 * followed to its channel, the channel to a stream of the layout or a default stream, and the
 * result is bound at the component's fixed location. Components that cannot be fed are skipped,
 * and a final pass disables the locations nothing was bound to, so arrays from an earlier draw do
 * not carry over.
 */
#include "Runtime/GfxDevice/opengles/VertexAttributeSetupGLES.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

namespace
{
constexpr int kColorComponents = 4;
constexpr int kComponentColor = 1;
constexpr int kConstantStreamColor = 0;
constexpr int kConstantStreamOther = 1;

uint32_t GetGLBufferName(VertexBuffer* buffer)
{
    DataBufferGLES* data = static_cast<VertexBufferGLES*>(buffer)->GetDataBuffer();
    return data != nullptr ? data->GetBuffer() : 0;
}
}  // namespace

void SetupVertexAttributes(GfxDevice& device, GLDispatchGLES& dispatch, const VertexChannelMap& channels,
                           const VertexChannelsLayout& layout, const VertexStreamSource* streams, int streamCount,
                           int defaultVertexCount)
{
    const int maxAttributes = GetDeviceCaps().gles.maxVertexAttribs;
    uint32_t setLocations = 0;
    // The shifted mask ends the loop once no higher component is requested: mask 0b101 stops at
    // component 3.
    for (int component = 0; component < kVertexComponentCount && (channels.slotMask >> component) != 0; ++component)
    {
        if ((channels.slotMask & (1u << component)) == 0)
            continue;
        const int channel = channels.slots[component];
        if (channel >= kShaderChannelCount)
            continue;
        const ChannelInfo& info = layout.channels[channel];
        if (!info.IsValid() || info.stream > streamCount)
            continue;
        VertexStreamSource stream;
        // An index equal to streamCount is one past the real streams and must not reach the
        // streams array. Without default vertices the component is skipped and its location ends
        // up disabled.
        if (info.stream == streamCount)
        {
            if (defaultVertexCount == 0)
                continue;
            const bool colorKind = channel == kShaderChannelColor || channel == kShaderChannelTangent;
            stream = device.GetDefaultVertexBuffer(colorKind ? kConstantStreamColor : kConstantStreamOther,
                                                   defaultVertexCount);
        }
        else
            stream = streams[info.stream];
        if (stream.buffer == nullptr)
            continue;
        if (component == kVertexComponentUnspecifiedTexCoord)
        {
            LogWarning("Warning: unspecified texcoord bound\n");
            continue;
        }
        const int location = GetVertexComponentLocation(component);
        if (location >= maxAttributes)
        {
            LogWarning("Warning: Exceeds maximum vertex attributes.\n");
            continue;
        }
        // The integer test comes first, so UInt32 data stays integer even in a colour or generic
        // slot. Normalising has no effect on float data, which makes it harmless for generic slots
        // that hold floats.
        int mode = kGLAttributeFloat;
        if (info.format == kVertexFormatUInt32)
            mode = kGLAttributeInteger;
        // Byte channels read value / 255 (or / 127) wherever they go: a normal
        // or tangent fed from a default stream is four normalised bytes too.
        else if (component == kComponentColor || component >= kVertexComponentFirstGeneric ||
                 info.format == kVertexFormatColor || info.format == kVertexFormatSNorm8)
            mode = kGLAttributeNormalized;
        // The colour format is read as four components whatever dimension the layout gives.
        const int components = info.format == kVertexFormatColor ? kColorComponents : info.dimension;
        dispatch.SetVertexAttribute(location, GetGLBufferName(stream.buffer), mode, components, info.format,
                                    static_cast<int>(stream.stride), info.offset);
        // Recorded only after a successful bind; the components skipped above leave their bit
        // clear for the loop below.
        setLocations |= 1u << location;
    }
    // Location 0 stays enabled: GL draws need an array there.
    for (int location = 1; location < maxAttributes; ++location)
        if ((setLocations & (1u << location)) == 0)
            dispatch.DisableVertexAttribute(location);
}
