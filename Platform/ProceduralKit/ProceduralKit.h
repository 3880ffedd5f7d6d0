// ProceduralKit: the procedural-texture kit's operations, as the engine
// calls them. Every operation answers a status: 0 for success, another
// value for failure (below). The render engine computes on the calling
// thread: the callbacks fire before SubstanceStartComputation returns.
#pragma once

#include <cstddef>
#include <cstdint>

struct SubstanceContext;
struct SubstanceHandle;
struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;

enum SubstanceStatus : int
{
    kSubstanceOK = 0,
    kSubstanceInvalidArgument = 1,
    kSubstanceInvalidData = 2,
    kSubstanceUnsupportedFormat = 3,
    kSubstanceUnknownUID = 4,
    kSubstanceOutOfMemory = 5,
    kSubstanceIndexOutOfRange = 6,
};

enum SubstanceCallbackKind : int
{
    kSubstanceCallbackOutputReady = 2,
    kSubstanceCallbackBudgetExceeded = 3,
    kSubstanceCallbackMalloc = 5,
    kSubstanceCallbackFree = 6,
    kSubstanceCallbackTextureInputNeeded = 9,
    kSubstanceCallbackTextureInputDone = 10,
};
constexpr int kSubstanceLinkerCallbackUIDCollision = 4;
constexpr uint32_t kSubstanceContextVersion = 0x10004;
constexpr uint32_t kSubstanceLinkerVersion = 0x10001;
constexpr int kSubstanceLinkerTarget = 19;

// Kit output format codes.
constexpr uint32_t kSubstanceFormatRaw = 0;
constexpr uint32_t kSubstanceFormatDXT1 = 1;
constexpr uint32_t kSubstanceFormatPVRTC4 = 7;
constexpr uint32_t kSubstanceFormatETC1 = 11;
constexpr uint32_t kSubstanceFormatDXT5 = 17;

// Flags of SubstanceSetInputValue and SubstanceQueueOutputs.
constexpr uint32_t kSubstanceHint = 0x800;
constexpr uint32_t kSubstanceQueueByUID = 2;
// Modes of substanceLinkerHandleSelectOutputs.
constexpr int Substance_Linker_Select_Select = 1;
constexpr int kSubstanceLinkerSelectClear = 2;
// Size of the settings record of SubstanceSetMemoryBudget and where its
// memory budget (bytes, 0 for no limit) sits.
constexpr size_t kSubstanceSettingsBytes = 112;
constexpr size_t kSubstanceSettingsBudgetOffset = 72;
// The 32-byte image descriptor: what the kit asks for (width, height,
// format byte) and what the engine answers (pixels, sizes, format).
constexpr size_t kSubstanceImageDescriptorBytes = 32;
constexpr size_t kSubstanceRequestWidthOffset = 16;
constexpr size_t kSubstanceRequestHeightOffset = 20;
constexpr size_t kSubstanceRequestFormatOffset = 24;

// A computed output: pixels from the allocation callback (the receiver
// frees them), size, format code and mip count (0: the full chain).
struct SubstanceOutputData
{
    void* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t format[2] = {};
    uint8_t mipCount = 0;
    uint8_t padding = 0;
};
static_assert(sizeof(SubstanceOutputData) == 16, "the output record is 16 bytes");

// The first word of each description is its UID.
struct SubstanceInputDesc
{
    uint32_t uid = 0;
    int32_t type = 0;
    const char* name = nullptr;
};

struct SubstanceOutputDesc
{
    uint32_t uid = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t format = 0;
};

using SubstanceCallbackFunction = void (*)();
using SubstanceOutputReadyCallback = void (*)(SubstanceHandle* handle, uint32_t outputIndex, size_t jobUserData);
using SubstanceBudgetExceededCallback = void (*)(SubstanceHandle* handle, size_t jobUserData);
using SubstanceMallocCallback = void* (*)(size_t size, size_t alignment);
using SubstanceFreeCallback = void (*)(void* pointer);
using SubstanceTextureInputNeededCallback = void (*)(SubstanceHandle* handle, size_t jobUserData, uint32_t inputIndex,
                                                     void* reserved, const uint8_t* descriptor);
using SubstanceTextureInputDoneCallback = void (*)(SubstanceHandle* handle, size_t jobUserData, uint32_t inputIndex);
// kind 0 for an output, 1 for an input.
using SubstanceUIDCollisionCallback = void (*)(SubstanceLinkerHandle* handle, int kind, uint32_t oldUID,
                                               uint32_t newUID);

// Truncation toward zero of a value read from data, held to the int32
// range (NaN gives 0), so that no value converts out of range.
inline int32_t SubstanceFloatToInt32(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

template <class Function> SubstanceCallbackFunction SubstanceCallback(Function function)
{
    return reinterpret_cast<SubstanceCallbackFunction>(function);
}

// ---- Render engine ----
int SubstanceCreateRenderContext(SubstanceContext** context, void* userData, uint32_t version, int reserved);
int SubstanceSetContextCallback(SubstanceContext* context, int kind, SubstanceCallbackFunction function);
int SubstanceReleaseRenderContext(SubstanceContext* context);
void* SubstanceGetContextUserData(const SubstanceContext* context);

int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* linkedData, size_t size,
                        void* reserved);
int SubstanceReleaseHandle(SubstanceHandle* handle);
int SubstanceGetInputDescription(SubstanceHandle* handle, uint32_t inputIndex, SubstanceInputDesc* description);
// Floats for types 0-3, int32s for 4 and 8-10, the image descriptor's
// address for 5 (read again at each computation); the hint flag only.
int SubstanceSetInputValue(SubstanceHandle* handle, uint32_t flags, uint32_t inputIndex, int32_t type,
                           const void* value, void* reserved);
int SubstanceQueueOutputs(SubstanceHandle* handle, uint32_t flags, const uint32_t* outputUIDs, uint32_t count,
                          int reserved);
int SubstanceStartComputation(SubstanceHandle* handle, int reserved);
int SubstanceCloseBatch(SubstanceHandle* handle);
int SubstanceSetMemoryBudget(SubstanceHandle* handle, int reserved, const uint8_t* settings, void* reserved2,
                             int reserved3);
uint32_t SubstanceGetOutputCount(const SubstanceHandle* handle);
int SubstanceGetOutputDescription(SubstanceHandle* handle, uint32_t outputIndex, SubstanceOutputDesc* description);
int SubstanceRetrieveOutput(SubstanceHandle* handle, int mode, uint32_t outputUID, int reserved,
                            SubstanceOutputData* result);
// The budget last set on the handle, for those who watch it.
uint64_t SubstanceGetMemoryBudget(const SubstanceHandle* handle);

// ---- Linker ----
int SubstanceCreateLinkerContext(SubstanceLinkerContext** context, uint32_t version, int target);
int SubstanceSetLinkerCallback(SubstanceLinkerContext* context, int kind, SubstanceUIDCollisionCallback function);
int SubstanceCreateLinkerHandle(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context);
int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, size_t size);
int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, int mode, uint32_t uid);
int SubstanceDefineShuffledOutput(SubstanceLinkerHandle* handle, uint32_t* newUID, uint32_t formatCode, int32_t mipmaps,
                                  int reserved, const uint8_t* channelDescriptor);
int SubstanceSetConstantInput(SubstanceLinkerHandle* handle, uint32_t inputUID, const int32_t values[4]);
// The data belongs to the linker handle and goes away with it.
int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const void** data, size_t* size);
int SubstanceReleaseLinkerHandle(SubstanceLinkerHandle* handle);
int SubstanceReleaseLinkerContext(SubstanceLinkerContext* context);
