/*
 * Instantiates CGProgram's transfers where the TextAsset transfer templates are visible.
 */
#include "Runtime/Shaders/CGProgram.h"

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Scripting/TextAssetTransfer.h"

IMPLEMENT_OBJECT_TRANSFERS(CGProgram)
