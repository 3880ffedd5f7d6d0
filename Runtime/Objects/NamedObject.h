// NamedObject: the base of every asset class that carries a name of its own
// (meshes, textures, materials, clips, fonts). Abstract: produces nothing.
#pragma once
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Objects/EditorExtension.h"

class NamedObject : public EditorExtension
{
    DECLARE_OBJECT_CLASS(NamedObject, EditorExtension, 130, true)
public:
    NamedObject(MemLabelIdentifier label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    const char* GetName() const override { return m_Name.c_str(); }
    // An equal text keeps the stored copy.
    void SetName(const char* name) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    ConstantString m_Name;
};
