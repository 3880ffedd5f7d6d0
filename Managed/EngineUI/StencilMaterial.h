// StencilMaterial: the shared, counted copies of materials that draw only
// where the enclosing masks left a stencil value. Every graphic with the
// same base material at the same mask depth holds the one copy; the copy
// is destroyed when its last holder gives it back.
#pragma once

#include <cstdint>

#include "Managed/Engine/Material.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine::UI
{
inline constexpr const char kMaterialWithoutStencil[] = "Material {0} doesn't have stencil properties";
// The compare function "equal" written into a copy's "_StencilComp".
inline constexpr int32_t kStencilCompareEqual = 3;

class StencilMaterial : public ostrac::Object
{
public:
    class MatEntry : public ostrac::Object
    {
    public:
        ostrac::Ref<Material> baseMat;
        ostrac::Ref<Material> customMat;
        int32_t count = 0;
        int32_t stencilID = 0;
    };
    using EntryList = ostrac::List<ostrac::Ref<MatEntry>>;

    // The copy of the base material for that stencil reference, one more
    // holder counted; none for an id below 1, a missing material or one
    // without stencil properties (warned).
    static ostrac::Ref<Material> Add(Material* baseMat, int32_t stencilID);
    // One holder fewer; an unknown or missing material changes nothing.
    static void Remove(Material* customMat);
    // The entries in use, made on first use.
    static EntryList& Entries();

private:
    OSTRAC_REGISTRATION_ACCESS;
    static inline ostrac::Ref<EntryList> m_List;
};
}  // namespace MoxelEngine::UI
