// GUIContent: what a control shows: a text, an image (a texture's instance
// ID, 0 for none) and a tooltip. Script calls fill one shared temporary
// record before each control call, so a record is only valid for the call.
#pragma once

#include <cstdint>

#include "Runtime/Support/CoreString.h"

struct GUIContent
{
    CoreString text;  // UTF-8
    CoreString tooltip;
    int32_t imageInstanceID = 0;
};

// The one temporary record the script bindings fill.
GUIContent& GetTemporaryGUIContent();
