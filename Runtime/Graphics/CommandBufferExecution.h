// The command-buffer executor: replays a buffer's stream on the current
// device with the render's shader pass context. Installed as the cameras'
// executeCommandBuffer service.
#pragma once

class RenderingCommandBuffer;
struct ShaderPassContext;

// Walks the stream record by record. Unknown codes and records that do not
// fit the stream end the walk with an error; commands naming missing
// objects are skipped. The device matrices, stencil switch and (when a
// command changed it) render target are as before when it returns.
void Execute(RenderingCommandBuffer& buffer, ShaderPassContext& context);
