// Shader and CGProgram as text assets that keep their source text unparsed,
// so a shader's refresh stores the new text and has no state to rebuild.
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
