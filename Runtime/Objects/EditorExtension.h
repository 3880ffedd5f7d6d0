// EditorExtension: the common base of game objects, components and named
// assets. It adds nothing in the player.
#pragma once

#include "Runtime/Objects/Object.h"

class EditorExtension : public Object
{
    DECLARE_OBJECT_CLASS(EditorExtension, Object, 18, false)
public:
    EditorExtension(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
};
