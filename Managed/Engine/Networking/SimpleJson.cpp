// SimpleJson over nlohmann-json's event parser, building script objects as
// the values arrive so that no second tree is made.
#include "Managed/Engine/Networking/SimpleJson.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Collections.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;

// Turns JSON text into boxed script values by answering the parser's events. Each finished scalar
// and each newly opened container passes through Value, which puts it in the innermost open
// container or, with none open, in result. Containers are linked to their parent when they open,
// so closing one only pops the stack. An event that returns false stops the parse, and
// TryDeserializeObject then hands out null instead of the partly built tree.
template <class T>
Ref<ostrac::Object> Boxed(T value)
{
    return ostrac::BoxValue(ostrac::ClassOf<T>(), &value);
}

// Judges the spelling, not the value: "12" is an integer, while "1.0" and "1e3" are not.
bool IsIntegerText(const std::string& text) { return text.find_first_of(".eE") == std::string::npos; }

// One open object or array; an object remembers its keys and the key whose
// value comes next.
struct OpenContainer
{
    // Exactly one of object and array is set; Value tests array to tell them apart.
    Ref<ostrac::Hashtable> object;
    Ref<ostrac::ArrayList> array;
    std::set<std::string> keys;
    Ref<ostrac::String> pendingKey;
};

class ScriptValueBuilder : public nlohmann::json_sax<nlohmann::json>
{
public:
    // For a container this is set at its opening, before it has any content, so it is complete
    // only after a successful parse.
    Ref<ostrac::Object> result;

    bool null() override { return Value(nullptr); }
    bool boolean(bool value) override { return Value(Boxed(value)); }
    bool number_integer(number_integer_t value) override { return Value(Boxed(static_cast<int64_t>(value))); }
    bool number_unsigned(number_unsigned_t value) override
    {
        // The parser reports non-negative integers here: 9223372036854775807 still becomes an
        // Int64, 9223372036854775808 a UInt64.
        if (value <= static_cast<uint64_t>(INT64_MAX))
            return Value(Boxed(static_cast<int64_t>(value)));
        return Value(Boxed(static_cast<uint64_t>(value)));
    }
    bool number_float(number_float_t value, const string_t& text) override
    {
        // An integer too large for 64 bits arrives here; it fails the parse
        // rather than becoming an approximate identifier.
        if (IsIntegerText(text) || !std::isfinite(value))
            return false;
        return Value(Boxed(static_cast<double>(value)));
    }
    // The size goes along because a JSON string may contain an escaped zero character.
    bool string(string_t& value) override { return Value(ostrac::String::Create(value.data(), value.size())); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override
    {
        Ref<ostrac::Hashtable> object = ostrac::Hashtable::Create();
        // Open comes before the push: it adds the container to its parent, and after the push the
        // top of the stack would be the container itself.
        if (!Open(object))
            return false;
        m_Open.push_back({object, nullptr, {}, nullptr});
        return true;
    }
    bool key(string_t& name) override
    {
        OpenContainer& open = m_Open.back();
        // insert reports false for a key already seen, so {"a":1,"a":2} fails as a whole.
        if (!open.keys.insert(name).second)
            return false;
        // Held until the next Value call moves it into the table; a nested object uses it up when
        // it opens.
        open.pendingKey = ostrac::String::Create(name.data(), name.size());
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override
    {
        Ref<ostrac::ArrayList> array = ostrac::ArrayList::Create();
        if (!Open(array))
            return false;
        m_Open.push_back({nullptr, array, {}, nullptr});
        return true;
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool Open(const Ref<ostrac::Object>& container)
    {
        // The count excludes the container being opened: 32 nested levels pass and the 33rd fails.
        if (static_cast<int>(m_Open.size()) >= SimpleJson::kMaxDepth)
            return false;
        return Value(container);
    }
    bool Close()
    {
        m_Open.pop_back();
        return true;
    }
    bool Value(Ref<ostrac::Object> value)
    {
        if (m_Open.empty())
        {
            result = std::move(value);
            return true;
        }
        OpenContainer& open = m_Open.back();
        if (open.array)
            open.array->Add(std::move(value));
        else
            open.object->Add(std::move(open.pendingKey), std::move(value));
        return true;
    }

    std::vector<OpenContainer> m_Open;
};
}  // namespace

bool SimpleJson::TryDeserializeObject(const char* utf8, size_t byteCount, Ref<ostrac::Object>& object)
{
    // Cleared first, so each failing return below leaves null.
    object = nullptr;
    if (utf8 == nullptr)
        return true;
    // A text of exactly 1048576 bytes is still accepted.
    if (byteCount > kMaxTextBytes)
        return false;
    ScriptValueBuilder builder;
    // An empty text fails here, unlike a null one, which has already returned true.
    const bool parsed = nlohmann::json::sax_parse(utf8, utf8 + byteCount, &builder, nlohmann::json::input_format_t::json,
                                                  /*strict=*/false);
    if (!parsed)
        return false;
    object = std::move(builder.result);
    return true;
}

bool SimpleJson::TryDeserializeObject(const ostrac::Ref<ostrac::String>& json, Ref<ostrac::Object>& object)
{
    if (json == nullptr)
        return TryDeserializeObject(nullptr, 0, object);
    // A UTF-16 unit becomes at most three UTF-8 bytes: refuse before converting.
    if (static_cast<size_t>(json->GetLength()) > kMaxTextBytes)
    {
        object = nullptr;
        return false;
    }
    // The unit count bounds the work of this conversion, and the overload checks the real size:
    // 400000 characters of three bytes pass the first test but make 1200000 bytes and are refused
    // there.
    const ostrac::Utf8String text = ostrac::StringToUtf8(json.Get());
    return TryDeserializeObject(text.c_str(), text.size(), object);
}
}  // namespace MoxelEngine
