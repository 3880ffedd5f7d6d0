// Images: assembly names and class lookups by namespace and name.
#include "Platform/ScriptRuntime/Image.h"

#include <cstring>
#include <string_view>

#include "Platform/ScriptRuntime/ClassRegistry.h"

namespace ostrac
{
namespace
{
constexpr const char* kCoreLibraryFileName = "mscorlib.dll";
constexpr std::string_view kAssemblyExtension = ".dll";
} // namespace

// Both strings start as the file name and only m_Name is cut, so "mscorlib.dll" gives the name
// "mscorlib". A name without the exact lowercase extension stays whole.
Image::Image(const char* fileName) : m_FileName(fileName), m_Name(fileName)
{
    if (std::string_view(m_Name).ends_with(kAssemblyExtension))
        m_Name.resize(m_Name.size() - kAssemblyExtension.size());
}

bool Image::IsCoreLibrary() const { return m_FileName == kCoreLibraryFileName; }

Class* Image::FindClass(const char* nameSpace, const char* name) const
{
    ClassRegistry* registry = ClassRegistry::Get();
    // Without a registry the class counts as absent, so callers handle a single null case.
    return registry != nullptr ? registry->FindClass(this, nameSpace, name) : nullptr;
}

Image* GetCoreLibraryImage() { return OpenAssembly(kCoreLibraryFileName); }

Image* OpenAssembly(const char* path)
{
    ClassRegistry* registry = ClassRegistry::Get();
    if (registry == nullptr || path == nullptr)
        return nullptr;
    // Only '/' separates folders: "Managed/mscorlib.dll" looks up "mscorlib.dll", and a path
    // without a slash is looked up whole.
    const char* fileName = std::strrchr(path, '/');
    return registry->FindImage(fileName != nullptr ? fileName + 1 : path);
}

} // namespace ostrac
