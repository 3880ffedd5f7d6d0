// The screen-space shadow mask of a directional light: one full-screen quad
// drawn with the built-in collection shader, which reads the camera's depth
// and the light's shadow map through the cascade values, into a
// camera-sized temporary texture that the lighting passes then read.
#pragma once

class Camera;
class Light;
class RenderTexture;
class Shader;
struct ShaderPassContext;

// The collection shader's subshader for the shadow type: the one tagged
// "ShadowmapFilter" = "PCF_5x5" for soft shadows where they are allowed on
// a device of shader level 30 or more, else subshader 0.
int ChooseShadowCollectionSubShader(const Shader& shader, int shadowType);

// Draws the mask from the shadow map, which goes back to the temporary pool
// unless the camera renders in stereo. Afterwards the pass context's shadow
// keywords select the mask. The caller owns the returned texture; null
// (with the shadow map returned all the same) when the collection shader or
// the texture is missing.
RenderTexture* CollectShadows(Camera& camera, const Light& light, RenderTexture* shadowMap, int shadowType,
                              ShaderPassContext& context);

// Destroys the collection material, which the next collection makes again
// from the shader it then finds.
void CleanupShadowCollectionMaterial();
