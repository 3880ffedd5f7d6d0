// The text-asset forms of Shader and CGProgram.
#include "Runtime/Shaders/Shader.h"

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Scripting/TextAssetTransfer.h"

bool Shader::SetTextAndRefresh(const ScriptString& text) { return SetText(text); }

IMPLEMENT_OBJECT_TRANSFERS(Shader)
IMPLEMENT_OBJECT_TRANSFERS(CGProgram)
