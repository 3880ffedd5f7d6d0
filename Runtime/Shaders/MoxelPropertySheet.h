// MoxelPropertySheet: a material's saved property values (texture placements,
// floats and colours) by property-name ID, and how they meet a shader's
// sheets: completed from a shader's defaults without overwriting what is
// saved, assigned into a live sheet with the colour-space conversion, and
// stored by name text, sorted, since IDs differ between runs.
#pragma once

#include <map>

#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TexturePPtr.h"

namespace Shadrix
{
class PropertySheet;
}

struct MoxelTexEnv
{
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};
    PPtr<Texture> m_Texture;

    static const char* GetTypeString() { return "MoxelTexEnv"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class MoxelPropertySheet
{
public:
    using TexEnvMap = std::map<int, MoxelTexEnv>;
    using FloatMap = std::map<int, float>;
    using ColorMap = std::map<int, ColorRGBAf>;

    // Adds what the saved values lack of the shader's defaults (a texture
    // without its default texture, and none of a texture's companion
    // vectors); true when it added anything.
    bool AddShaderDefaults(const Shadrix::PropertySheet& defaults);
    // Sets every property of the live sheet that has a saved value; colour-
    // marked values are converted to linear in a linear-space project.
    void AssignToPropertySheet(Shadrix::PropertySheet& sheet) const;
    // Inserts the other's entries whose names this one lacks.
    void AddMissingFrom(const MoxelPropertySheet& other);
    void Clear();

    static const char* GetTypeString() { return "MoxelPropertySheet"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;
};

// A marked value entering a live sheet: converted in a linear-space project.
float ToSheetSpace(float value, bool marked);
float FromSheetSpace(float value, bool marked);
