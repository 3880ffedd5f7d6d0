// Text operations on file paths. "/" is the only separator; a backslash is an
// ordinary character except for ToForwardSlashes and StripPathRoot. Nothing
// here touches the file system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Joins with exactly one "/" between non-empty parts; when both sides bring a
// "/", only b's first character is dropped (so "x//" + "/y" is "x//y").
std::string PathJoin(std::string_view a, std::string_view b);

// path + "." + extension, or the path alone when the extension is empty.
std::string PathAddExtension(std::string_view path, std::string_view extension);

// Extensions belong to the last component only: the text after its last ".".
std::string PathGetExtension(std::string_view path);
std::string PathRemoveExtension(std::string_view path);

// Text before / after the last "/"; a trailing "/" gives the path without it
// as parent and an empty file name.
std::string PathGetParent(std::string_view path);
std::string PathGetFileName(std::string_view path);

// The non-empty segments between separators, in order.
std::vector<std::string> SplitTextAt(const char* bytes, size_t length, char separator);

// Drops drive letters, UNC and device roots: "C:\dir" and "//server/share/dir"
// become "/dir" and "/dir".
std::string StripPathRoot(std::string_view path);

// Strips the root, collapses repeated "/" and resolves "." and "..". With
// relative set the result has no leading "/" and no ".." component.
std::string NormalizePath(std::string_view path, bool relative);

// Removes one leading "/" unless the path is "/" alone or starts with "//".
std::string StripLeadingSlash(std::string_view path);

// Turns every backslash of a NUL-terminated text into "/", in place.
void ToForwardSlashes(char* text);

// Where a virtual file system's path starts inside text: past prefix (only at
// the beginning with atStart, else at its first occurrence), or at the text's
// start when it is absent, then past any "/" characters.
const char* SkipPathPrefix(const char* text, const char* prefix, size_t prefixLength, bool atStart);
