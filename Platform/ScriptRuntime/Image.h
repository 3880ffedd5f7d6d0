// Image: one assembly of script classes ("MoxelEngine.dll", "mscorlib.dll",
// "Assembly-CSharp.dll"). Classes join the image of the file name they are
// registered with; opening an assembly finds its image.
#pragma once

#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace ostrac
{
class Class;

class Image
{
public:
    explicit Image(const char* fileName);

    // The assembly name: the file name without its ".dll".
    const char* GetName() const { return m_Name.c_str(); }
    const char* GetFileName() const { return m_FileName.c_str(); }
    bool IsCoreLibrary() const;
    // The class of that namespace and name in this image; null when absent.
    Class* FindClass(const char* nameSpace, const char* name) const;

private:
    MetadataString m_FileName;
    MetadataString m_Name;
};

// "mscorlib.dll", the class library the runtime brings.
Image* GetCoreLibraryImage();
// The image of an assembly by file name (a leading folder path is ignored);
// null when no class was registered with that file name.
Image* OpenAssembly(const char* path);

} // namespace ostrac
