// Property blocks: appending and setting with the shape check, the first
// entry of a repeated name, borrowed storage, the colour conversion, the
// hash over the values, and textures kept by instance ID and resolved when
// the block is applied.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr char kMismatch[] = "The material property is different from already stored property.";
constexpr int kName = 11;
constexpr int kOther = 12;
const float kVector[4] = {1.0f, 2.0f, 3.0f, 4.0f};

// Makes the project linear for as long as the object lives. The destructor sets the query to null
// and does not bring back an earlier one, so these objects should not be nested.
class LinearSpace
{
public:
    LinearSpace()
    {
        SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    }
    ~LinearSpace() { SetActiveColorSpaceQuery(nullptr); }
};

// kName holds a four-component vector, so a float or a texture under it is another shape. The
// three component calls use kOther, which is absent, and a bad index must not create it.
TEST(ShaderPropertyBlock, AnotherShapeIsRefusedAndChangesNothing)
{
    ShaderPropertyBlock block;
    block.AddVector(kName, kVector);
    // Copied out before the calls, so the later comparison is against the old values and not the
    // block's live storage.
    const std::vector<float> before(block.GetValues().begin(), block.GetValues().end());
    LogCapture log;
    block.SetFloat(kName, 9.0f);
    block.SetTexture(kName, 2, 5);
    // A component not below the column count: scripts and bindings reach here.
    block.SetComponent(kOther, 4, 4, 1.0f);
    block.SetComponent(kOther, 1, -1, 1.0f);
    block.SetColorComponent(kOther, 4, 7, 1.0f);
    // One message for each of the five refused calls.
    EXPECT_EQ(5u, log.Count(kMismatch));
    EXPECT_EQ(before, std::vector<float>(block.GetValues().begin(), block.GetValues().end()));
    EXPECT_EQ(1u, block.GetEntries().size());
}

// Setting component 2 of an absent vector creates (0, 0, 0.5, 0). Setting component 0 afterwards
// changes that entry in place and keeps z.
TEST(ShaderPropertyBlock, SetAddsWhatIsAbsentWithTheOtherComponentsZero)
{
    ShaderPropertyBlock block;
    block.SetComponent(kName, 4, 2, 0.5f);
    ASSERT_NE(nullptr, block.FindVector(kName));
    EXPECT_EQ(Vector4f(0.0f, 0.0f, 0.5f, 0.0f), *block.FindVector(kName));
    block.SetComponent(kName, 4, 0, 1.0f);
    EXPECT_EQ(Vector4f(1.0f, 0.0f, 0.5f, 0.0f), *block.FindVector(kName));
    block.SetFloat(kOther, 3.0f);
    block.SetFloat(kOther, 4.0f);
    EXPECT_EQ(4.0f, *block.FindFloat(kOther));
    // The shape is part of the lookup: kOther exists as a float, so asking for a vector finds
    // nothing.
    EXPECT_EQ(nullptr, block.FindVector(kOther));
    EXPECT_EQ(2u, block.GetEntries().size());
}

// Add never looks for an existing name, so kName ends up with two entries. Find and Set both work
// on the first, which leaves the second value at 2.
TEST(ShaderPropertyBlock, AddAppendsAndTheFirstEntryOfANameAnswers)
{
    ShaderPropertyBlock block;
    block.AddFloat(kName, 1.0f);
    block.AddFloat(kName, 2.0f);
    ASSERT_EQ(2u, block.GetEntries().size());
    EXPECT_EQ(1.0f, *block.FindFloat(kName));
    block.SetFloat(kName, 3.0f);
    EXPECT_EQ(3.0f, block.GetValues()[0]);
    EXPECT_EQ(2.0f, block.GetValues()[1]);

    Matrix4x4f matrix{};
    matrix.m_Data[15] = 7.0f;
    block.AddMatrix(kOther, matrix);
    ASSERT_NE(nullptr, block.Find(kOther, 4, 4));
    EXPECT_EQ(7.0f, block.Find(kOther, 4, 4)[15]);
    // Two floats and a 16-element matrix: 1 + 1 + 16 = 18.
    EXPECT_EQ(18u, block.GetValues().size());
}

TEST(ShaderPropertyBlock, AddingToABorrowedBlockLeavesTheBorrowedArraysAlone)
{
    ShaderPropertyBlock::Entry entries[1] = {{kName, 1, 1, 0, 1, 0}};
    float values[1] = {5.0f};
    // The block starts on the caller's arrays, which have room for exactly one entry and one
    // value, so additions need storage of the block's own.
    ShaderPropertyBlock view(entries, 1, values, 1);
    EXPECT_EQ(5.0f, *view.FindFloat(kName));
    view.AddVector(kOther, kVector);
    view.AddFloat(kOther + 1, 6.0f);
    EXPECT_EQ(5.0f, values[0]);
    EXPECT_EQ(kName, entries[0].name);
    // One borrowed entry and two added ones. The borrowed float is still found, so its entry and
    // value were carried over.
    EXPECT_EQ(3u, view.GetEntries().size());
    EXPECT_EQ(5.0f, *view.FindFloat(kName));
    EXPECT_EQ(4.0f, view.FindVector(kOther)->w);
}

TEST(ShaderPropertyBlock, ColoursAreLinearInALinearProjectOnly)
{
    // This block has to be filled before LinearSpace is created, since the colour space is looked
    // up when a colour is added.
    ShaderPropertyBlock gamma;
    gamma.AddColor(kName, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(0.5f, gamma.FindVector(kName)->x);

    LinearSpace linear;
    ShaderPropertyBlock block;
    block.AddColor(kName, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    const Vector4f stored = *block.FindVector(kName);
    // The sRGB curve takes 0.5 to ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Alpha is stored as
    // given.
    EXPECT_NEAR(0.214f, stored.x, 1e-3f);
    EXPECT_EQ(0.5f, stored.w);
    ColorRGBAf read;
    ASSERT_TRUE(block.GetColor(kName, read));
    // GetColor converts back, so r is compared with a tolerance after the round trip, while alpha
    // was never converted and must match exactly.
    EXPECT_NEAR(0.5f, read.r, 1e-5f);
    EXPECT_EQ(0.5f, read.a);
    EXPECT_FALSE(block.GetColor(kOther, read));
    // A component converts whichever it is, alpha included.
    block.SetColorComponent(kName, 4, 3, 0.5f);
    EXPECT_NEAR(0.214f, block.FindVector(kName)->w, 1e-3f);
}

TEST(ShaderPropertyBlock, TheHashCoversTheValuesOnly)
{
    ShaderPropertyBlock empty;
    EXPECT_EQ(ShaderPropertyBlock::kEmptyHash, empty.ComputeHash());
    ShaderPropertyBlock a;
    a.AddVector(kName, kVector);
    ShaderPropertyBlock b;
    b.AddVector(kOther, kVector);
    // The same values under different names give the same hash, so equal hashes do not mean equal
    // blocks.
    EXPECT_EQ(a.ComputeHash(), b.ComputeHash());
    // GetHash is read after ComputeHash has run on the same block in the line before. The hash
    // covers exactly the 16 bytes of the vector.
    EXPECT_EQ(MurmurHash2(kVector, sizeof(kVector), ShaderPropertyBlock::kHashSeed), a.GetHash());
    b.SetComponent(kOther, 4, 1, 0.0f);
    EXPECT_NE(a.GetHash(), b.ComputeHash());
    EXPECT_NE(ShaderPropertyBlock::kEmptyHash, a.GetHash());
}

// Follows one block through the life of its texture. The block stores the ID, and the texture is
// looked up each time a sheet is filled, so a destroyed texture simply yields no environment.
TEST(ShaderPropertyBlock, TexturesAreKeptByInstanceIDAndADestroyedOneBindsNothing)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    const int32_t textureID = texture->GetInstanceID();
    ShaderPropertyBlock block;
    block.AddTexture(kName, 2, textureID);
    ShaderPropertyBlock same;
    same.SetTexture(kName, 2, textureID);
    EXPECT_EQ(textureID, block.GetTextureInstanceID(kName));
    EXPECT_EQ(2, block.GetEntries()[0].textureDimension);
    // The hash covers the ID, so it is the same in every run.
    EXPECT_EQ(block.ComputeHash(), same.ComputeHash());
    // The texture entry takes 8 bytes of the value array, the room of two floats, and the hash
    // runs over all of them.
    EXPECT_EQ(MurmurHash2(block.GetValues().data(), 8, ShaderPropertyBlock::kHashSeed), block.GetHash());

    {
        // The inner scope ends this sheet, which points at the texture's environment, before the
        // texture is destroyed.
        Shadrix::PropertySheet sheet;
        block.FillPropertySheet(sheet, &ResolvePropertyBlockTexture);
        ASSERT_NE(nullptr, sheet.FindTexEnv(kName));
        EXPECT_EQ(&texture->GetTexEnvSource(), sheet.FindTexEnv(kName)->texture);
    }
    DestroySingleObject(texture);
    // A new sheet, so the missing environment comes from the failed lookup and not from anything
    // left over.
    Shadrix::PropertySheet sheet;
    block.FillPropertySheet(sheet, &ResolvePropertyBlockTexture);
    EXPECT_EQ(nullptr, sheet.FindTexEnv(kName));
}
}  // namespace
