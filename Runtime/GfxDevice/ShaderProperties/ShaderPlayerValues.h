// What the shader system reads of the player that sits above it: the time
// manager's clock and the project's active colour space. The player installs
// the source at start-up.
#pragma once

struct ShaderPlayerValues
{
    // Seconds since start-up.
    float time = 0.0f;
    float deltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    // 0 gamma, 1 linear, -1 when the player settings are not available.
    int activeColorSpace = -1;
};

using ShaderPlayerValuesSource = ShaderPlayerValues (*)();
// Null removes the source.
void SetShaderPlayerValuesSource(ShaderPlayerValuesSource source);
// The defaults above without a source.
ShaderPlayerValues GetShaderPlayerValues();
