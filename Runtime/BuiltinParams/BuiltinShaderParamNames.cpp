// The built-in shader parameter name tables and the sorted lookup over them.
#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Each table ends with "", the name of the index equal to its count.
const char* const kBuiltinInstanceMatrixNames[kBuiltinInstanceMatrixCount + 1] = {"glstate_matrix_mvp",
                                                                                  "glstate_matrix_modelview0",
                                                                                  "_Object2World",
                                                                                  "_World2Object",
                                                                                  "glstate_matrix_transpose_modelview0",
                                                                                  "glstate_matrix_invtrans_modelview0",
                                                                                  "_glesNormalMatrix",
                                                                                  ""};

// A name's position is its index: moxel_MatrixV is 0 and _World2Shadow is 5. Inserting a name in
// the middle shifts those after it, and the numbers written in kMatrixAliases have to move along;
// after one insertion before _World2Shadow, alias index 5 would mean _CameraToWorld. The array
// size comes from kBuiltinMatrixCount, so an extra name without a raised count does not compile,
// while a raised count without a name leaves a null pointer at the end.
const char* const kBuiltinMatrixNames[kBuiltinMatrixCount + 1] = {"moxel_MatrixV",
                                                                  "glstate_matrix_projection",
                                                                  "moxel_MatrixVP",
                                                                  "_WorldToCamera",
                                                                  "_CameraToWorld",
                                                                  "_World2Shadow",
                                                                  "_World2Shadow1",
                                                                  "_World2Shadow2",
                                                                  "_World2Shadow3",
                                                                  "moxel_LightmapMatrix",
                                                                  "_Projector",
                                                                  "_ProjectorDistance",
                                                                  "_ProjectorClip",
                                                                  "_GUIClipTextureMatrix",
                                                                  "_LightMatrix0",
                                                                  "moxel_CameraProjection",
                                                                  "moxel_CameraInvProjection",
                                                                  ""};

// The groups for eight lights lie back to back: colours from 0, positions from 8, spot directions
// from 16 and attenuations from 24, so the spot direction of light 3 is 16 + 3 = 19. The groups
// end at 31, and glstate_lightmodel_ambient is 32. The numbers in kVectorAliases are built on
// these starts, so nothing may be inserted among the groups without changing them too.
const char* const kBuiltinVectorNames[kBuiltinVectorCount + 1] = {"moxel_LightColor0",
                                                                  "moxel_LightColor1",
                                                                  "moxel_LightColor2",
                                                                  "moxel_LightColor3",
                                                                  "moxel_LightColor4",
                                                                  "moxel_LightColor5",
                                                                  "moxel_LightColor6",
                                                                  "moxel_LightColor7",
                                                                  "moxel_LightPosition0",
                                                                  "moxel_LightPosition1",
                                                                  "moxel_LightPosition2",
                                                                  "moxel_LightPosition3",
                                                                  "moxel_LightPosition4",
                                                                  "moxel_LightPosition5",
                                                                  "moxel_LightPosition6",
                                                                  "moxel_LightPosition7",
                                                                  "moxel_SpotDirection0",
                                                                  "moxel_SpotDirection1",
                                                                  "moxel_SpotDirection2",
                                                                  "moxel_SpotDirection3",
                                                                  "moxel_SpotDirection4",
                                                                  "moxel_SpotDirection5",
                                                                  "moxel_SpotDirection6",
                                                                  "moxel_SpotDirection7",
                                                                  "moxel_LightAtten0",
                                                                  "moxel_LightAtten1",
                                                                  "moxel_LightAtten2",
                                                                  "moxel_LightAtten3",
                                                                  "moxel_LightAtten4",
                                                                  "moxel_LightAtten5",
                                                                  "moxel_LightAtten6",
                                                                  "moxel_LightAtten7",
                                                                  "glstate_lightmodel_ambient",
                                                                  "_WorldSpaceLightPos0",
                                                                  "_LightColor0",
                                                                  "_WorldSpaceCameraPos",
                                                                  "_ProjectionParams",
                                                                  "_ScreenParams",
                                                                  "_ZBufferParams",
                                                                  "moxel_OrthoParams",
                                                                  "_LightPositionRange",
                                                                  "moxel_Ambient",
                                                                  "moxel_LightmapFade",
                                                                  "_ShadowOffsets0",
                                                                  "_ShadowOffsets1",
                                                                  "_ShadowOffsets2",
                                                                  "_ShadowOffsets3",
                                                                  "_LightShadowData",
                                                                  "moxel_LightShadowBias",
                                                                  "_LightSplitsNear",
                                                                  "_LightSplitsFar",
                                                                  "moxel_ShadowSplitSpheres0",
                                                                  "moxel_ShadowSplitSpheres1",
                                                                  "moxel_ShadowSplitSpheres2",
                                                                  "moxel_ShadowSplitSpheres3",
                                                                  "moxel_ShadowSplitSqRadii",
                                                                  "moxel_ShadowCascadeScales",
                                                                  "moxel_ShadowFadeCenterAndType",
                                                                  "moxel_LODFade",
                                                                  "moxel_LightmapST",
                                                                  "moxel_DynamicLightmapST",
                                                                  "moxel_SHAr",
                                                                  "moxel_SHAg",
                                                                  "moxel_SHAb",
                                                                  "moxel_SHBr",
                                                                  "moxel_SHBg",
                                                                  "moxel_SHBb",
                                                                  "moxel_SHC",
                                                                  "_Time",
                                                                  "_SinTime",
                                                                  "_CosTime",
                                                                  "_PiTime",
                                                                  "moxel_DeltaTime",
                                                                  "moxel_4LightPosX0",
                                                                  "moxel_4LightPosY0",
                                                                  "moxel_4LightPosZ0",
                                                                  "moxel_4LightAtten0",
                                                                  "moxel_FogStart",
                                                                  "moxel_FogEnd",
                                                                  "moxel_FogDensity",
                                                                  "moxel_FogColor",
                                                                  "moxel_FogParams",
                                                                  "moxel_ColorSpaceGrey",
                                                                  "moxel_ColorSpaceDouble",
                                                                  "moxel_ColorSpaceLuminance",
                                                                  "moxel_LightGammaCorrectionConsts",
                                                                  "moxel_NPOTScale",
                                                                  "moxel_CameraWorldClipPlanes0",
                                                                  "moxel_CameraWorldClipPlanes1",
                                                                  "moxel_CameraWorldClipPlanes2",
                                                                  "moxel_CameraWorldClipPlanes3",
                                                                  "moxel_CameraWorldClipPlanes4",
                                                                  "moxel_CameraWorldClipPlanes5",
                                                                  "moxel_AmbientSky",
                                                                  "moxel_AmbientEquator",
                                                                  "moxel_AmbientGround",
                                                                  "moxel_ColorSpaceDielectricSpec",
                                                                  "_PlanarReflection0",
                                                                  "_PlanarReflection1",
                                                                  "_PlanarReflection2",
                                                                  "_PlanarReflectionTangent0",
                                                                  "_PlanarReflectionTangent1",
                                                                  "_PlanarReflectionTangent2",
                                                                  "_PlanarReflectionBiTangent0",
                                                                  "_PlanarReflectionBiTangent1",
                                                                  "_PlanarReflectionBiTangent2",
                                                                  "white_TexelSize",
                                                                  "black_TexelSize",
                                                                  "red_TexelSize",
                                                                  "gray_TexelSize",
                                                                  "grey_TexelSize",
                                                                  "grayscaleRamp_TexelSize",
                                                                  "greyscaleRamp_TexelSize",
                                                                  "bump_TexelSize",
                                                                  "blackCube_TexelSize",
                                                                  "lightmap_TexelSize",
                                                                  "moxel_Lightmap_TexelSize",
                                                                  "moxel_LightmapInd_TexelSize",
                                                                  "moxel_DynamicLightmap_TexelSize",
                                                                  "moxel_DynamicLightmapDirectionality_TexelSize",
                                                                  "_LightTextureB0_TexelSize",
                                                                  "_GUIClipTexture_TexelSize",
                                                                  "_DitherMaskLOD_TexelSize",
                                                                  "_DitherMaskLOD2D_TexelSize",
                                                                  "moxel_RandomRotation16_TexelSize",
                                                                  "moxel_NHxRoughness_TexelSize",
                                                                  "moxel_SpecCube_TexelSize",
                                                                  "white_HDR",
                                                                  "black_HDR",
                                                                  "red_HDR",
                                                                  "gray_HDR",
                                                                  "grey_HDR",
                                                                  "grayscaleRamp_HDR",
                                                                  "greyscaleRamp_HDR",
                                                                  "bump_HDR",
                                                                  "blackCube_HDR",
                                                                  "lightmap_HDR",
                                                                  "moxel_Lightmap_HDR",
                                                                  "moxel_LightmapInd_HDR",
                                                                  "moxel_DynamicLightmap_HDR",
                                                                  "moxel_DynamicLightmapDirectionality_HDR",
                                                                  "_LightTextureB0_HDR",
                                                                  "_GUIClipTexture_HDR",
                                                                  "_DitherMaskLOD_HDR",
                                                                  "_DitherMaskLOD2D_HDR",
                                                                  "moxel_RandomRotation16_HDR",
                                                                  "moxel_NHxRoughness_HDR",
                                                                  "moxel_SpecCube0_HDR",
                                                                  "moxel_SpecCube0_BoxMax",
                                                                  "moxel_SpecCube0_BoxMin",
                                                                  "moxel_SpecCube0_ProbePosition",
                                                                  "moxel_SpecCube1_HDR",
                                                                  "moxel_SpecCube1_BoxMax",
                                                                  "moxel_SpecCube1_BoxMin",
                                                                  "moxel_SpecCube1_ProbePosition",
                                                                  "_glesFFColor",
                                                                  "_glesTextureEnvColor0",
                                                                  "_glesTextureEnvColor1",
                                                                  "_glesTextureEnvColor2",
                                                                  "_glesTextureEnvColor3",
                                                                  "_glesTextureST0",
                                                                  "_glesTextureST1",
                                                                  "_glesTextureST2",
                                                                  "_glesTextureST3",
                                                                  "_glesFrontMaterial.emission",
                                                                  "_glesFrontMaterial.ambient",
                                                                  "_glesFrontMaterial.diffuse",
                                                                  "_glesFrontMaterial.specular",
                                                                  "_glesFrontMaterial.shininess",
                                                                  "_glesAlphaTestReference",
                                                                  "_glesFogColor",
                                                                  "_glesFogParams",
                                                                  "_glesLightColor0",
                                                                  "_glesLightColor1",
                                                                  "_glesLightColor2",
                                                                  "_glesLightColor3",
                                                                  "_glesLightColor4",
                                                                  "_glesLightColor5",
                                                                  "_glesLightColor6",
                                                                  "_glesLightColor7",
                                                                  ""};

// The spellings gray and grey, and grayscaleRamp and greyscaleRamp, each have an index of their
// own (3 and 4, 5 and 6), so they are separate entries and not aliases. The _TexelSize and _HDR
// runs of the vector table follow this order only for the first thirteen names, white to
// moxel_DynamicLightmap. After that they differ, so a texture index cannot be turned into a vector
// index by adding a constant.
const char* const kBuiltinTextureNames[kBuiltinTextureCount + 1] = {"white",
                                                                    "black",
                                                                    "red",
                                                                    "gray",
                                                                    "grey",
                                                                    "grayscaleRamp",
                                                                    "greyscaleRamp",
                                                                    "bump",
                                                                    "blackCube",
                                                                    "lightmap",
                                                                    "moxel_Lightmap",
                                                                    "moxel_LightmapInd",
                                                                    "moxel_DynamicLightmap",
                                                                    "moxel_DynamicDirectionality",
                                                                    "moxel_DynamicNormal",
                                                                    "_DitherMaskLOD",
                                                                    "_DitherMaskLOD2D",
                                                                    "moxel_RandomRotation16",
                                                                    "moxel_NHxRoughness",
                                                                    "moxel_SpecCube0",
                                                                    "moxel_SpecCube1",
                                                                    "_PlanarReflectionTex0",
                                                                    "_PlanarReflectionTex1",
                                                                    "_PlanarReflectionTex2",
                                                                    ""};

// Pairs a name with the index it stands for. It serves both as a row of the hand-written alias
// tables and as an entry of the filled lookup, so aliases can be copied over unchanged.
struct BuiltinNameAlias
{
    // Not owned: it points at a string literal, which lives as long as the program, so entries can
    // be copied and dropped without freeing text.
    const char* name;
    // Position in the unsorted name table. It has to be stored because sorting moves the entry
    // away from that position.
    int index;
};

// Further spellings of the shadow matrices. Both moxel_World2Shadow and moxel_World2Shadow0 give
// 5, the index of _World2Shadow, and the other three give 6 to 8. The way back does not return an
// alias: GetBuiltinMatrixName(5) is _World2Shadow.
const BuiltinNameAlias kMatrixAliases[] = {{"moxel_World2Shadow", 5},
                                           {"moxel_World2Shadow0", 5},
                                           {"moxel_World2Shadow1", 6},
                                           {"moxel_World2Shadow2", 7},
                                           {"moxel_World2Shadow3", 8}};

// Lights 0 to 3 have four aliases each, one per property. The index is the start of the property's
// group in kBuiltinVectorNames plus the light number: glstate_light2_attenuation is 24 + 2 = 26,
// which is moxel_LightAtten2. Lights 4 to 7 have no alias and are found only under their moxel_
// names.
const BuiltinNameAlias kVectorAliases[] = {
    {"glstate_light0_diffuse", 0},        {"glstate_light1_diffuse", 1},        {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3},        {"glstate_light0_position", 8},       {"glstate_light1_position", 9},
    {"glstate_light2_position", 10},      {"glstate_light3_position", 11},      {"glstate_light0_attenuation", 24},
    {"glstate_light1_attenuation", 25},   {"glstate_light2_attenuation", 26},   {"glstate_light3_attenuation", 27},
    {"glstate_light0_spotDirection", 16}, {"glstate_light1_spotDirection", 17}, {"glstate_light2_spotDirection", 18},
    {"glstate_light3_spotDirection", 19}};

using NameEntries = DynamicArray<BuiltinNameAlias>;

// Keeps one array per kind of parameter, so a name is looked for only among its own kind and its
// index makes sense only for that kind's name table. The first InitBuiltinNameLookup creates the
// object and the last CleanupBuiltinNameLookup deletes it, arrays included.
struct BuiltinNameLookup
{
    NameEntries instanceMatrices{kMemGfxDeviceId};
    NameEntries vectors{kMemGfxDeviceId};
    NameEntries matrices{kMemGfxDeviceId};
    NameEntries textures{kMemGfxDeviceId};
};

// The lookup's users and the lookup itself change under this lock, and
// lookups read under it, so a last clean-up never frees a table in use.
Mutex& LookupMutex()
{
    // A function-local static is constructed on first use, and the language makes that happen once
    // even with several threads, so the lock also exists for a caller that runs during static
    // initialisation. The functions below that take it do not call one another while holding it;
    // keep it so unless Mutex is known to allow locking twice on one thread.
    static Mutex mutex;
    return mutex;
}
// Null before the first user arrives and again after the last one leaves. Read or change it only
// with LookupMutex held.
BuiltinNameLookup* g_Lookup = nullptr;
// Init calls not yet matched by a clean-up. Whoever holds the lock sees it above zero exactly when
// g_Lookup is set.
int g_LookupUsers = 0;

// Count is deduced from the array and includes the closing entry, so the table must be passed as a
// real array and not as a pointer. For the matrices it is 18, that is 17 names and the closing
// entry. The function adds to entries without clearing them, so it expects an empty array.
template <size_t Count>
void FillSorted(NameEntries& entries, const char* const (&names)[Count], const BuiltinNameAlias* aliases,
                size_t aliasCount)
{
    // Room for the names without the closing entry, plus the aliases: 17 + 5 = 22 for the
    // matrices.
    entries.reserve(Count - 1 + aliasCount);
    // Stops one short of the end so that the closing entry does not become findable; its index
    // would be the count, which stands for no parameter. The cast is there because entries store
    // an int.
    for (size_t i = 0; i + 1 < Count; ++i)
        entries.push_back({names[i], static_cast<int>(i)});
    // Aliases already carry their index and go in as they are. With a count of 0 the pointer is
    // not touched, which is why null is accepted for tables without aliases.
    for (size_t i = 0; i < aliasCount; ++i)
        entries.push_back(aliases[i]);
    // Runs after both loops so that aliases are merged in among the names. The order is strcmp's:
    // capitals, then the underscore, then small letters. Among the instance matrices _Object2World
    // (index 2) moves to the front and glstate_matrix_mvp (index 0) ends up sixth. std::sort
    // promises no order for equal names, so a name must not be listed twice with different
    // indices.
    std::sort(entries.begin(), entries.end(),
              [](const BuiltinNameAlias& a, const BuiltinNameAlias& b) { return std::strcmp(a.name, b.name) < 0; });
}

// Takes a pointer to member and not a reference to an array, because forming the reference would
// mean following g_Lookup without the lock, when it may be null or about to be deleted. The member
// is applied only below, after the null test.
bool FindIn(NameEntries BuiltinNameLookup::*table, const char* name, int* index)
{
    // Held through the whole scan, so a last clean-up on another thread waits until the entries
    // are no longer being read. Only an int leaves the function, no pointer into the array, so the
    // result stays usable once the lock is released.
    Mutex::AutoLock lock(LookupMutex());
    // Covers a call before the first init or after the last clean-up, and a null name, which
    // strcmp must not be given. Both answer false, just like an unknown name.
    if (g_Lookup == nullptr || name == nullptr)
        return false;
    for (const BuiltinNameAlias& entry : g_Lookup->*table)
    {
        // The whole name has to match, case included: _time does not find _Time, and
        // _World2Shadow[0] does not find _World2Shadow, as no suffix is stripped.
        if (std::strcmp(entry.name, name) == 0)
        {
            // A null index is allowed for callers that only ask whether the name exists.
            if (index != nullptr)
                *index = entry.index;
            return true;
        }
    }
    // The caller's index is left as it was, so the result has to be tested before the index is
    // used.
    return false;
}

// The reverse of FindIn, read straight from the constant tables. It takes no lock and does not
// need the lookup, so it works before InitBuiltinNameLookup and after the last clean-up. The
// returned text is not the caller's to free.
template <size_t Count>
const char* NameAt(const char* const (&names)[Count], int index)
{
    // Count includes the closing entry, so for the instance matrices index 7 is still read from
    // the table and 8 is the first one refused. The negative test is needed because the index is
    // signed. A refused index gives a string and not null, so the result can be used as text
    // without a null test.
    if (index < 0 || index >= static_cast<int>(Count))
        return "";
    return names[index];
}
}  // namespace

// Adds one user even when the lookup already exists, so each call has to be paired with one
// CleanupBuiltinNameLookup.
void InitBuiltinNameLookup()
{
    Mutex::AutoLock lock(LookupMutex());
    // The post-increment compares the count from before this call: the first caller sees 0 and
    // goes on to build, the second sees 1 and returns, leaving the count at 2.
    if (g_LookupUsers++ > 0)
        return;
    // The pointer is set before the arrays are filled, but the lock is held until the end, so
    // FindIn cannot meet a half-filled lookup.
    g_Lookup = LabelNewObject<BuiltinNameLookup>(kMemGfxDevice);
    // Instance matrices and textures have no aliases, hence the null table with a count of 0.
    FillSorted(g_Lookup->instanceMatrices, kBuiltinInstanceMatrixNames, nullptr, 0);
    FillSorted(g_Lookup->vectors, kBuiltinVectorNames, kVectorAliases, std::size(kVectorAliases));
    FillSorted(g_Lookup->matrices, kBuiltinMatrixNames, kMatrixAliases, std::size(kMatrixAliases));
    FillSorted(g_Lookup->textures, kBuiltinTextureNames, nullptr, 0);
}

void CleanupBuiltinNameLookup()
{
    Mutex::AutoLock lock(LookupMutex());
    // The zero test comes first and stops the decrement, so a clean-up without an init leaves the
    // count at 0 and not at -1, which would throw off later pairs. With two users, the first call
    // takes the count from 2 to 1 and returns; the second takes it from 1 to 0 and goes on to
    // delete.
    if (g_LookupUsers == 0 || --g_LookupUsers > 0)
        return;
    // Uses the label the object was allocated under in InitBuiltinNameLookup; the two have to be
    // changed together.
    LabelDeleteObject(g_Lookup, kMemGfxDevice);
    // FindIn and IsBuiltinNameLookupBuilt test this pointer, so it must not keep the address of
    // the deleted object. With the count back at 0, a later init builds a new lookup.
    g_Lookup = nullptr;
}

// The answer is true only for the moment the lock is held; another thread may build or delete the
// lookup straight after. A search needs no such question first, since FindIn makes its own test
// under the lock.
bool IsBuiltinNameLookupBuilt()
{
    Mutex::AutoLock lock(LookupMutex());
    return g_Lookup != nullptr;
}

bool FindBuiltinInstanceMatrix(const char* name, int* index)
{
    return FindIn(&BuiltinNameLookup::instanceMatrices, name, index);
}
// Aliases are found as well: glstate_light1_position gives 9, and GetBuiltinVectorName(9) then
// returns moxel_LightPosition1.
bool FindBuiltinVector(const char* name, int* index) { return FindIn(&BuiltinNameLookup::vectors, name, index); }
bool FindBuiltinMatrix(const char* name, int* index) { return FindIn(&BuiltinNameLookup::matrices, name, index); }
bool FindBuiltinTexture(const char* name, int* index) { return FindIn(&BuiltinNameLookup::textures, name, index); }

// An index belongs to one table only: 5 is glstate_matrix_invtrans_modelview0 here, _World2Shadow
// among the matrices, moxel_LightColor5 among the vectors and grayscaleRamp among the textures.
// Use the function of the same kind as the search that gave the index.
const char* GetBuiltinInstanceMatrixName(int index) { return NameAt(kBuiltinInstanceMatrixNames, index); }
const char* GetBuiltinMatrixName(int index) { return NameAt(kBuiltinMatrixNames, index); }
const char* GetBuiltinVectorName(int index) { return NameAt(kBuiltinVectorNames, index); }
const char* GetBuiltinTextureName(int index) { return NameAt(kBuiltinTextureNames, index); }
