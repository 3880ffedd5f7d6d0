// The script mapper: shaders found by name with their hide flags deciding
// between equal names, former names found under their current ones, a
// shader named twice keeping its first name, and the stored form with and
// without the map.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Fills a script mapper with shaders under chosen names and checks what FindShader returns, then
// writes the mapper to bytes and reads it into a second one. Shaders and mappers come from Make,
// which lists them by instance ID for TearDown. The tests cover lookups that have to choose or to
// fail: equal names, former names, names never added and shaders already destroyed. The flag value
// here marks a shader as hidden for the choice between equal names.
constexpr uint32_t kHiddenNeverSaved = 61;

class ScriptMapperTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (int32_t instanceID : m_Made)
            if (Object* object = Object::IDToPointer(instanceID))
                DestroySingleObject(object);
    }
    template <class T> T* Make()
    {
        T* object = ProduceObject<T>();
        m_Made.push_back(object->GetInstanceID());
        return object;
    }
    Shader* MakeShader(uint32_t hideFlags = 0)
    {
        Shader* shader = Make<Shader>();
        shader->SetHideFlags(hideFlags);
        return shader;
    }

    std::vector<int32_t> m_Made;
};

TEST_F(ScriptMapperTest, EqualNamesAreDecidedByHideFlags)
{
    struct Case
    {
        uint32_t lowerFlags;
        uint32_t higherFlags;
        bool higherFound;
    };
    // A shader without the flags wins over one with them. With equal flags the instance ID
    // decides: the higher one if neither is hidden, the lower one if both are.
    const Case cases[] = {
        {0, 0, true},
        {kHiddenNeverSaved, 0, true},
        {0, kHiddenNeverSaved, false},
        {kHiddenNeverSaved, kHiddenNeverSaved, false},
    };
    for (const Case& c : cases)
    {
        ScriptMapper* mapper = Make<ScriptMapper>();
        Shader* lower = MakeShader();
        Shader* higher = MakeShader();
        // Creation order does not promise rising IDs, so the two are put in order before flags are
        // given out.
        if (higher->GetInstanceID() < lower->GetInstanceID())
            std::swap(lower, higher);
        lower->SetHideFlags(c.lowerFlags);
        higher->SetHideFlags(c.higherFlags);
        // The higher ID is added first in each case, yet the winner varies, so the order of adding
        // alone does not decide.
        mapper->AddShader(*higher, "Same");
        mapper->AddShader(*lower, "Same");
        EXPECT_EQ(c.higherFound ? higher : lower, mapper->FindShader("Same")) << c.lowerFlags << " " << c.higherFlags;
    }
}

TEST_F(ScriptMapperTest, FormerNamesAndUnloadedShaders)
{
    ScriptMapper* mapper = Make<ScriptMapper>();
    Shader* specular = MakeShader();
    Shader* gone = MakeShader();
    mapper->AddShader(*specular, "Legacy Shaders/Specular");
    mapper->AddShader(*gone, "Gone");
    // A shader named twice keeps its first name.
    mapper->AddShader(*specular, "Other");

    // The leading space belongs to the former name; without it the lookup fails.
    EXPECT_EQ(specular, mapper->FindShader(" Glossy"));
    EXPECT_EQ(nullptr, mapper->FindShader("Glossy"));
    EXPECT_EQ(nullptr, mapper->FindShader("Other"));
    EXPECT_EQ(nullptr, mapper->FindShader("Legacy Shaders/Diffuse"));
    EXPECT_EQ(gone, mapper->FindShader("Gone"));
    // The mapper still has the entry, but its shader no longer exists. TearDown then finds no
    // object for this ID and skips it.
    DestroySingleObject(gone);
    EXPECT_EQ(nullptr, mapper->FindShader("Gone"));
}

TEST_F(ScriptMapperTest, StoredFormHoldsTheMapUnlessAnUnusedAssetScanWritesIt)
{
    ScriptMapper* mapper = Make<ScriptMapper>();
    Shader* shader = MakeShader();
    mapper->AddShader(*shader, "Pellmora/Room");

    // One byte is left, the preload flag, which is 0. Once preloading is on, the same scan writes
    // more than that.
    const DynamicArray<uint8_t> scanned = WriteToBytes(*mapper, kTransferUnusedAssetScan);
    ASSERT_EQ(1u, scanned.size());
    EXPECT_EQ(0, scanned[0]);
    mapper->SetPreloadShaders(true);
    EXPECT_LT(1u, WriteToBytes(*mapper, kTransferUnusedAssetScan).size());
    mapper->SetPreloadShaders(false);

    // The name has 13 characters and pads to 16, so the total is 4 + 12 + 4 + 16 + 1 = 37 bytes.
    // Preloading was switched off again above, so the last byte is 0.
    const DynamicArray<uint8_t> full = WriteToBytes(*mapper);
    // The count, the reference, the name aligned to 4, the flag byte.
    EXPECT_EQ(4u + 12u + 4u + 16u + 1u, full.size());
    ScriptMapper* read = Make<ScriptMapper>();
    const ReadResult result = ReadFromBytes<StreamedBinaryRead<false>>(*read, full);
    EXPECT_FALSE(result.outOfBounds);
    EXPECT_EQ(full.size(), result.consumed);
    EXPECT_EQ(shader, read->FindShader("Pellmora/Room"));
    EXPECT_FALSE(read->GetPreloadShaders());
}
}  // namespace
