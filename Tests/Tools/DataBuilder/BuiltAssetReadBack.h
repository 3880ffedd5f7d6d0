// An asset of a content file as the builder makes it, read through its
// stored form into a fresh object of its class, woken as a load would
// give it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Objects/Object.h"
#include "Tools/DataBuilder/BuildScriptManager.h"
#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/ObjectStoredForm.h"

template <class T>
class BuiltAssetReadBack
{
public:
    // `inspect` sees the file's built objects before they are destroyed;
    // without `wake` the asset is left as its read made it.
    BuiltAssetReadBack(std::map<std::string, ContentFile>& content, const std::string& fileName,
                       const std::string& name, const std::function<void(const BuiltFile&)>& inspect = {},
                       bool wake = true)
    {
        const ContentIndex index = IndexContent(content);
        const BuildScriptManager scripts(content, index);
        const ContentFile* source = nullptr;
        for (const auto& [key, file] : content)
            if (file.name == fileName)
                source = &file;
        EXPECT_NE(nullptr, source) << fileName;
        if (source == nullptr)
            return;
        BuiltFile file;
        file.name = fileName;
        asset = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        ScopedReferenceMapping mapping(file.references);
        filled = FillFromContent(*source, index, file);
        for (const BuiltObject& object : file.objects)
        {
            if (auto* built = DynamicObjectCast<T>(object.object); built != nullptr && built->GetName() == name)
            {
                ObjectStoredForm form;
                MakeObjectStoredForm(*built, form);
                EXPECT_TRUE(ReadObjectStoredForm(*asset, form.tree, form.bytes));
            }
        }
        if (inspect)
            inspect(file);
        DestroyBuiltObjects(file);
        if (wake)
            asset->AwakeFromLoad(0);
    }
    ~BuiltAssetReadBack()
    {
        if (asset != nullptr)
            DestroySingleObject(asset);
    }
    BuiltAssetReadBack(const BuiltAssetReadBack&) = delete;
    BuiltAssetReadBack& operator=(const BuiltAssetReadBack&) = delete;

    T* asset = nullptr;
    bool filled = false;
};
