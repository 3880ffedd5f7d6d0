#include "Platform/ScriptRuntime/Path.h"

#include "Platform/ScriptRuntime/Exception.h"

namespace ostrac
{
Ref<String> Path::Combine(const String* path1, const String* path2)
{
    if (path1 == nullptr)
        RaiseArgumentNull("path1");
    if (path2 == nullptr)
        RaiseArgumentNull("path2");
    return Combine(Utf8(path1), Utf8(path2));
}

Ref<String> Path::Combine(const std::string& path1, const std::string& path2)
{
    if (path1.empty() || (!path2.empty() && path2.front() == '/'))
        return String::Create(path2.c_str(), path2.size());
    if (path2.empty())
        return String::Create(path1.c_str(), path1.size());
    const std::string joined = path1.back() == '/' ? path1 + path2 : path1 + "/" + path2;
    return String::Create(joined.c_str(), joined.size());
}

std::string Path::FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string PathArgument(const String* path)
{
    if (path == nullptr)
        RaiseArgumentNull("path");
    std::string text = Utf8(path);
    if (text.empty())
        Raise<ArgumentException>("Empty path name is not legal.");
    return text;
}
}  // namespace ostrac
