// UIVertex in the UI's namespace: the one vertex record text layout and
// canvas renderers share, so vertices cross between them as plain bytes.
#pragma once

#include "Runtime/TextRendering/UIVertex.h"

namespace UI
{
using ::UIVertex;
}  // namespace UI
