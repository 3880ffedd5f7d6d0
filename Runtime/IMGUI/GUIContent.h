// GUIContent: what a control shows: a text, an image (a texture's instance
// ID, 0 for none) and a tooltip. Script calls make one for each control
// call.
#pragma once

#include <cstdint>

#include "Runtime/Support/CoreString.h"

struct GUIContent
{
    CoreString text;  // UTF-8
    CoreString tooltip;
    int32_t imageInstanceID = 0;
};
