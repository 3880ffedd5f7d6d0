/*
 * Turns the service's JSON text into a NewsItem in stages: parse, check that it is an object,
 * require the two texts, then filter the addresses. A failure in an early stage ends the read with
 * false, while a bad address only costs that one field. Values come untyped from the parser, and
 * TextOf checks their class before casting.
 */
#include "Managed/Game/Screens/NewsAnswer.h"

#include <cctype>
#include <string>

#include "Managed/Engine/Networking/SimpleJson.h"
#include "Platform/ScriptRuntime/Collections.h"

namespace bookstore
{
namespace
{
// prefix must be lower case, as only text is lowered. The cast is needed because std::tolower is
// undefined for negative char values.
bool HasPrefixIgnoringCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i] != '\0'; ++i)
    {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

void Warn(const std::string& message) { Debug::LogWarning(("News: " + message).c_str()); }

// The entry of that key, and whether there is one.
bool Find(const ostrac::Hashtable& answer, const char* key, Ref<ostrac::Object>& value)
{
    // Keys match exactly, case included; an entry whose value is null still counts as found.
    for (const auto& [entryKey, entryValue] : answer.GetEntries())
    {
        if (static_cast<String*>(entryKey.Get())->Equals(key))
        {
            value = entryValue;
            return true;
        }
    }
    return false;
}

Ref<String> TextOf(const Ref<ostrac::Object>& value)
{
    if (!value || value->GetClass() != ostrac::ClassOf<String>())
        return nullptr;
    return Ref<String>(static_cast<String*>(value.Get()));
}

// The address when it is a web address, else null with a warning naming the key.
Ref<String> WebAddressOf(const Ref<ostrac::Object>& value, const char* key)
{
    const Ref<String> address = TextOf(value);
    if (address && IsWebAddress(address))
        return address;
    Warn(std::string("the answer's \"") + key + "\" is no http or https address; it is not used.");
    return nullptr;
}
}  // namespace

bool IsWebAddress(const Ref<String>& address)
{
    if (!address)
        return false;
    const std::string text = ostrac::Utf8(address.Get());
    for (const char* scheme : {"http://", "https://"})
    {
        if (HasPrefixIgnoringCase(text, scheme))
            return text.size() > std::char_traits<char>::length(scheme);
    }
    return false;
}

bool ReadNewsAnswer(const Ref<String>& answer, NewsItem& item)
{
    // Reset first, so a failed read leaves no values from an earlier answer.
    item = NewsItem{};
    Ref<ostrac::Object> parsed;
    if (!MoxelEngine::SimpleJson::TryDeserializeObject(answer, parsed) || !parsed ||
        parsed->GetClass() != ostrac::ClassOf<ostrac::Hashtable>())
    {
        Warn("the answer is not a JSON object; the panel stays hidden.");
        return false;
    }
    const ostrac::Hashtable& object = *static_cast<ostrac::Hashtable*>(parsed.Get());
    Ref<ostrac::Object> url;
    Ref<ostrac::Object> message;
    if (!Find(object, "url", url) || !Find(object, "message", message) || !TextOf(url) || !TextOf(message))
    {
        Warn("the answer lacks \"url\" or \"message\" as text; the panel stays hidden.");
        return false;
    }
    item.message = TextOf(message);
    item.targetURL = WebAddressOf(url, "url");
    if (Ref<ostrac::Object> image; Find(object, "image", image))
        item.imageURL = WebAddressOf(image, "image");
    Ref<ostrac::Object> code;
    // Just the key's presence counts, not its value.
    item.hasCode = Find(object, "code", code);
    return true;
}
}  // namespace bookstore
