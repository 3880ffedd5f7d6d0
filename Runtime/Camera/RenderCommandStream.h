// The byte format of a command buffer's stream. Records follow each other;
// each starts at a multiple of 4 with an int32 command code, its payload
// following at the next multiple of 4 (of 8 for DrawProceduralIndirect).
// The payloads below are stored as these structures lay out (little-endian,
// matrices as 16 column-major floats). The three mesh and procedural draws
// may be followed by an inline property block: V 16-byte value slots, then
// D 4-byte descriptors, present only when V and D are both non-zero.
#pragma once

#include <cstddef>
#include <cstdint>

enum RenderCommandCode : int32_t
{
    kRenderCommandDrawRenderer,
    kRenderCommandDrawMesh,
    kRenderCommandDrawProcedural,
    kRenderCommandDrawProceduralIndirect,
    kRenderCommandSetRenderTarget,
    kRenderCommandSetRenderTargetMulti,
    kRenderCommandBlit,
    kRenderCommandClearRenderTarget,
    kRenderCommandGetTemporaryRT,
    kRenderCommandReleaseTemporaryRT,
    kRenderCommandSetGlobalFloat,
    kRenderCommandSetGlobalVector,
    kRenderCommandSetGlobalMatrix,
    kRenderCommandSetGlobalTexture,
    kRenderCommandCount,
};

// What a render-target reference names besides a texture instance ID.
enum BuiltinTargetType : int32_t
{
    kBuiltinTargetNone = 0,
    // The render texture active on the device; null is the back buffer.
    kBuiltinTargetCurrentActive = 1,
    // The current camera's current target; null is the back buffer.
    kBuiltinTargetCameraTarget = 2,
    // 3-14: slots of the current camera's render-loop texture table.
    kBuiltinTargetDepthNormals = 4,
    kBuiltinTargetResolvedDepth = 5,
    kBuiltinTargetBasePassDepth = 6,
    kBuiltinTargetPrePassNormalsSpecular = 7,
    kBuiltinTargetPrePassLight = 8,
    kBuiltinTargetGBuffer0 = 10,
    kBuiltinTargetGBuffer3 = 13,
    kBuiltinTargetLast = 14,
};

struct RenderTargetRef
{
    int32_t instanceID = 0;
    int32_t builtinType = kBuiltinTargetNone;
    int32_t temporaryNameID = -1;
};
static_assert(sizeof(RenderTargetRef) == 12, "three int32 in the stream");

constexpr int kMaxColorTargets = 8;
constexpr int kAllPasses = -1;

struct DrawRendererCommand
{
    int32_t renderer;
    int32_t material;
    int16_t subsetIndex;
    int16_t pass;
};
struct DrawMeshCommand
{
    float matrix[16];
    int32_t mesh;
    int32_t material;
    int16_t subsetIndex;
    int16_t pass;
    int32_t valueCount;
    int32_t descriptorCount;
};
struct DrawProceduralCommand
{
    float matrix[16];
    int32_t material;
    int32_t pass;
    int32_t topology;
    int32_t vertexCount;
    int32_t instanceCount;
    int32_t valueCount;
    int32_t descriptorCount;
};
struct alignas(8) DrawProceduralIndirectCommand
{
    float matrix[16];
    int32_t material;
    int32_t pass;
    int32_t topology;
    int32_t padding;
    uint64_t argumentBuffer;
    int32_t argumentOffset;
    int32_t valueCount;
    int32_t descriptorCount;
};
struct SetRenderTargetCommand
{
    RenderTargetRef target;
};
// The colour references are stored column-wise.
struct SetRenderTargetMultiCommand
{
    int32_t colorCount;
    int32_t colorIDs[kMaxColorTargets];
    int32_t colorTypes[kMaxColorTargets];
    int32_t colorNames[kMaxColorTargets];
    RenderTargetRef depth;
};
struct BlitCommand
{
    RenderTargetRef source;
    RenderTargetRef destination;
    int32_t material;
    int16_t pass;
    int16_t padding;
};
struct ClearRenderTargetCommand
{
    float color[4];
    int32_t flags;
    float depth;
    int32_t stencil;
};
struct GetTemporaryRTCommand
{
    int32_t nameID;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t depthBits;
    int32_t filterMode;
    int32_t readWrite;
    int32_t antiAliasing;
};
struct ReleaseTemporaryRTCommand
{
    int32_t nameID;
};
struct SetGlobalFloatCommand
{
    int32_t nameID;
    float value;
};
struct SetGlobalVectorCommand
{
    int32_t nameID;
    float value[4];
};
struct SetGlobalMatrixCommand
{
    int32_t nameID;
    float value[16];
};
struct SetGlobalTextureCommand
{
    int32_t nameID;
    RenderTargetRef texture;
};

// The fixed payload size of each code.
constexpr uint32_t kRenderCommandPayloadSizes[] = {
    sizeof(DrawRendererCommand),
    sizeof(DrawMeshCommand),
    sizeof(DrawProceduralCommand),
    sizeof(DrawProceduralIndirectCommand),
    sizeof(SetRenderTargetCommand),
    sizeof(SetRenderTargetMultiCommand),
    sizeof(BlitCommand),
    sizeof(ClearRenderTargetCommand),
    sizeof(GetTemporaryRTCommand),
    sizeof(ReleaseTemporaryRTCommand),
    sizeof(SetGlobalFloatCommand),
    sizeof(SetGlobalVectorCommand),
    sizeof(SetGlobalMatrixCommand),
    sizeof(SetGlobalTextureCommand),
};
static_assert(sizeof(kRenderCommandPayloadSizes) / sizeof(kRenderCommandPayloadSizes[0]) == kRenderCommandCount,
              "one payload size per command");
static_assert(sizeof(DrawRendererCommand) == 12 && sizeof(DrawMeshCommand) == 84 &&
                  sizeof(DrawProceduralCommand) == 92 && sizeof(DrawProceduralIndirectCommand) == 104 &&
                  sizeof(SetRenderTargetMultiCommand) == 112 && sizeof(BlitCommand) == 32 &&
                  sizeof(ClearRenderTargetCommand) == 28 && sizeof(GetTemporaryRTCommand) == 32 &&
                  sizeof(SetGlobalVectorCommand) == 20 && sizeof(SetGlobalMatrixCommand) == 68 &&
                  sizeof(SetGlobalTextureCommand) == 16,
              "payload sizes of the stream format");

// The payload's alignment after the code.
constexpr size_t RenderCommandPayloadAlignment(int code)
{
    return code == kRenderCommandDrawProceduralIndirect ? 8 : 4;
}
constexpr size_t kRenderCommandRecordAlignment = 4;

// ---- The inline property block ----
// A value slot holds four floats (or ints). A property takes the slots
// [firstSlot, firstSlot + slotCount) that its descriptor names: the first
// is its head (name ID, kind, texture dimension, 0), the rest its value.
constexpr size_t kPropertyValueSlotSize = 16;
enum InlinePropertyKind : int32_t
{
    kInlinePropertyFloat,
    kInlinePropertyVector,
    kInlinePropertyMatrix,
    // One value slot: the texture's instance ID, then zeros.
    kInlinePropertyTexture,
    kInlinePropertyKindCount,
};
// The value slots after the head, by kind.
constexpr int kInlinePropertyValueSlots[] = {1, 1, 4, 1};
static_assert(sizeof(kInlinePropertyValueSlots) / sizeof(kInlinePropertyValueSlots[0]) == kInlinePropertyKindCount,
              "one slot count per kind");

struct InlinePropertyDescriptor
{
    uint16_t firstSlot;
    uint16_t slotCount;
};
static_assert(sizeof(InlinePropertyDescriptor) == 4, "4-byte descriptors");

struct InlinePropertyHead
{
    int32_t nameID;
    int32_t kind;
    int32_t textureDimension;
    int32_t reserved;
};
static_assert(sizeof(InlinePropertyHead) == kPropertyValueSlotSize, "a head fills one slot");
