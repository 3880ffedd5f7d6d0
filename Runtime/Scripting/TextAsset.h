// TextAsset: text or raw bytes stored in the data files (the game's XML
// tables and text tables), and the base of the engine's text-based assets
// (script assets, shaders). The text is counted, so it may hold zero bytes.
#pragma once

#include <string>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/NamedObject.h"

class TextAsset : public NamedObject
{
    DECLARE_OBJECT_CLASS(TextAsset, NamedObject, 49, false)
public:
    using ScriptString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemStringId>>;

    TextAsset(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Copies the text; true.
    virtual bool SetText(const ScriptString& text);
    // Subclasses whose state follows from the text rebuild it here.
    virtual bool SetTextAndRefresh(const ScriptString& text) { return SetText(text); }
    // One shared empty text; a script asset answers its class name.
    virtual const ScriptString& GetScriptClassName() const;

    const ScriptString& GetText() const { return m_Script; }
    const ScriptString& GetPathName() const { return m_PathName; }
    void SetPathName(const char* pathName) { m_PathName = pathName; }

protected:
    // The text fields only; a subclass that stores none of them skips this.
    template <class TransferFunction>
    void TransferText(TransferFunction& transfer);

private:
    ScriptString m_Script;
    ScriptString m_PathName;
};

// Enters TextAsset's callback record.
void RegisterTextAssetClass();
