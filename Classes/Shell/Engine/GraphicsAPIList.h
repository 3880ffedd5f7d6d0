// The build's graphics-API list as rendering API codes: renderer 16 is
// Metal (4), 11 OpenGL ES 3 (3), 8 OpenGL ES 2 (2); other codes are no
// renderer of this platform.
#pragma once

#include <vector>

// The rendering API code of a renderer code, 0 for none.
int RenderingAPIForRendererCode(int renderer);

// Looks at no more than the first `limit` entries, in order, and writes the
// code of each one it recognises (an unrecognised entry still counts against
// the limit). When it wrote none, it writes OpenGL ES 2 alone. Answers how
// many it wrote; `apis` holds at least max(limit, 1) entries.
int TranslateGraphicsAPIList(const std::vector<int>& renderers, int limit, int* apis);
