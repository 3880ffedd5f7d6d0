// Saved property values: completion from a shader's defaults and
// assignment into the live sheet.
#include "Runtime/Shaders/MoxelPropertySheet.h"

#include <set>
#include <vector>

#include "Runtime/Core/ThreadId.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Calls assign(name, saved value) for each name of the sheet's map that has
// a saved value. The names are collected first: assigning writes the map.
template <class SheetMap, class SavedMap, class Assign>
void ForEachSavedOf(const SheetMap& sheetMap, const SavedMap& saved, Assign&& assign)
{
    std::vector<int> names;
    names.reserve(sheetMap.size());
    for (const auto& entry : sheetMap)
        names.push_back(entry.first);
    // Only names on both sides are assigned: a saved value the sheet lacks is passed over and
    // stays saved, and a sheet entry without a saved value keeps what it has.
    for (int nameID : names)
        if (auto found = saved.find(nameID); found != saved.end())
            assign(nameID, found->second);
}
}  // namespace

float ToSheetSpace(float value, bool marked)
{
    // Both conditions are needed: unmarked numbers, such as plain vectors, pass unchanged in
    // either colour space.
    return marked && IsActiveColorSpaceLinear() ? GammaToLinearSpace(value) : value;
}

float FromSheetSpace(float value, bool marked)
{
    // Undoes ToSheetSpace only while the active colour space is the one the value was written in;
    // after a switch the sheet has to be filled again before it is read.
    return marked && IsActiveColorSpaceLinear() ? LinearToGammaSpace(value) : value;
}

bool MoxelPropertySheet::AddShaderDefaults(const Shadrix::PropertySheet& defaults)
{
    bool added = false;
    // emplace leaves an existing entry alone and reports whether it inserted: with 2 saved and a
    // default of 1, the 2 stays and added is not raised.
    for (const auto& [nameID, value] : defaults.GetFloats())
        added |= m_Floats.emplace(nameID, value).second;

    // A texture's scale-offset, texel-size and decode vectors are the
    // texture's, not properties of their own.
    std::set<const Vector4f*> companions;
    // The slots point at vectors inside the sheet, so those vectors can be recognised by address.
    // This needs GetVectors to be walked by reference; copies would have other addresses.
    for (const auto& [nameID, entry] : defaults.GetTextures())
        for (const Shadrix::VectorSlot* slot : {&entry.st, &entry.texelSize, &entry.hdr})
            companions.insert(slot->local);
    for (const auto& [nameID, value] : defaults.GetVectors())
    {
        // Compares addresses, not numbers, so a real property that happens to equal a companion
        // vector is still added.
        if (companions.count(&value) != 0)
            continue;
        added |= m_Colors.emplace(nameID, ColorRGBAf{value.x, value.y, value.z, value.w}).second;
    }

    for (const auto& [nameID, entry] : defaults.GetTextures())
    {
        // Only scale and offset come from the defaults; the texture reference stays as
        // default-built.
        MoxelTexEnv texEnv;
        texEnv.m_Scale = Vector2f(entry.texEnv->scale[0], entry.texEnv->scale[1]);
        texEnv.m_Offset = Vector2f(entry.texEnv->offset[0], entry.texEnv->offset[1]);
        added |= m_TexEnvs.emplace(nameID, texEnv).second;
    }
    return added;
}

void MoxelPropertySheet::AssignToPropertySheet(Shadrix::PropertySheet& sheet) const
{
    ForEachSavedOf(sheet.GetFloats(), m_Floats, [&](int nameID, float value) {
        sheet.SetFloat(nameID, ToSheetSpace(value, sheet.IsColor(nameID)));
    });
    ForEachSavedOf(sheet.GetVectors(), m_Colors, [&](int nameID, const ColorRGBAf& color) {
        // Converted as in Material::SetColor, with alpha left alone, so that a value gives the
        // same sheet contents whether it was set live or loaded.
        const bool marked = sheet.IsColor(nameID);
        sheet.SetVector(nameID, Vector4f(ToSheetSpace(color.r, marked), ToSheetSpace(color.g, marked),
                                         ToSheetSpace(color.b, marked), color.a));
    });
    ForEachSavedOf(sheet.GetTextures(), m_TexEnvs, [&](int nameID, const MoxelTexEnv& texEnv) {
        // A texture of a file that is read on demand loads with its first use.
        const int32_t instanceID = texEnv.m_Texture.GetInstanceID();
        // Only the main thread takes the route that can load an object. Elsewhere, a texture that
        // the pointer lookup does not find is assigned as null, but its scale and offset are still
        // set.
        Texture* texture = DynamicObjectCast<Texture>(CurrentThreadIsMainThread() ? InstanceIDToObject(instanceID)
                                                                                  : Object::IDToPointer(instanceID));
        sheet.SetTextureWithPlacement(nameID, texture != nullptr ? &texture->GetTexEnvSource() : nullptr,
                                      texEnv.m_Scale.x, texEnv.m_Scale.y, texEnv.m_Offset.x, texEnv.m_Offset.y);
    });
}

void MoxelPropertySheet::AddMissingFrom(const MoxelPropertySheet& other)
{
    // insert skips names already present, so this object's own values win over those of the other.
    m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
    m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
}

// Empties the saved values only; a live sheet built from them is not changed, which is why the
// callers that refill a material rebuild its properties afterwards.
void MoxelPropertySheet::Clear()
{
    m_TexEnvs.clear();
    m_Floats.clear();
    m_Colors.clear();
}
