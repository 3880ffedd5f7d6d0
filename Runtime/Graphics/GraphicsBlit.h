// Full-screen blits: a material's passes drawn as a quad over a destination
// render texture, with the source bound as the material's main texture.
#pragma once

class Material;
class RenderTexture;
class Texture;

// Makes the destination (null: the back buffer) active with a full-screen
// orthographic projection, binds the source (when given) as "_MainTex" and
// draws one quad per pass (pass -1: every pass). A pass outside the
// material's passes is refused with an error.
void BlitWithMaterial(Texture* source, RenderTexture* destination, Material& material, int pass);
// The source copied into the destination with the "Hidden/BlitCopy" shader;
// nothing when that shader is not loaded.
void BlitCopy(Texture* source, RenderTexture* destination);
