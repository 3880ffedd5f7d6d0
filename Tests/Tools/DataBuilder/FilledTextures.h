// Test support for textures built from image sources: a source written as
// a PNG file under a folder, one content part filled as the builder fills
// it, with its sources under a folder, and one file of the content folder
// filled the same way.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tools/DataBuilder/BuildScriptManager.h"
#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

// The image as a PNG file under the folder; a PNG starts at the top row,
// which is the image's last, so the built texture holds the image as made.
inline void WriteSourcePNG(const ScratchFolder& folder, const std::string& name, const Image& source)
{
    DynamicArray<uint8_t> png(kMemTempAllocId);
    ASSERT_TRUE(ConvertImageToPNG(source, png));
    folder.Write(name, std::string(reinterpret_cast<const char*>(png.data()), png.size()));
}

class FilledTextures
{
public:
    FilledTextures(const std::string& text, const std::string& folder) : m_Mapping(m_File.references)
    {
        std::map<std::string, ContentFile> files;
        filled = AddContentPart("part.yaml", text, files) && files.size() == 1;
        if (!filled)
            return;
        files.begin()->second.folder = folder;
        filled = FillFromContent(files.begin()->second, IndexContent(files), m_File);
    }
    ~FilledTextures() { DestroyBuiltObjects(m_File); }
    FilledTextures(const FilledTextures&) = delete;
    FilledTextures& operator=(const FilledTextures&) = delete;

    // The object of that local ID as a T, else null.
    template <class T = Texture2D> T* Texture(int64_t id)
    {
        for (const BuiltObject& built : m_File.objects)
            if (built.pathID == id)
                return dynamic_cast<T*>(built.object);
        return nullptr;
    }

    // The bytes the file's objects put in its resource file.
    const std::vector<uint8_t>& Resource() const { return m_File.resource; }

    bool filled = false;

private:
    BuiltFile m_File;
    ScopedReferenceMapping m_Mapping;
};

// One file of the content folder, filled as the builder fills it.
class BuiltContentFile
{
public:
    explicit BuiltContentFile(const std::string& name) : m_Mapping(m_File.references)
    {
        std::map<std::string, ContentFile> content;
        m_File.name = name;
        if (!LoadContentFolder(MOXEL_CONTENT_FOLDER, content) || content.count(name) == 0)
            return;
        const ContentIndex index = IndexContent(content);
        // The content's script assets bind to their classes as in the builder.
        const BuildScriptManager scripts(content, index);
        filled = FillFromContent(content.at(name), index, m_File);
    }
    ~BuiltContentFile() { DestroyBuiltObjects(m_File); }
    BuiltContentFile(const BuiltContentFile&) = delete;
    BuiltContentFile& operator=(const BuiltContentFile&) = delete;

    std::vector<const Texture2D*> Textures() const
    {
        std::vector<const Texture2D*> textures;
        // Plain 2D textures: a cube map (a reflection's) derives from Texture2D.
        for (const BuiltObject& built : m_File.objects)
            if (const auto* texture = dynamic_cast<const Texture2D*>(built.object);
                texture != nullptr && texture->GetCachedClassID() == Texture2D::kClassID)
                textures.push_back(texture);
        return textures;
    }

    // The object of that name as a T, else null.
    template <class T> T* Named(const std::string& name) const
    {
        for (const BuiltObject& built : m_File.objects)
            if (auto* object = dynamic_cast<T*>(built.object); object != nullptr && name == object->GetName())
                return object;
        return nullptr;
    }

    bool filled = false;

private:
    BuiltFile m_File;
    ScopedReferenceMapping m_Mapping;
};
