// The render loop's per-pass-stencil flag: on, passes set their own stencil
// state; off (the deferred loop, command buffers), they set only the
// stencil reference and keep the loop's stencil state.
#pragma once

bool GetRenderLoopStencilFlag();
void SetRenderLoopStencilFlag(bool perPassStencil);
