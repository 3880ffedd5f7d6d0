// Grab passes: the current render target copied into a temporary texture
// that later passes read as a global texture. The unnamed grab
// ("_GrabTexture") copies every time it is applied; a named grab fills its
// texture once per frame. The textures go back to the pool at the end of
// the frame.
#pragma once

class RenderTexture;

namespace GrabPass
{
// `grabTextureName` -1 is the unnamed grab.
void Apply(int grabTextureName);
// Hands every grab texture back to the temporary pool.
void EndOfFrame();
// Forgets every grab texture (the pool has destroyed them).
void Reset();
// The texture of a name (-1 the unnamed grab); null when none.
RenderTexture* GetGrabTexture(int grabTextureName);
}  // namespace GrabPass
