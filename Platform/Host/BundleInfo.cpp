/*
 * Loads the app bundle's Info.plist into a DictionaryValue and answers lookups from it.
 * GetBundleInfo reads the file on first use, through ReadBundleFile and ParseBundleInfo, and keeps
 * the result in g_BundleInfo until ResetBundleInfo. ReadDictionary and ReadValue call each other
 * down the XML tree, passing the depth along, and the first error ends the whole parse. A failed
 * load is logged and kept as an empty dictionary, so it is not tried again before a reset.
 */
#include "Platform/Host/BundleInfo.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Platform/Host/BoundedFileRead.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Core/LogMessage.h"

const char* const kBundleInfoFileName = "Info.plist";

namespace
{
// Deep enough for any real file, shallow enough that hostile nesting cannot exhaust the stack.
constexpr int kMaximumNesting = 32;
// Real settings files are a few kilobytes.
constexpr size_t kMaximumBundleInfoBytes = size_t{1} << 20;

std::unique_ptr<DictionaryValue> g_BundleInfo;

bool ReadValue(const pugi::xml_node& node, int depth, DictionaryValue* value, std::string* error);

bool ReadDictionary(const pugi::xml_node& node, int depth, DictionaryValue* dictionary, std::string* error)
{
    *dictionary = DictionaryValue::Dictionary();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        if (std::strcmp(child.name(), "key") != 0)
        {
            *error = std::string("expected <key>, found <") + child.name() + ">";
            return false;
        }
        // A key's value is the next element after it; text between the two is skipped.
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element)
            valueNode = valueNode.next_sibling();
        if (!valueNode)
        {
            *error = std::string("the key '") + child.child_value() + "' has no value";
            return false;
        }
        DictionaryValue value;
        if (!ReadValue(valueNode, depth + 1, &value, error))
            return false;
        dictionary->Set(child.child_value(), std::move(value));
        // Moves on to the value, so that the loop's own step lands behind it and the next element
        // is expected to be a key again.
        child = valueNode;
    }
    return true;
}

bool ReadNumber(const pugi::xml_node& node, bool integer, DictionaryValue* value, std::string* error)
{
    const char* text = node.child_value();
    char* end = nullptr;
    // A successful conversion leaves errno alone, so an old ERANGE would otherwise be taken for
    // this number's.
    errno = 0;
    // Integers end up as doubles too, exact up to 2^53: 9007199254740993 becomes 9007199254740992.
    const double number = integer ? static_cast<double>(std::strtoll(text, &end, 10)) : std::strtod(text, &end);
    // Refuses empty text, trailing characters and overflow. As an integer, "12.5" stops at the
    // point and is refused.
    if (end == text || *end != '\0' || errno == ERANGE)
    {
        *error = std::string("not a number: '") + text + "'";
        return false;
    }
    *value = DictionaryValue::Number(number);
    return true;
}

bool ReadValue(const pugi::xml_node& node, int depth, DictionaryValue* value, std::string* error)
{
    // The top dictionary has depth 0 and its values depth 1, so a value at depth 32 is still read
    // and one at 33 is refused.
    if (depth > kMaximumNesting)
    {
        *error = "values nested too deeply";
        return false;
    }
    const char* name = node.name();
    // Other element types, the property list's date and data among them, end in the unknown-value
    // error and fail the whole file.
    if (std::strcmp(name, "string") == 0)
        *value = DictionaryValue::String(node.child_value());
    else if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0)
        return ReadNumber(node, name[0] == 'i', value, error);
    else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0)
        *value = DictionaryValue::Number(name[0] == 't' ? 1.0 : 0.0);
    else if (std::strcmp(name, "dict") == 0)
        return ReadDictionary(node, depth, value, error);
    else if (std::strcmp(name, "array") == 0)
    {
        *value = DictionaryValue::Array();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        {
            if (child.type() != pugi::node_element)
                continue;
            DictionaryValue element;
            if (!ReadValue(child, depth + 1, &element, error))
                return false;
            value->Append(std::move(element));
        }
    }
    else
    {
        *error = std::string("unknown value <") + name + ">";
        return false;
    }
    return true;
}

DictionaryValue ReadBundleFile()
{
    const std::string path = GetAppBundlePath() + "/" + kBundleInfoFileName;
    std::string text;
    if (!ReadFileUpTo(path, kMaximumBundleInfoBytes, text))
    {
        LogError(("No bundle settings: cannot read '" + path + "'").c_str());
        return DictionaryValue::Dictionary();
    }
    DictionaryValue info;
    std::string error;
    // A parse error leaves info an empty dictionary, which is then returned like a loaded one.
    if (!ParseBundleInfo(text.data(), text.size(), &info, &error))
        LogError(("The bundle settings '" + path + "' cannot be read: " + error).c_str());
    return info;
}
}  // namespace

bool ParseBundleInfo(const char* bytes, size_t size, DictionaryValue* info, std::string* error)
{
    *info = DictionaryValue::Dictionary();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
    {
        *error = parsed.description();
        return false;
    }
    // In pugixml a child of a missing node is again an empty node, so the one check below covers a
    // missing plist and a missing dict.
    const pugi::xml_node root = document.child("plist");
    const pugi::xml_node dictionary = root.child("dict");
    if (!dictionary)
    {
        *error = "no <plist> with a <dict>";
        return false;
    }
    // An error midway leaves the entries read before it, so info is emptied: callers get the whole
    // dictionary or none of it.
    if (!ReadDictionary(dictionary, 0, info, error))
    {
        *info = DictionaryValue::Dictionary();
        return false;
    }
    return true;
}

const DictionaryValue& GetBundleInfo()
{
    if (!g_BundleInfo)
        g_BundleInfo = std::make_unique<DictionaryValue>(ReadBundleFile());
    return *g_BundleInfo;
}

// Ends the life of the dictionary behind references from GetBundleInfo; the next lookup reads the
// file again.
void ResetBundleInfo() { g_BundleInfo.reset(); }

const char* GetBundleInfoString(const char* key)
{
    // A missing key and a value of another kind both give null; numbers and booleans are not
    // turned into text.
    const DictionaryValue* value = GetBundleInfo().Find(key);
    return value != nullptr && value->GetKind() == DictionaryValue::Kind::kString ? value->GetString().c_str()
                                                                                  : nullptr;
}

std::string GetConfiguredAddress(const char* key, const char* environmentVariable)
{
    const char* overridden = std::getenv(environmentVariable);
    // A variable set to empty text counts as not set, and the bundle's value is used. With
    // neither, the result is empty.
    if (overridden != nullptr && *overridden != '\0')
        return overridden;
    const char* configured = GetBundleInfoString(key);
    return configured != nullptr ? configured : "";
}

const char* GetLaunchStoryboardName() { return GetBundleInfoString("UILaunchStoryboardName"); }
