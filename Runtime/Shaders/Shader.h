// Shader and CGProgram as text assets: each keeps its source text. Parsing
// the shader language comes with the shader runtime; until then a shader's
// refresh stores the new text and has no parsed state to rebuild.
#pragma once

#include "Runtime/Scripting/TextAsset.h"

class Shader : public TextAsset
{
    DECLARE_OBJECT_CLASS(Shader, TextAsset, 48, false)
public:
    Shader(MemLabelIdentifier label, ObjectCreationMode mode) : TextAsset(label, mode) {}

    // Stores the text; true.
    bool SetTextAndRefresh(const ScriptString& text) override;
};

class CGProgram : public TextAsset
{
    DECLARE_OBJECT_CLASS(CGProgram, TextAsset, 109, false)
public:
    CGProgram(MemLabelIdentifier label, ObjectCreationMode mode) : TextAsset(label, mode) {}
};
