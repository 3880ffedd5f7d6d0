// The stencil copies' cache and its registration.
#include "Managed/EngineUI/StencilMaterial.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/HideFlags.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/Misc.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
StencilMaterial::EntryList& StencilMaterial::Entries()
{
    if (!m_List)
        m_List = EntryList::Create();
    return *m_List;
}

ostrac::Ref<Material> StencilMaterial::Add(Material* baseMat, int32_t stencilID)
{
    if (stencilID < 1 || MoxelEngine::Object::EqualsNull(baseMat))
        return nullptr;
    if (!baseMat->HasProperty(ostrac::String::Create("_Stencil")))
    {
        Debug::LogWarning(MoxelString::Format(kMaterialWithoutStencil, baseMat->name()).Get(), baseMat);
        return nullptr;
    }
    EntryList& entries = Entries();
    for (int32_t i = 0; i < entries.Count(); ++i)
    {
        MatEntry& entry = *entries[i];
        if (entry.baseMat.Get() == baseMat && entry.stencilID == stencilID)
        {
            ++entry.count;
            return entry.customMat;
        }
    }
    ostrac::Ref<MatEntry> entry = ostrac::New<MatEntry>();
    entry->count = 1;
    entry->baseMat = ostrac::Ref<Material>(baseMat);
    entry->customMat = Material::Create(baseMat);
    entry->customMat->set_name(MoxelString::Format("Stencil {0} ({1})", stencilID, baseMat->name()));
    entry->customMat->set_hideFlags(HideFlags::HideAndDontSave);
    entry->stencilID = stencilID;
    if (baseMat->HasProperty(ostrac::String::Create("_StencilComp")))
        entry->customMat->SetInt(ostrac::String::Create("_StencilComp"), kStencilCompareEqual);
    entry->customMat->SetInt(ostrac::String::Create("_Stencil"), stencilID);
    entries.Add(entry);
    return entry->customMat;
}

void StencilMaterial::Remove(Material* customMat)
{
    if (MoxelEngine::Object::EqualsNull(customMat))
        return;
    EntryList& entries = Entries();
    for (int32_t i = 0; i < entries.Count(); ++i)
    {
        ostrac::Ref<MatEntry> entry = entries[i];
        if (entry->customMat.Get() != customMat)
            continue;
        if (--entry->count == 0)
        {
            Misc::DestroyImmediate(entry->customMat.Get());
            entry->baseMat = nullptr;
            entries.RemoveAt(i);
        }
        return;
    }
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::StencilMaterial, ostrac::Object) { OSTRAC_STATIC_FIELD(m_List).Private(); }
MOXEL_UI_CLASS(MoxelEngine::UI::StencilMaterial::MatEntry, ostrac::Object, "StencilMaterial/MatEntry")
{
    OSTRAC_FIELDS(baseMat, customMat, count, stencilID);
}
