// The device state's texture units and program switch: every texture the
// device binds for drawing, blitting, uploading or dispatching goes through
// BindTextureUnit, and every program it makes current through SwitchProgram,
// so the unit records and the per-draw matrices stay in step with GL.
#pragma once

#include <cstdint>

struct DeviceStateGLES;
class ContextTableGLES;

void SetActiveUnit(DeviceStateGLES& state, int unit);
// Binds the texture on the unit with one of the built-in samplers (where
// sampler objects exist, ES 3.1 and up); a unit at or beyond `stageCount`
// raises it, and always reaches GL.
void BindTextureUnit(DeviceStateGLES& state, uint32_t texture, int targetIndex, int unit, int samplerKind);
// Makes the program current and marks every per-draw matrix for resending.
void SwitchProgram(DeviceStateGLES& state, uint32_t program, bool usesPatches, int patchVertices);

// Every unit, light, material and reference back to values the next set-up
// differs from, then the default state objects. `full` first resets GL and
// its cache (an invalidation); without it the context switch already has.
void ResetDeviceState(ContextTableGLES& contexts, DeviceStateGLES& state, bool full);
void ApplyDefaultStates(ContextTableGLES& contexts, DeviceStateGLES& state, bool full);
// Deletes the built-in samplers made so far.
void DeleteBuiltInSamplers(DeviceStateGLES& state);
