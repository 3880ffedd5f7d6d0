// Program parameter lists, the name index, and the per-draw value buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// Properties by name ID with a chosen source kind; anything else is the
// default of its kind.
class FakeProperties : public ShaderPropertyResolver
{
public:
    struct Entry
    {
        PropertySourceKind kind;
        Vector4f vector;
    };
    // Keyed by name ID. Map nodes do not move when others are added, so the source pointers handed
    // out below stay valid until their entry is erased.
    std::map<int, Entry> values;
    std::map<int, std::pair<PropertySourceKind, Matrix4x4f>> matrices;
    std::map<int, std::pair<PropertySourceKind, ResolvedTexture>> textures;

    PropertySourceKind ResolveFloat(int nameID, float& value, const void*& source) const override
    {
        Vector4f vector(0, 0, 0, 0);
        // A float is the x of the vector stored under the same ID, so one table serves both. The
        // kind and the source pointer pass through unchanged, and an unknown name gives 0.
        const PropertySourceKind kind = ResolveVector(nameID, vector, source);
        value = vector.x;
        return kind;
    }
    PropertySourceKind ResolveVector(int nameID, Vector4f& value, const void*& source) const override
    {
        const auto found = values.find(nameID);
        if (found == values.end())
        {
            source = nullptr;
            value = Vector4f(0, 0, 0, 0);
            return kPropertySourceDefault;
        }
        // The address inside the map serves as the source, so a tracked entry can be told from an
        // unset one, whose source is null.
        source = &found->second.vector;
        value = found->second.vector;
        return found->second.kind;
    }
    PropertySourceKind ResolveMatrix(int nameID, Matrix4x4f& value, const void*& source) const override
    {
        const auto found = matrices.find(nameID);
        if (found == matrices.end())
        {
            // An unknown matrix resolves to identity rather than zeros, again with a null source.
            value.SetIdentity();
            source = nullptr;
            return kPropertySourceDefault;
        }
        value = found->second.second;
        source = &found->second.second;
        return found->second.first;
    }
    PropertySourceKind ResolveTexture(int nameID, int dimension, ResolvedTexture& texture) const override
    {
        const auto found = textures.find(nameID);
        if (found == textures.end())
        {
            texture = ResolvedTexture();
            // The ID carries the dimension, so a test can see which default was chosen: dimension
            // 2 gives 9002.
            texture.binding.textureID = kDefaultTextureBase + dimension;
            texture.binding.dimensionBits = static_cast<uint32_t>(dimension);
            return kPropertySourceDefault;
        }
        texture = found->second.second;
        return found->second.first;
    }
    PropertySourceKind ResolveBuffer(int, uint64_t& buffer, const void*& source) const override
    {
        // Buffers are never found here; each one resolves to 0 as a default.
        buffer = 0;
        source = nullptr;
        return kPropertySourceDefault;
    }

    static constexpr int kDefaultTextureBase = 9000;
};

class GpuProgramParametersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The name table is global. Cleaning it first drops names another test may have left, so
        // IDs are valid only within one test and must not be kept in statics.
        CleanupPropertyNames();
        InitializePropertyNames();
    }
    void TearDown() override { CleanupPropertyNames(); }

    // Looks a name up in the same table the parameters use, so tests compare IDs without knowing
    // their numbers.
    static int ID(const char* name) { return GetPropertyNameIndex(name); }

    // Value buffer for the parameters, filled by PrepareValues.
    std::vector<uint8_t> Prepare(GpuProgramParameters& parameters, GpuValueTracking* tracking,
                                 bool* missingTexture = nullptr)
    {
        // The 0xCD fill makes a byte that PrepareValues skips stand out from a written zero.
        std::vector<uint8_t> buffer(static_cast<size_t>(parameters.GetValueSize()), 0xCD);
        uint8_t* end = parameters.PrepareValues(properties, buffer.data(), buffer.data(), tracking, missingTexture);
        // The returned end has to match the size computed while parameters were added, or callers
        // that allocate by GetValueSize would get too little or too much. ASSERT is not possible
        // here, as it needs a function returning void.
        EXPECT_EQ(buffer.data() + buffer.size(), end);
        return buffer;
    }

    FakeProperties properties;
};

// Reads a value at a byte offset. Copying avoids alignment and aliasing trouble, but T must be
// trivially copyable.
template <class T>
T At(const std::vector<uint8_t>& buffer, size_t offset)
{
    T value;
    std::memcpy(&value, buffer.data() + offset, sizeof(T));
    return value;
}
}  // namespace

TEST_F(GpuProgramParametersTest, PerDrawMatricesFillBindingRecordsInsteadOfParameters)
{
    GpuProgramParameters parameters;
    // A name known as a per-draw matrix goes to a fixed record, here number 0, and not to the
    // value list. It therefore adds nothing to the value size.
    parameters.AddMatrixParameter(7, 4, "glstate_matrix_mvp", 4, 4, -1, nullptr);
    EXPECT_EQ(7, parameters.GetBuiltinMatrixParams()[0].location);
    EXPECT_EQ(4, parameters.GetBuiltinMatrixParams()[0].rows);
    // Zero means the matrix is outside any constant buffer.
    EXPECT_EQ(0, parameters.GetBuiltinMatrixParams()[0].constantBufferWord);
    EXPECT_TRUE(parameters.GetValueParams().empty());
    EXPECT_EQ(0, parameters.GetValueSize());

    // Inside a block the record keeps the block's name ID and size.
    const int block = parameters.AddConstantBuffer("PerDraw", 128);
    parameters.AddMatrixParameter(64, 4, "_Object2World", 4, 4, block, nullptr);
    const BuiltinMatrixParamIndex& objectToWorld = parameters.GetBuiltinMatrixParams()[2];
    EXPECT_EQ(64, objectToWorld.location);
    // The word packs the block's name ID into the low 16 bits and its size above them: 128 << 16
    // is 8388608, plus the ID. The ID has to stay below 65536, or it would run into the size.
    EXPECT_EQ(ID("PerDraw") | (128 << 16), objectToWorld.constantBufferWord);
    EXPECT_TRUE(parameters.GetConstantBuffers()[0].parameters.empty());
    // A record that no parameter filled keeps location -1, which marks it as absent.
    EXPECT_EQ(-1, parameters.GetBuiltinMatrixParams()[1].location);
}

TEST_F(GpuProgramParametersTest, ValueSizesFollowTheKindsAdded)
{
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to plain function pointers, which keeps the table
        // constant and simple.
        void (*add)(GpuProgramParameters&);
        int size;
    } const cases[] = {
        {"float", [](GpuProgramParameters& p) { p.AddValueParameter(0, 1, kShaderParamFloat, "_F", -1, nullptr); }, 16},
        {"vector", [](GpuProgramParameters& p) { p.AddValueParameter(0, 4, kShaderParamVector, "_V", -1, nullptr); }, 16},
        {"matrix", [](GpuProgramParameters& p) { p.AddMatrixParameter(0, 4, "_M", 4, 4, -1, nullptr); }, 68},
        {"texture", [](GpuProgramParameters& p) { p.AddTextureParameter("_T", 0, 0, 2, nullptr); }, 16},
        {"buffer at 3", [](GpuProgramParameters& p) { p.AddBufferParameter(3, "_B", nullptr, -1); }, 32},
    };
    for (const Case& c : cases)
    {
        GpuProgramParameters parameters;
        c.add(parameters);
        // A float takes a full 16 bytes like a vector. A matrix takes 68, a 4-byte count and 16
        // floats. A buffer at index 3 needs slots 0 to 3 at 8 bytes each, so 32.
        EXPECT_EQ(c.size, parameters.GetValueSize()) << c.what;
        // Adding leaves the set in the changed state; MakeReady or a lookup has to sort the lists
        // before they can be searched.
        EXPECT_EQ(GpuProgramParameters::kChanged, parameters.GetState()) << c.what;
    }
}

TEST_F(GpuProgramParametersTest, BufferParametersFillGapsUpToTheirIndex)
{
    GpuProgramParameters parameters;
    parameters.AddBufferParameter(3, "_Data", nullptr, 5);
    ASSERT_EQ(4u, parameters.GetBufferParams().size());
    for (int i = 0; i < 3; ++i)
    {
        // The slots below the index are created too, with -1 as name and value, so that a slot's
        // position in the list is its buffer index.
        EXPECT_EQ(-1, parameters.GetBufferParams()[i].nameID);
        EXPECT_EQ(-1, parameters.GetBufferParams()[i].value);
    }
    EXPECT_EQ(ID("_Data"), parameters.GetBufferParams()[3].nameID);
    EXPECT_EQ(5, parameters.GetBufferParams()[3].value);
    // Filling a gap later adds no size.
    parameters.AddBufferParameter(1, "_Other", nullptr, -1);
    EXPECT_EQ(32, parameters.GetValueSize());
    // A negative index adds nothing; the list still has four slots.
    parameters.AddBufferParameter(-2, "_Bad", nullptr, -1);
    EXPECT_EQ(4u, parameters.GetBufferParams().size());
}

TEST_F(GpuProgramParametersTest, FindParameterSearchesTheSortedIndex)
{
    GpuProgramParameters parameters;
    const int block = parameters.AddConstantBuffer("Block", 32);
    // Added out of order and with one name both inside and outside a block, so that sorting and
    // the choice between duplicates are exercised.
    parameters.AddValueParameter(5, 4, kShaderParamVector, "_Zeta", -1, nullptr);
    parameters.AddValueParameter(16, 4, kShaderParamVector, "_Shared", block, nullptr);
    parameters.AddValueParameter(2, 4, kShaderParamVector, "_Shared", -1, nullptr);
    parameters.AddValueParameter(9, 4, kShaderParamVector, "_Alpha", -1, nullptr);

    // 99 is no valid answer, so the check for -1 proves that the lookup wrote the result. -1
    // stands for a parameter outside any block.
    int constantBuffer = 99;
    const ValueParameter* zeta = parameters.FindParameter(ID("_Zeta"), &constantBuffer);
    ASSERT_NE(nullptr, zeta);
    EXPECT_EQ(5, zeta->location);
    EXPECT_EQ(-1, constantBuffer);
    // The first lookup sorted the lists and built the index itself; no explicit MakeReady was
    // needed.
    EXPECT_EQ(GpuProgramParameters::kReady, parameters.GetState());

    // Each list is sorted by name ID, and so is the index.
    const auto& list = parameters.GetValueParams();
    // Within one list the IDs rise strictly. The index below may hold equal neighbors, since
    // _Shared is in two lists.
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1].nameID, list[i].nameID);
    const auto& index = parameters.GetNameIndex();
    ASSERT_EQ(4u, index.size());
    for (size_t i = 1; i < index.size(); ++i)
        EXPECT_LE(index[i - 1].nameID, index[i].nameID);

    // An ID in both lists gives the first index entry's parameter.
    const ValueParameter* shared = parameters.FindParameter(ID("_Shared"), &constantBuffer);
    ASSERT_NE(nullptr, shared);
    const ParameterIndexEntry* first = nullptr;
    // The order of two entries with the same ID is left open, so the test takes the first one as
    // it finds it and derives the expected location: 2 outside the block, 16 inside.
    for (const ParameterIndexEntry& entry : index)
        if (entry.nameID == ID("_Shared") && first == nullptr)
            first = &entry;
    EXPECT_EQ(first->constantBuffer, constantBuffer);
    EXPECT_EQ(first->constantBuffer < 0 ? 2 : 16, shared->location);

    // The output pointer is optional, and an unknown name gives null.
    EXPECT_EQ(nullptr, parameters.FindParameter(ID("_Missing")));
}

TEST_F(GpuProgramParametersTest, PrepareValuesWritesTheFixedLayout)
{
    GpuProgramParameters parameters;
    parameters.AddValueParameter(0, 1, kShaderParamFloat, "_Gloss", -1, nullptr);
    parameters.AddMatrixParameter(1, 4, "_Warp", 4, 4, -1, nullptr);
    parameters.AddTextureParameter("_MainTex", 0, 0, 2, nullptr);
    // The sevens in y, z and w must not reach the buffer: a float parameter uses x alone.
    properties.values[ID("_Gloss")] = {kPropertySourceLocal, Vector4f(0.5f, 7, 7, 7)};
    Matrix4x4f warp;
    warp.SetIdentity();
    warp.m_Data[12] = 3.0f;
    properties.matrices[ID("_Warp")] = {kPropertySourceLocal, warp};

    // Has to come before Prepare, because the buffer follows the list order, and the offsets below
    // are worked out from the sorted list.
    parameters.MakeReady();
    const std::vector<uint8_t> buffer = Prepare(parameters, nullptr);
    ASSERT_EQ(16u + 68u + 16u, buffer.size());
    // The list is in name order after MakeReady; find where each one sits.
    const bool glossFirst = parameters.GetValueParams()[0].nameID == ID("_Gloss");
    // The two values lie back to back in list order: either the float at 0 and the matrix at 16,
    // or the matrix at 0 and the float at 68. Both orders end at 84.
    const size_t glossOffset = glossFirst ? 0 : 68;
    const size_t matrixOffset = glossFirst ? 16 : 0;
    EXPECT_EQ(0.5f, At<float>(buffer, glossOffset));
    // The rest of the 16 bytes is written as zeros; neither the 0xCD fill nor the sevens may show
    // through.
    for (int word = 1; word < 4; ++word)
        EXPECT_EQ(0u, At<uint32_t>(buffer, glossOffset + 4 * word)) << word;
    // A matrix starts with its number of floats, so element 12 lies at 4 + 12 * 4 = 52 bytes from
    // its start.
    EXPECT_EQ(16, At<int32_t>(buffer, matrixOffset));
    EXPECT_EQ(3.0f, At<float>(buffer, matrixOffset + 4 + 12 * 4));
    // Textures follow all values, at 16 + 68 = 84 whatever the order of the values.
    const GpuTextureBinding texture = At<GpuTextureBinding>(buffer, 84);
    EXPECT_EQ(FakeProperties::kDefaultTextureBase + 2, texture.textureID);
    // The field can hold more than the dimension, so it is masked before the comparison.
    EXPECT_EQ(2u, texture.dimensionBits & kGpuTextureDimensionMask);
}

TEST_F(GpuProgramParametersTest, TrackingRecordsNonLocalSourcesAndMissingTextures)
{
    GpuProgramParameters parameters;
    parameters.AddValueParameter(0, 4, kShaderParamVector, "_Local", -1, nullptr);
    parameters.AddValueParameter(1, 4, kShaderParamVector, "_Global", -1, nullptr);
    parameters.AddValueParameter(2, 4, kShaderParamVector, "_Unset", -1, nullptr);
    parameters.AddTextureParameter("_NoSuchTexture", 0, 0, 4, nullptr);
    properties.values[ID("_Local")] = {kPropertySourceLocal, Vector4f(1, 2, 3, 4)};
    properties.values[ID("_Global")] = {kPropertySourceGlobal, Vector4f(5, 6, 7, 8)};

    bool missing = false;
    std::vector<uint8_t> withoutTracking = Prepare(parameters, nullptr, &missing);
    EXPECT_FALSE(missing) << "only a tracked preparation reports missing textures";

    GpuValueTracking tracking;
    const std::vector<uint8_t> buffer = Prepare(parameters, &tracking, &missing);
    EXPECT_TRUE(missing);
    // The local vector is not tracked. The global and the unset one are, since their values come
    // from outside the local properties.
    ASSERT_EQ(2u, tracking.vectors.size());
    std::vector<int> trackedIDs;
    for (const GpuValueTrackingEntry& entry : tracking.vectors)
    {
        trackedIDs.push_back(entry.nameID);
        if (entry.nameID == ID("_Unset"))
        {
            // An unset name is tracked too, with a null source, as there is no stored value to
            // point at.
            EXPECT_EQ(nullptr, entry.source);
        }
        if (entry.nameID == ID("_Global"))
        {
            // The offset counts bytes from the buffer start and leads straight to the value that
            // was written.
            EXPECT_EQ(5.0f, At<float>(buffer, static_cast<size_t>(entry.offset)));
        }
    }
    EXPECT_NE(std::find(trackedIDs.begin(), trackedIDs.end(), ID("_Global")), trackedIDs.end());
    EXPECT_NE(std::find(trackedIDs.begin(), trackedIDs.end(), ID("_Unset")), trackedIDs.end());
    // The missing texture still gets an entry for its scale and offset.
    EXPECT_EQ(1u, tracking.textureScaleOffsets.size());
    EXPECT_TRUE(tracking.textures.empty()) << "a default texture has no environment to watch";
}

TEST_F(GpuProgramParametersTest, NameSetsKeepCustomNamesOnceWithTheirBytes)
{
    PropertyNameSet names;
    GpuProgramParameters parameters;
    parameters.AddValueParameter(0, 4, kShaderParamVector, "_Color", -1, &names);
    parameters.AddValueParameter(1, 4, kShaderParamVector, "_Color", -1, &names);
    parameters.AddMatrixParameter(2, 4, "_Warp", 4, 4, -1, &names);
    parameters.AddValueParameter(3, 4, kShaderParamVector, "_Time", -1, &names);  // a built-in
    parameters.AddTextureParameter("_MainTex", 0, 0, 2, &names);
    // _Color counts once although it was added twice, and the built-in _Time not at all. The bytes
    // follow the same rule: 16 for the vector, 68 for the matrix and 16 for the texture.
    EXPECT_EQ(3u, names.names.size());
    EXPECT_EQ(16 + 68 + 16, names.byteCount);
    EXPECT_TRUE(names.Contains(ID("_Warp")));
    EXPECT_FALSE(names.Contains(ID("_Time")));
    // The set is kept sorted and free of duplicates, which a strict comparison checks in one pass.
    for (size_t i = 1; i < names.names.size(); ++i)
        EXPECT_LT(names.names[i - 1], names.names[i]);
}

TEST_F(GpuProgramParametersTest, RecordedFixedFunctionValuesResolveLiteralsAndProperties)
{
    properties.values[ID("_Tint")] = {kPropertySourceGlobal, Vector4f(0.25f, 0.5f, 0.75f, 1.0f)};
    float buffer[8] = {};
    // Tracked offsets are in bytes from this address, not from the place a single value is written
    // to.
    const uint8_t* start = reinterpret_cast<const uint8_t*>(buffer);
    GpuValueTracking tracking;

    ColorOrProperty literal;
    for (int i = 0; i < 4; ++i)
        literal.components[i].value = static_cast<float>(i);
    ResolveColorValue(&tracking, literal, buffer, start, properties);
    EXPECT_EQ(3.0f, buffer[3]);
    // A literal is written as it is and leaves nothing to track.
    EXPECT_TRUE(tracking.floats.empty());

    ColorOrProperty tint;
    // Setting the vector name makes the whole color come from one property instead of four
    // separate components.
    tint.vectorNameID = ID("_Tint");
    ResolveColorValue(&tracking, tint, buffer + 4, start, properties);
    EXPECT_EQ(0.75f, buffer[6]);
    ASSERT_EQ(1u, tracking.vectors.size());
    // Writing at buffer + 4 is four floats of 4 bytes past the start, hence 16.
    EXPECT_EQ(16, tracking.vectors[0].offset);

    GpuTextureBinding binding;
    Vector4f scaleOffset(0, 0, 0, 0);
    EXPECT_FALSE(ResolveTextureStage(&tracking, ID("_Nothing"), 2, &binding, &scaleOffset, start, properties));
    // Even when no texture is found, the scale and offset are written, as scale 1 and offset 0.
    // Starting from zeros proves it.
    EXPECT_EQ(Vector4f(1, 1, 0, 0), scaleOffset);
}
