// The engine material of a custom render path's shader (the graphics
// settings' deferred and legacy deferred shaders): made once per slot, kept
// for the run, switched to the setting's shader when that changed.
#pragma once

class Material;
struct BuiltinShaderSettings;

// None when the setting names no shader, or when the shader's active
// sub-shader has fewer than `requiredPasses` passes (an error naming the
// shader). `slot` holds the kept material's instance ID.
Material* GetRenderPathMaterial(const BuiltinShaderSettings& setting, int& slot, int requiredPasses);
