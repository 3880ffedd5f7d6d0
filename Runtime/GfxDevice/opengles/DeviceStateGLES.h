// DeviceStateGLES: what the OpenGL ES device keeps of its own beyond the GL
// state cache: transform matrices, viewport and scissor, references, winding,
// and the render-state objects in force. The current device's record is
// process-wide, published by the device's Init.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/ConstantBufferSetGLES.h"
#include "Runtime/GfxDevice/opengles/RenderStateSetsGLES.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector4.h"

class GLDispatchGLES;
class GpuProgram;
class GpuProgramParameters;
struct ComputeBufferGLES;

constexpr int kMaxFFLights = 8;
constexpr int kMaxFFStages = 8;
constexpr int kMaxTextureUnitsGLES = 32;
constexpr int kBuiltInSamplerCount = 4;
constexpr int kBarrierKindCount = 13;
constexpr int kMaxRandomWriteTargets = 8;

// The device's own samplers, bound per unit where sampler objects exist.
enum BuiltInSamplerKind : int
{
    kSamplerPointClamp = 0,
    kSamplerBilinearClamp = 1,
    kSamplerPointRepeat = 2,
    kSamplerBilinearRepeat = 3,
    kSamplerNone = 4,
};

// What the device last bound on one texture unit, and the fixed-function
// stage that reads it.
struct TextureUnitGLES
{
    // The stage's environment colour, then its texture scale and offset.
    Vector4f stageValues[2] = {};
    float unitFloat = 0.0f;
    uint32_t texture = 0;
    int samplerKind = kSamplerNone;
    // The stage's colour and alpha combiner words.
    int32_t stageWord0 = -1;
    int32_t stageWord1 = -1;
    int target = 0;
};

enum TransformDirtyBits : uint32_t
{
    kTransformDirtyWorld = 1,
    kTransformDirtyView = 2,
    kTransformDirtyProjection = 4,
    kTransformDirtyAll = 7,
};

struct DeviceStateGLES
{
    GLDispatchGLES* dispatch = nullptr;
    Matrix4x4f worldMatrix;
    Matrix4x4f projectionMatrix;
    Matrix4x4f worldViewMatrix;
    uint32_t transformDirty = kTransformDirtyAll;
    RectInt viewport;
    RectInt scissorRect;
    float alphaTestReference = 0.0f;
    int stencilReference = 0;
    bool negativeScaleWinding = false;
    bool scissorEnabled = false;
    // The colour input of the current draw reads the colour channel.
    bool vertexColorBound = false;

    // ---- Texture units (TextureUnitsGLES.h) ----
    TextureUnitGLES units[kMaxTextureUnitsGLES];
    int activeUnit = -1;
    uint32_t builtInSampler[kBuiltInSamplerCount] = {};

    // ---- Per-draw set-up: the pass's program and the fixed-function inputs ----
    // The GLSL program of the pass; null draws with the fixed-function emulation.
    GpuProgram* currentProgram = nullptr;
    const GpuProgramParameters* currentParameters = nullptr;
    // The pass's resolved values, kept for the program while it is current.
    DynamicArray<uint8_t> constantValues{kMemGfxDeviceId};
    int32_t lightTypes[kMaxFFLights] = {};
    int32_t lightCount = 0;
    Vector4f material[4] = {};  // ambient, diffuse, specular, emission
    float shininess = 0.0f;
    Vector4f ffColor = Vector4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Texture stages in use: set by the stage set-up, raised by unit binds.
    int32_t stageCount = 0;
    uint32_t lightmapStageMask = 0;
    uint8_t colorMaterialMode = 0;
    uint8_t lightingOn = 0;
    uint8_t separateSpecular = 0;

    // ---- Compute: barrier epochs (MemoryBarriersGLES.h) and random-write targets ----
    uint64_t barrierEpoch = 1;
    uint64_t barrierIssued[kBarrierKindCount] = {};
    uint32_t pendingBarriers = 0;
    uint32_t barrierMask = 0;
    TextureID randomWriteTextures[kMaxRandomWriteTargets] = {};
    ComputeBufferID randomWriteBuffers[kMaxRandomWriteTargets] = {};
    int32_t maxRandomWriteIndex = -1;
    // The compute buffers by handle (ComputeBuffersGLES.h).
    std::map<ComputeBufferID, ComputeBufferGLES*> computeBuffers;

    // ---- Uniform blocks: CPU shadows uploaded when changed ----
    ConstantBufferSetGLES constantBuffers;

    // ---- Render states (RenderStatesGLES.h) ----
    RenderStateSetsGLES stateSets;
    const GLBlendStateGLES* currentBlendState = nullptr;
    const GLDepthStateGLES* currentDepthState = nullptr;
    const GLDepthStencilStateGLES* currentStencilState = nullptr;
    const GfxRasterStateDesc* rasterState = nullptr;
    const GLDepthStateGLES* depthStateNoDepthBuffer = nullptr;
    const GLBlendStateGLES* blendStateNoColorWrites = nullptr;

    DeviceStateGLES()
    {
        worldMatrix.SetIdentity();
        projectionMatrix.SetIdentity();
        worldViewMatrix.SetIdentity();
    }
};

DeviceStateGLES* GetCurrentDeviceStateGLES();
void SetCurrentDeviceStateGLES(DeviceStateGLES* state);

// The device's clear routine: makes the buffers in `flags` (kGfxClear*)
// writable through the render states in force, then clears them through the
// dispatch object. The write-enabling states stay current afterwards.
void ClearWithWriteMasks(DeviceStateGLES& state, uint32_t flags, const float color[4], float depth, int stencil);

// ---- Render states: the write-enabling steps of the clear routine ----
void EnableColorWritesForClear(DeviceStateGLES& state);
void EnableDepthWritesForClear(DeviceStateGLES& state);
void EnableStencilWritesForClear(DeviceStateGLES& state);
