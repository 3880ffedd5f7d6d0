// Texture environments on property sheets: placement snapping, dimension
// checks, companion vectors (own or the device's built-in ones), defaults,
// copies, and the texture's list of environments.
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderProperties/TexEnvSource.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
int ID(const char* name) { return GetPropertyNameIndex(name); }

// The caller keeps ownership and the tests hand sheets a raw pointer. texelSize holds the
// reciprocals of the size, so a 4 x 8 texture gets 0.25 and 0.125.
std::unique_ptr<TexEnvSource> MakeTexture(int textureID, int dimension, int width, int height)
{
    auto texture = std::make_unique<TexEnvSource>();
    texture->textureID = textureID;
    texture->dimension = dimension;
    texture->deviceWidth = width;
    texture->deviceHeight = height;
    texture->texelSize[0] = 1.0f / static_cast<float>(width);
    texture->texelSize[1] = 1.0f / static_cast<float>(height);
    return texture;
}

// A null pointer ends this helper but not the calling test, because ASSERT_NE only returns from
// the function it stands in. `what` tells apart the several vectors one test may check.
void ExpectVector(const Vector4f& expected, const Vector4f* actual, const char* what)
{
    ASSERT_NE(nullptr, actual) << what;
    EXPECT_FLOAT_EQ(expected.x, actual->x) << what;
    EXPECT_FLOAT_EQ(expected.y, actual->y) << what;
    EXPECT_FLOAT_EQ(expected.z, actual->z) << what;
    EXPECT_FLOAT_EQ(expected.w, actual->w) << what;
}

using TexEnvTest = ShaderDeviceTest;
}  // namespace

// The comparisons are exact on purpose: 1.0000005f lies only four float steps above 1, which
// EXPECT_FLOAT_EQ would accept as equal to 1, hiding whether the value was snapped.
TEST(TexEnvPlacement, ScaleAndOffsetSnapOnlyWhenBothAreWithinTheTolerance)
{
    struct Case
    {
        float x, y, expectedX, expectedY;
    };
    // In the first row y = 2 is far from 1, so x keeps its tiny deviation too. In the second row
    // both are about 5e-7 away from 1 and both become exactly 1.
    const Case scales[] = {{1.0000005f, 2.0f, 1.0000005f, 2.0f}, {1.0000005f, 0.9999995f, 1.0f, 1.0f}};
    for (const Case& c : scales)
    {
        Shadrix::TexEnv env;
        env.SetScale(c.x, c.y);
        EXPECT_EQ(c.expectedX, env.scale[0]);
        EXPECT_EQ(c.expectedY, env.scale[1]);
    }
    // Offsets snap towards 0 instead of 1, under the same rule: 0.5 in y keeps 5e-7 in x, while
    // the pair 5e-7 and -5e-7 becomes 0, 0.
    const Case offsets[] = {{5e-7f, 0.5f, 5e-7f, 0.5f}, {5e-7f, -5e-7f, 0.0f, 0.0f}};
    for (const Case& c : offsets)
    {
        Shadrix::TexEnv env;
        env.SetOffset(c.x, c.y);
        EXPECT_EQ(c.expectedX, env.offset[0]);
        EXPECT_EQ(c.expectedY, env.offset[1]);
    }
}

// A dimension mismatch is reported but does not stop the assignment: the cube map's ID, its
// dimension and its texel size all arrive on the sheet.
TEST_F(TexEnvTest, ACubeMapOnA2DPropertyLogsBothErrorsAndStaysBound)
{
    Shadrix::PropertySheet sheet;
    // The declared dimension has to be set before the texture is assigned, since the assignment is
    // what compares the two.
    sheet.GetOrCreateTexEnv(ID("_MainTex")).texEnv->declaredDimension = Shadrix::kTexDim2D;
    auto cube = MakeTexture(31, Shadrix::kTexDimCube, 16, 16);
    LogCapture log;
    sheet.SetTexture(ID("_MainTex"), cube.get());
    // The two messages are counted separately. The one without a name is not a substring of the
    // other, because the property name stands before the colon there.
    EXPECT_EQ(1u, log.Count("Error assigning cubemap texture to 2D texture property: Dimensions must match"));
    EXPECT_EQ(1u,
              log.Count("Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must match"));
    const Shadrix::TexEnv* env = sheet.FindTexEnv(ID("_MainTex"));
    EXPECT_EQ(31, env->textureID);
    EXPECT_EQ(Shadrix::kTexDimCube, env->dimension);
    ExpectVector(Vector4f(1.0f / 16, 1.0f / 16, 16, 16), sheet.FindVector(ID("_MainTex_TexelSize")), "texel size");
}

TEST_F(TexEnvTest, CompanionsOfBuiltinNamesLiveInTheDeviceTable)
{
    Shadrix::PropertySheet sheet;
    const Shadrix::TexEnvEntry& entry = sheet.GetOrCreateTexEnv(ID("white"));
    // A companion whose name is a built-in vector gets no local pointer and no entry on the sheet.
    // The scale-offset companion of the same environment still lives on the sheet, so the choice
    // is made for each companion by itself.
    EXPECT_EQ(nullptr, entry.texelSize.local);
    EXPECT_EQ(nullptr, sheet.FindVector(ID("white_TexelSize")));
    ASSERT_NE(nullptr, entry.st.local);
    auto texture = MakeTexture(7, Shadrix::kTexDim2D, 4, 8);
    sheet.SetTexture(ID("white"), texture.get());
    // The slot is a position in the table and not an address, so the same index serves for both
    // devices below.
    int index = -1;
    ASSERT_TRUE(FindBuiltinVector("white_TexelSize", &index));
    ExpectVector(Vector4f(0.25f, 0.125f, 4, 8), &GetGfxDevice().GetBuiltinParamValues().vectors[index],
                 "built-in texel size");
    // A re-created device is written through the table of the device current now.
    SetGfxDevice(new ShaderTestDevice);
    // The environment was made while the earlier device was current. Assigning again must look the
    // table up afresh; an address kept from the first device would leave the new table without
    // these values.
    sheet.SetTexture(ID("white"), texture.get());
    ExpectVector(Vector4f(0.25f, 0.125f, 4, 8), &GetGfxDevice().GetBuiltinParamValues().vectors[index],
                 "new device's texel size");
}

// Creating an environment fills in only the companions that are absent. The texel size set
// beforehand stays 9, 8, 7, 6, while the missing scale-offset is made with scale 1, 1 and offset
// 0, 0.
TEST_F(TexEnvTest, DeclaredCompanionValuesAreKept)
{
    Shadrix::PropertySheet sheet;
    sheet.SetVector(ID("_Kept_TexelSize"), Vector4f(9, 8, 7, 6));
    sheet.GetOrCreateTexEnv(ID("_Kept"));
    ExpectVector(Vector4f(9, 8, 7, 6), sheet.FindVector(ID("_Kept_TexelSize")), "declared texel size");
    ExpectVector(Vector4f(1, 1, 0, 0), sheet.FindVector(ID("_Kept_ST")), "made scale-offset");
}

TEST_F(TexEnvTest, AWhiteDefaultResolvesToTheDevicesDefault2DTextureOnFirstBinding)
{
    GetGfxDevice().SetDefaultTexture(Shadrix::kTexDim2D, 77);
    Shadrix::PropertySheet sheet;
    Shadrix::TexEnvEntry& entry = sheet.GetOrCreateTexEnv(ID("_Detail"));
    // The default is stored as a property name index, not as a texture, so it can be resolved
    // later against whatever the device offers for the declared dimension.
    entry.texEnv->defaultTextureName = ID("white");
    entry.texEnv->declaredDimension = Shadrix::kTexDim2D;
    sheet.SetTexture(ID("_Detail"), nullptr);
    // Assigning null does not resolve the default yet. That happens in GetTextureBinding, which
    // looks up the device's 2D default, 77, and remembers it in resolvedTexture.
    EXPECT_EQ(0, entry.texEnv->resolvedTexture);
    GpuTextureBinding binding;
    entry.texEnv->GetTextureBinding(binding);
    EXPECT_EQ(77, entry.texEnv->resolvedTexture);
    EXPECT_EQ(77, binding.textureID);
    EXPECT_EQ(static_cast<uint32_t>(Shadrix::kTexDim2D), binding.dimensionBits);
}

// Each name is known to just one source, so the reported source shows where the lookup ended: the
// local sheet, the pass context's sheet, the device's built-in vectors, then the default. An index
// of -1 counts as unnamed and also yields zero.
TEST_F(TexEnvTest, EachKindResolvesFromItsSourceInOrder)
{
    ShaderPassContext& context = GetDefaultPassContext();
    Shadrix::PropertySheet local;
    const int localOnly = ID("_ResolveLocal");
    const int globalOnly = ID("_ResolveGlobal");
    const int nowhere = ID("_ResolveNowhere");
    local.SetFloat(localOnly, 1.0f);
    local.SetVector(localOnly, Vector4f(1, 0, 0, 0));
    local.SetBuffer(localOnly, 11);
    context.properties.SetFloat(globalOnly, 2.0f);
    context.properties.SetVector(globalOnly, Vector4f(2, 0, 0, 0));
    context.properties.SetBuffer(globalOnly, 12);
    int lodIndex = -1;
    ASSERT_TRUE(FindBuiltinVector("moxel_LODFade", &lodIndex));
    // Only a vector is written here, yet the float lookup below expects 3 as well: a float
    // property found among the built-ins reads the x component of the vector.
    GetGfxDevice().GetBuiltinParamValues().vectors[lodIndex] = Vector4f(3, 0, 0, 0);
    const int builtin = ID("moxel_LODFade");
    struct Case
    {
        int nameID;
        int source;
        float value;
    };
    const Case cases[] = {{localOnly, Shadrix::kSourceLocal, 1},
                          {globalOnly, Shadrix::kSourceGlobal, 2},
                          {builtin, Shadrix::kSourceBuiltin, 3},
                          {-1, Shadrix::kSourceUnnamed, 0},
                          {nowhere, Shadrix::kSourceDefault, 0}};
    for (const Case& c : cases)
    {
        // Resetting the source for each case keeps the result of the case before from satisfying
        // the first check.
        int source = -9;
        EXPECT_EQ(c.value, *Shadrix::ResolveFloatProperty(&local, context, c.nameID, source)) << c.nameID;
        EXPECT_EQ(c.source, source) << c.nameID;
        EXPECT_EQ(c.value, Shadrix::ResolveVectorProperty(&local, context, c.nameID, source)->x) << c.nameID;
        EXPECT_EQ(c.source, source) << c.nameID;
    }
    int source = -9;
    EXPECT_EQ(11u, *Shadrix::ResolveBufferProperty(&local, context, localOnly, source));
    EXPECT_EQ(Shadrix::kSourceLocal, source);
    EXPECT_EQ(12u, *Shadrix::ResolveBufferProperty(&local, context, globalOnly, source));
    EXPECT_EQ(Shadrix::kSourceGlobal, source);
    EXPECT_EQ(0u, *Shadrix::ResolveBufferProperty(&local, context, -1, source));
    EXPECT_EQ(Shadrix::kSourceUnnamed, source);
    // The default matrix is all the more worth pinning as its first element is 0, so it is not an
    // identity matrix.
    EXPECT_EQ(0.0f, Shadrix::ResolveMatrixProperty(&local, context, nowhere, source)->m_Data[0]);
    EXPECT_EQ(Shadrix::kSourceDefault, source);
    auto texture = MakeTexture(5, Shadrix::kTexDim2D, 2, 2);
    context.properties.SetTexture(globalOnly, texture.get());
    // For environments the dimension takes part in the lookup. The global 2D environment answers a
    // 2D request, but a cube request under the same name passes it over and gets the default cube
    // environment.
    EXPECT_EQ(context.properties.FindTexEnv(globalOnly),
              Shadrix::ResolveTexEnv(&local, context, globalOnly, Shadrix::kTexDim2D, source));
    EXPECT_EQ(Shadrix::kSourceGlobal, source);
    EXPECT_EQ(Shadrix::GetDefaultTexEnv(Shadrix::kTexDimCube),
              Shadrix::ResolveTexEnv(&local, context, globalOnly, Shadrix::kTexDimCube, source));
    EXPECT_EQ(Shadrix::kSourceDefault, source);
    // The default pass context is shared, so its sheet is emptied for later tests. This also
    // happens before the local texture that one of its environments points to is destroyed.
    context.properties.Clear();
}

// A copy must not point back into its source: the environment, its owner pointer and its companion
// pointers all have to refer to the new sheet, or a change to one sheet would show up in the
// other.
TEST_F(TexEnvTest, ACopiedSheetHasItsOwnEnvironmentsAndCompanions)
{
    Shadrix::PropertySheet source;
    // Locals are destroyed in reverse order, so the copy goes first, then the texture, and the
    // source sheet last. The texture therefore ends while the source's environment still uses it
    // and has to detach it.
    auto texture = MakeTexture(9, Shadrix::kTexDim2D, 8, 8);
    // Scale and offset are packed into one vector in this order, so 2, 3 and 0.5, 0.25 come back
    // as x, y, z, w of _MainTex_ST.
    source.SetTextureWithPlacement(ID("_MainTex"), texture.get(), 2, 3, 0.5f, 0.25f);
    source.SetFloat(ID("_Gloss"), 0.5f);
    source.MarkColor(ID("_Color"));
    Shadrix::PropertySheet copy(source);
    const Shadrix::TexEnvEntry* original = source.FindTexEnvEntry(ID("_MainTex"));
    const Shadrix::TexEnvEntry* copied = copy.FindTexEnvEntry(ID("_MainTex"));
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(original->texEnv, copied->texEnv);
    EXPECT_EQ(&copy, copied->texEnv->sheet);
    EXPECT_NE(original->st.local, copied->st.local);
    // The companion pointer must be the very vector that a lookup by name finds on the copy; equal
    // values alone would not show that.
    EXPECT_EQ(copy.FindVector(ID("_MainTex_ST")), copied->st.local);
    ExpectVector(Vector4f(2, 3, 0.5f, 0.25f), copied->st.local, "copied scale-offset");
    EXPECT_EQ(9, copied->texEnv->textureID);
    EXPECT_EQ(texture.get(), copied->texEnv->texture);
    // The copied environment registers itself with the texture, so that later changes to the
    // texture reach both sheets.
    EXPECT_EQ(2, texture->GetTexEnvUserCount());
    EXPECT_TRUE(copy.IsColor(ID("_Color")));
    EXPECT_EQ(0.5f, *copy.FindFloat(ID("_Gloss")));
    // 168 + 8 x (1 float + 1 colour) + 20 x 3 companions + 36 x 1 texture.
    EXPECT_EQ(168 + 16 + 60 + 36, copy.GetMemorySize());
}

// A texture pushes changes of its UV scale to the environments on its user list, and they rewrite
// their scale-offset vector. The list must drop an environment as soon as it gives up the texture.
TEST_F(TexEnvTest, UVScaleChangesReachOnlyTheTexturesCurrentUsers)
{
    Shadrix::PropertySheet sheet;
    auto first = MakeTexture(1, Shadrix::kTexDim2D, 4, 4);
    sheet.SetTexture(ID("_MainTex"), first.get());
    first->SetUVScale(0.5f, 0.5f);
    ExpectVector(Vector4f(0.5f, 0.5f, 0, 0), sheet.FindVector(ID("_MainTex_ST")), "user told");
    // No texture object any more: the environment leaves the old texture.
    sheet.SetTexture(ID("_MainTex"), nullptr);
    // Without a texture the vector is back at 1, 1, 0, 0 from the 0.5 it had. The changes that
    // follow must leave it and the mip bias alone.
    EXPECT_EQ(0, first->GetTexEnvUserCount());
    first->SetUVScale(0.25f, 0.25f);
    first->SetMipBias(3.0f);
    ExpectVector(Vector4f(1, 1, 0, 0), sheet.FindVector(ID("_MainTex_ST")), "former user untouched");
    EXPECT_EQ(0.0f, sheet.FindTexEnv(ID("_MainTex"))->mipBias);
}

// Each environment remembers its place in the texture's user list, which makes removal cheap but
// obliges the list to correct the index of any entry it moves.
TEST_F(TexEnvTest, ADestroyedTextureDetachesItsEnvironments)
{
    Shadrix::PropertySheet a;
    Shadrix::PropertySheet b;
    Shadrix::PropertySheet c;
    auto texture = MakeTexture(4, Shadrix::kTexDim2D, 2, 2);
    a.SetTexture(ID("_MainTex"), texture.get());
    b.SetTexture(ID("_MainTex"), texture.get());
    c.SetTexture(ID("_MainTex"), texture.get());
    // Removing from the middle moves the last user into the hole.
    b.SetTexture(ID("_MainTex"), nullptr);
    // The users were a at 0, b at 1 and c at 2. With b gone c sits at 1; a stale index of 2 would
    // point past the end of the list when c is removed.
    EXPECT_EQ(1, c.FindTexEnv(ID("_MainTex"))->userIndex);
    texture.reset();
    EXPECT_EQ(nullptr, a.FindTexEnv(ID("_MainTex"))->texture);
    EXPECT_EQ(nullptr, c.FindTexEnv(ID("_MainTex"))->texture);
    // Only the pointer is cleared by the destruction. The numeric texture ID stays as it was.
    EXPECT_EQ(4, c.FindTexEnv(ID("_MainTex"))->textureID);
    // The sheets end without touching the destroyed texture.
}

TEST_F(TexEnvTest, PlacementGoesWithTheTextureAndAPlainAssignmentKeepsIt)
{
    Shadrix::PropertySheet sheet;
    auto texture = MakeTexture(3, Shadrix::kTexDim2D, 4, 4);
    // Written straight into the field, as the texture has no users yet that would have to be told.
    texture->uvScale[0] = 0.5f;
    sheet.SetTextureWithPlacement(ID("_MainTex"), texture.get(), -1.0f, 2.0f, 0.25f, 0.0f);
    // The vector holds the product of the placement scale and the texture's UV scale: -1 x 0.5 =
    // -0.5 in x, while y stays 2. The offset is taken over unscaled.
    ExpectVector(Vector4f(-0.5f, 2.0f, 0.25f, 0.0f), sheet.FindVector(ID("_MainTex_ST")), "mirrored placement");
    sheet.SetTexture(ID("_MainTex"), texture.get());
    ExpectVector(Vector4f(-0.5f, 2.0f, 0.25f, 0.0f), sheet.FindVector(ID("_MainTex_ST")), "kept placement");
    // Component 0 is the x scale, given before the UV scale is applied, so 3 becomes 3 x 0.5 =
    // 1.5. The y scale of 2 must survive both partial updates.
    sheet.SetTextureScaleOffsetComponent(ID("_MainTex"), 0, 3.0f);
    sheet.SetTextureOffset(ID("_MainTex"), 0.5f, 0.75f);
    ExpectVector(Vector4f(1.5f, 2.0f, 0.5f, 0.75f), sheet.FindVector(ID("_MainTex_ST")), "component and offset");
}

// A built-in texture binds with its texel size and decode values written to
// the outputs and the device's built-in vectors; null clears the binding.
TEST_F(TexEnvTest, ABuiltinTextureBindsWithItsTexelSizeAndDecodeValues)
{
    constexpr int kDoubleLDRUsage = kTexUsageLightmapDoubleLDR;
    auto texture = MakeTexture(9, Shadrix::kTexDim2D, 16, 4);
    texture->usageMode = kDoubleLDRUsage;
    int texelSlot = -1;
    int hdrSlot = -1;
    ASSERT_TRUE(FindBuiltinVector("white_TexelSize", &texelSlot));
    ASSERT_TRUE(FindBuiltinVector("white_HDR", &hdrSlot));
    Shadrix::TexEnv environment;
    Vector4f texelSize;
    Vector4f hdr;
    // Each value has two destinations, a vector of the caller and a slot in the device's table,
    // and both must receive the same numbers.
    environment.SetBuiltinTexture(texture.get(), &texelSize, texelSlot, &hdr, hdrSlot);
    EXPECT_EQ(9, environment.textureID);
    EXPECT_EQ(texture.get(), environment.texture);
    EXPECT_EQ(1, texture->GetTexEnvUserCount());
    const Vector4f expectedTexel(1.0f / 16.0f, 0.25f, 16, 4);
    ExpectVector(expectedTexel, &texelSize, "texel size");
    ExpectVector(expectedTexel, &GetGfxDevice().GetBuiltinParamValues().vectors[texelSlot], "built-in texel size");
    // The expected value comes from the decode function itself, so the test checks that the
    // texture's usage mode is passed on and the result delivered, not the numbers.
    const Vector4f expectedHDR = GetTextureDecodeValues(kDoubleLDRUsage, false, 1.0f);
    ExpectVector(expectedHDR, &hdr, "HDR");
    ExpectVector(expectedHDR, &GetGfxDevice().GetBuiltinParamValues().vectors[hdrSlot], "built-in HDR");

    // Clearing takes null outputs and slots of -1. It also has to take the environment off the
    // texture's user list, or the texture would keep a pointer to it.
    environment.SetBuiltinTexture(nullptr, nullptr, -1, nullptr, -1);
    EXPECT_EQ(0, environment.textureID);
    EXPECT_EQ(nullptr, environment.texture);
    EXPECT_EQ(0, texture->GetTexEnvUserCount());
}
