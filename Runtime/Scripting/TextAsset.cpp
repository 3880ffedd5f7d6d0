// TextAsset's text, registration and transfers.
#include "Runtime/Scripting/TextAsset.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Scripting/TextAssetTransfer.h"

bool TextAsset::SetText(const ScriptString& text)
{
    m_Script = text;
    return true;
}

const TextAsset::ScriptString& TextAsset::GetScriptClassName() const
{
    // Built on the first call and shared by all callers, so the returned reference does not depend
    // on the lifetime of the asset that was asked.
    static const ScriptString kEmpty;
    return kEmpty;
}

void RegisterTextAssetClass() { RegisterClassCallbacksOf<TextAsset>(); }

IMPLEMENT_OBJECT_TRANSFERS(TextAsset)
