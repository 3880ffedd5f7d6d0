// EditorExtension's transfer operations: it stores nothing of its own.
#include "Runtime/Objects/EditorExtension.h"

#include "Runtime/Objects/ObjectTransfers.h"

IMPLEMENT_OBJECT_TRANSFERS(EditorExtension)
