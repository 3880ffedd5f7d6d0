// Full-screen blits: a material's passes drawn as a quad over a destination
// render texture, with the source bound as the material's main texture.
#pragma once

#include <cstdint>

class Material;
class RenderTexture;
class Texture;

// Makes the destination's surfaces (null: the back buffer; inside an image
// filter chain the final destination keeps the scene's depth) the active
// target at mip 0 with the face and the load/store flags.
void SetBlitTarget(RenderTexture* destination, uint32_t flags, int cubeFace);
// Draws the material's pass (-1: every pass in order) as a full-screen quad
// with the source as "_MainTex", into the destination when setTarget is
// asked or the active target is multisampled, else into the active target.
// A pass outside the material's passes is refused with an error.
void Blit(Texture* source, RenderTexture* destination, Material& material, int pass, bool setTarget, int cubeFace);
// The process-wide material of "Hidden/BlitCopy", made on first use; null
// with "Unable to use Blit. Shader is not yet initialized!" without the shader.
Material* GetBlitMaterial();
// The source copied into the destination with the blit material.
void BlitCopy(Texture* source, RenderTexture* destination);
