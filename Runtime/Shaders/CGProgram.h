// CGProgram: shader program source kept as a text asset of its own class,
// so files holding such objects load. Nothing in the player compiles or
// reads the text; its stored form is exactly a TextAsset's.
#pragma once

#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Support/CoreString.h"

class CGProgram : public TextAsset
{
    DECLARE_OBJECT_CLASS(CGProgram, TextAsset, 109, false)
public:
    CGProgram(MemLabelIdentifier label, ObjectCreationMode mode) : TextAsset(label, mode) {}

    // The program's own name, which nothing in the player sets: empty.
    const char* GetName() const override { return m_ProgramName.c_str(); }

private:
    // Not stored.
    CoreString m_ProgramName;
};
