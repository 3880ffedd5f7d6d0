// The content's scenes keep their stored bytes whatever the transforms'
// hierarchy storage goes through: every object of every file, written right
// after the file is filled, is written again byte for byte after the
// hierarchies were ordered into their arrays, brought up to date, notified,
// moved under another root and back, and ordered again.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Tools/DataBuilder/BuildScriptManager.h"
#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/ObjectStoredForm.h"

namespace
{
std::vector<std::vector<uint8_t>> StoredBytesOf(const BuiltFile& file)
{
    std::vector<std::vector<uint8_t>> stored;
    for (const BuiltObject& built : file.objects)
    {
        DynamicArray<uint8_t> bytes(kMemTempAllocId);
        WriteObjectStoredBytes(*built.object, bytes);
        stored.emplace_back(bytes.begin(), bytes.end());
    }
    return stored;
}

std::vector<Transform*> RootsOf(const BuiltFile& file)
{
    std::vector<Transform*> roots;
    for (const BuiltObject& built : file.objects)
    {
        Transform* transform = dynamic_cast<Transform*>(built.object);
        if (transform != nullptr && transform->GetParent() == nullptr)
            roots.push_back(transform);
    }
    return roots;
}

// Each root's tree is pulled into the arrays of a root made for the purpose
// and back again; the child lists end as they began, since every root is
// appended to the holder's list and then taken off it.
void PassHierarchiesThroughTheirArrays(const std::vector<Transform*>& roots)
{
    for (Transform* root : roots)
    {
        root->OrderHierarchy();
        root->UpdateSubtreeWorldMatrices();
        root->SendTransformChanged(kPositionChanged);
        root->FlushPendingChanges();
    }
    Transform* holder = ProduceObject<Transform>();
    holder->Reset();
    for (Transform* root : roots)
        SetParentInternal(*root, holder);
    holder->UpdateSubtreeWorldMatrices();
    for (Transform* root : roots)
        SetParentInternal(*root, nullptr);
    for (Transform* root : roots)
        root->UpdateSubtreeWorldMatrices();
    DestroySingleObject(holder);
}
}  // namespace

TEST(TransformStoredBytes, ContentScenesWriteTheSameBytesAfterTheirHierarchiesWereStoredFlat)
{
    std::map<std::string, ContentFile> content;
    ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
    const ContentIndex index = IndexContent(content);
    const BuildScriptManager scripts(content, index);
    bool sawChild = false;
    for (const auto& [name, text] : content)
    {
        BuiltFile file;
        file.name = name;
        ScopedReferenceMapping mapping(file.references);
        ASSERT_TRUE(FillFromContent(text, index, file)) << name;
        const std::vector<std::vector<uint8_t>> before = StoredBytesOf(file);
        const std::vector<Transform*> roots = RootsOf(file);
        for (Transform* root : roots)
            sawChild = sawChild || root->GetChildrenCount() > 0;
        PassHierarchiesThroughTheirArrays(roots);
        const std::vector<std::vector<uint8_t>> after = StoredBytesOf(file);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(before[i], after[i]) << name << ": object " << file.objects[i].pathID;
        DestroyBuiltObjects(file);
    }
    // The fixture must hold a hierarchy, or the arrays would never be shared.
    EXPECT_TRUE(sawChild);
}
