// GfxCommands: the one table of the commands the device client writes and
// the device worker reads. The enumeration and the worker's dispatch are both
// made from this table, and the writer takes its IDs only from the
// enumeration, so no command can be written that the worker has no reader for.
#pragma once

#include <cstdint>

// X(name, id): the command of the device operation `name`.
#define MOXEL_GFX_COMMANDS(X)                                                                                          \
    X(InvalidateState, 10001)                                                                                          \
    X(Clear, 10004)                                                                                                    \
    X(SetInvertCulling, 10005)                                                                                         \
    X(SetForceCullMode, 10006)                                                                                         \
    X(SetInvertProjectionMatrix, 10007)                                                                                \
    X(CreateBlendState, 10010)                                                                                         \
    X(CreateDepthState, 10011)                                                                                         \
    X(CreateStencilState, 10012)                                                                                       \
    X(CreateRasterState, 10013)                                                                                        \
    X(SetBlendState, 10014)                                                                                            \
    X(SetDepthState, 10015)                                                                                            \
    X(SetStencilState, 10016)                                                                                          \
    X(SetRasterState, 10017)                                                                                           \
    X(SetWireframe, 10018)                                                                                             \
    X(SetWorldMatrix, 10019)                                                                                           \
    X(SetViewMatrix, 10020)                                                                                            \
    X(SetProjectionMatrix, 10021)                                                                                      \
    X(SetLODFade, 10022)                                                                                               \
    X(SetLightmapScaleOffset, 10023)                                                                                   \
    X(SetNegativeScaleWinding, 10024)                                                                                  \
    X(SetColor, 10027)                                                                                                 \
    X(SetViewport, 10028)                                                                                              \
    X(SetScissorRect, 10029)                                                                                           \
    X(DisableScissor, 10030)                                                                                           \
    X(SetTexture, 10034)                                                                                               \
    X(SetTextureParams, 10035)                                                                                         \
    X(SetShadersThreadable, 10038)                                                                                     \
    X(SetAmbient, 10043)                                                                                               \
    X(DisableFog, 10045)                                                                                               \
    X(AddSetPassCall, 10056)                                                                                           \
    X(SetRenderTargets, 10067)                                                                                         \
    X(BeginFrame, 10080)                                                                                               \
    X(EndFrame, 10081)                                                                                                 \
    X(PresentFrame, 10082)                                                                                             \
    X(FinishRendering, 10084)                                                                                          \
    X(InsertCPUFence, 10085)                                                                                           \
    X(BeginFrameStats, 10098)                                                                                          \
    X(EndFrameStats, 10099)                                                                                            \
    X(SynchronizeStats, 10102)                                                                                         \
    X(SetGlobalDepthBias, 10103)                                                                                       \
    X(Quit, 10106)                                                                                                     \
    X(UpdateIndexBuffer, 10108)                                                                                        \
    X(EndWriteIndices, 10109)                                                                                          \
    X(DeleteIndexBuffer, 10110)                                                                                        \
    X(UpdateVertexBuffer, 10112)                                                                                       \
    X(EndWriteVertices, 10113)                                                                                         \
    X(DeleteVertexBuffer, 10114)                                                                                       \
    X(DrawBuffers, 10116)                                                                                              \
    X(DynamicVBOChunk, 10117)                                                                                          \
    X(DynamicVBODrawChunk, 10118)                                                                                      \
    X(RunOnWorker, 10121)                                                                                              \
    X(SetWorldMatrixAndType, 10122)                                                                                    \
    X(SetBuiltinValues, 10123)                                                                                         \
    X(ReleaseThreadOwnership, 10127)                                                                                   \
    X(AcquireThreadOwnership, 10128)

// Turns one list of name and number pairs into the command words that pass from the device client
// to its worker, and sets the limits of the stream that carries them. GfxCommandWriter::Command
// writes an enumerator as one 4-byte word ahead of its payload, so the underlying type is fixed at
// uint32_t. The numbers are explicit and have gaps, so adding or removing a row doesn't shift the
// others. A new row needs a number not yet in the list, because the enumeration itself would
// accept two names with the same value. The constants after it bound the ring, the streamed pieces
// and the streams of a draw.
enum class GfxCommand : uint32_t
{
// Makes one enumerator from one row: X(Clear, 10004) becomes Clear = 10004 followed by a comma.
// The comma has to come from this macro because the rows of the table have no separator between
// them, and C++ allows the one left over after the last enumerator. The macro is undefined right
// after the enumeration, so the name doesn't leak into the files that include this one, while the
// table stays defined and can be expanded again with a different X.
#define MOXEL_GFX_COMMAND_ENUM(name, id) name = id,
    // The table takes a macro as its argument, so this line yields one enumerator per row, in
    // table order. Writer and worker must be built from the same table, since the stream carries
    // the bare number: if Quit were 10106 on one side and something else on the other, the reader
    // would take it for another command or for none. A row in the table needs a backslash at its
    // end when another row follows, or the macro stops there and the later rows fall outside it.
    MOXEL_GFX_COMMANDS(MOXEL_GFX_COMMAND_ENUM)
#undef MOXEL_GFX_COMMAND_ENUM
};

// The stream the client writes to its worker: 8 MiB.
constexpr uint32_t kGfxMainStreamSize = 0x800000;
// Streamed data blocks travel in pieces of this many bytes.
constexpr uint32_t kGfxStreamPieceSize = 4096;
// A streamed block is at most this long: its length travels as 32 bits and a
// dynamic chunk larger than this is refused rather than wrapped.
constexpr uint64_t kGfxMaxStreamedBlock = 0x80000000ull;
// The most vertex streams one draw carries, as the devices draw them.
constexpr uint32_t kGfxMaxDrawStreams = 4;
