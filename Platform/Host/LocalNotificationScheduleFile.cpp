// Tagged JSON for dictionary values: {"string": text}, {"number": x, "type":
// code}, {"integer": n, "type": code}, {"data": [bytes]}, {"date": seconds},
// {"array": [values]}, {"dictionary": [[key, value], ...]} and null.
#include "Platform/Host/LocalNotificationScheduleFile.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace
{
using Json = nlohmann::json;

// DecodeLocalNotificationSchedule accepts exactly this number, so raising it makes every file
// already on disk unreadable unless the decoder learns the older layout as well.
constexpr int kScheduleVersion = 1;
constexpr char kVersionKey[] = "version";
constexpr char kNotificationsKey[] = "notifications";

// Returns false so that a check can store its reason and leave in one statement. The last text
// stored wins: when ReadNumberType fails inside FromJson, its reason is replaced by the malformed
// integer or number text.
bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

// ToJson writes whatever code a number carries, without asking here. A type code added to
// DictionaryValue must be listed here too, or a schedule holding such a number is refused when it
// is next read.
bool IsKnownNumberType(char code)
{
    switch (code)
    {
    case DictionaryValue::kNumberTypeBoolean:
    case DictionaryValue::kNumberTypeInt16:
    case DictionaryValue::kNumberTypeInt32:
    case DictionaryValue::kNumberTypeInt64:
    case DictionaryValue::kNumberTypeFloat:
    case DictionaryValue::kNumberTypeDouble:
        return true;
    default:
        return false;
    }
}

// Written only within the depth bound, which the scheduler's callers checked.
Json ToJson(const DictionaryValue& value)
{
    switch (value.GetKind())
    {
    case DictionaryValue::Kind::kNull:
        return nullptr;
    case DictionaryValue::Kind::kString:
        return Json{{"string", value.GetString()}};
    case DictionaryValue::Kind::kNumber:
        // Integers have a tag of their own so that they never pass through a double, which is
        // exact only up to 2^53: 9007199254740993 would come back as 9007199254740992.
        if (value.IsIntegerNumber())
            return Json{{"integer", value.GetInteger()}, {"type", std::string(1, value.GetNumberType())}};
        return Json{{"number", value.GetNumber()}, {"type", std::string(1, value.GetNumberType())}};
    case DictionaryValue::Kind::kData:
        return Json{{"data", value.GetData()}};
    case DictionaryValue::Kind::kDate:
        return Json{{"date", value.GetNumber()}};
    case DictionaryValue::Kind::kArray:
    {
        Json items = Json::array();
        for (size_t i = 0; i < value.GetCount(); ++i)
            items.push_back(ToJson(value.GetItem(i)));
        return Json{{"array", std::move(items)}};
    }
    case DictionaryValue::Kind::kDictionary:
    {
        // A list of pairs rather than a JSON object, because nlohmann::json sorts the keys of its
        // objects: entries set in the order b, a would come back as a, b.
        Json pairs = Json::array();
        for (size_t i = 0; i < value.GetCount(); ++i)
            pairs.push_back(Json::array({value.GetKey(i), ToJson(value.GetItem(i))}));
        return Json{{"dictionary", std::move(pairs)}};
    }
    }
    return nullptr;
}

bool ReadNumberType(const Json& object, char& code, std::string* error)
{
    const auto type = object.find("type");
    // The order of the tests matters: get_ref throws on anything but a string, and the length must
    // be known to be one before the first character is taken.
    if (type == object.end() || !type->is_string() || type->get_ref<const std::string&>().size() != 1)
        return Fail(error, "a number without a one-character type");
    code = type->get_ref<const std::string&>()[0];
    if (!IsKnownNumberType(code))
        return Fail(error, "a number of an unknown type");
    return true;
}

// Declared ahead because ReadArray and ReadDictionary call it for their elements while it calls
// them for their lists.
bool FromJson(const Json& json, int depth, DictionaryValue& value, std::string* error);

// The depth is that of the array itself, and its elements are read one level deeper. On failure
// value may hold the elements read so far, so a caller must drop it, as the callers here do.
bool ReadArray(const Json& items, int depth, DictionaryValue& value, std::string* error)
{
    if (!items.is_array())
        return Fail(error, "an array value that is not a list");
    value = DictionaryValue::Array();
    for (const Json& item : items)
    {
        DictionaryValue element;
        if (!FromJson(item, depth + 1, element, error))
            return false;
        value.Append(std::move(element));
    }
    return true;
}

bool ReadDictionary(const Json& pairs, int depth, DictionaryValue& value, std::string* error)
{
    if (!pairs.is_array())
        return Fail(error, "a dictionary value that is not a list of pairs");
    value = DictionaryValue::Dictionary();
    for (const Json& pair : pairs)
    {
        // The size is tested before pair[0] is touched, since indexing a constant JSON array past
        // its end is undefined. The key must be a string because get would throw on another type.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string())
            return Fail(error, "a dictionary entry that is not a key and a value");
        DictionaryValue element;
        if (!FromJson(pair[1], depth + 1, element, error))
            return false;
        value.Set(pair[0].get<std::string>(), std::move(element));
    }
    return true;
}

bool ReadData(const Json& bytes, DictionaryValue& value, std::string* error)
{
    if (!bytes.is_array())
        return Fail(error, "data that is not a list of bytes");
    std::vector<uint8_t> data;
    data.reserve(bytes.size());
    for (const Json& byte : bytes)
    {
        // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.0 fail the
        // first test and 256 fails the second. What passes fits the cast to one byte.
        if (!byte.is_number_unsigned() || byte.get<uint64_t>() > 255)
            return Fail(error, "data holding something other than a byte");
        data.push_back(static_cast<uint8_t>(byte.get<uint64_t>()));
    }
    value = DictionaryValue::Data(std::move(data));
    return true;
}

// Reads one tagged value, calling itself through ReadArray and ReadDictionary. The value counts
// only when the result is true. Type tests come before each get, because get throws on a
// mismatched type and nothing here catches it.
bool FromJson(const Json& json, int depth, DictionaryValue& value, std::string* error)
{
    // A notification starts at depth 0 and each array or dictionary adds one, so with the bound at
    // 32 a value inside 32 containers is still read and one inside 33 is refused. This limits the
    // recursion whatever the file holds.
    if (depth > kMaxDictionaryValueDepth)
        return Fail(error, "values nested too deep");
    if (json.is_null())
    {
        value = DictionaryValue();
        return true;
    }
    if (!json.is_object() || json.empty())
        return Fail(error, "a value that is not a tagged object");
    if (const auto text = json.find("string"); text != json.end())
    {
        if (!text->is_string() || json.size() != 1)
            return Fail(error, "a malformed string value");
        value = DictionaryValue::String(text->get<std::string>());
        return true;
    }
    if (const auto integer = json.find("integer"); integer != json.end())
    {
        char code = 0;
        // Two members leave room for the tag and its type alone, since ReadNumberType insists on
        // the type being there. It runs last, once the shape is known to be right.
        if (!integer->is_number_integer() || json.size() != 2 || !ReadNumberType(json, code, error))
            return Fail(error, "a malformed integer value");
        value = DictionaryValue::Integer(code, integer->get<int64_t>());
        return true;
    }
    if (const auto number = json.find("number"); number != json.end())
    {
        char code = 0;
        // is_number also takes whole literals, so a number written as 3 is read as 3.0.
        if (!number->is_number() || json.size() != 2 || !ReadNumberType(json, code, error))
            return Fail(error, "a malformed number value");
        value = DictionaryValue::Number(code, number->get<double>());
        return true;
    }
    // The tags that come with a type have returned by now, so what is left must have a single
    // member. That makes the first member below the tag itself, whichever it is.
    if (json.size() != 1)
        return Fail(error, "a value with more than one tag");
    const auto only = json.begin();
    const std::string& tag = only.key();
    const Json& content = only.value();
    if (tag == "data")
        return ReadData(content, value, error);
    if (tag == "date")
    {
        if (!content.is_number() || !std::isfinite(content.get<double>()))
            return Fail(error, "a date that is not a finite number");
        value = DictionaryValue::Date(content.get<double>());
        return true;
    }
    if (tag == "array")
        return ReadArray(content, depth, value, error);
    if (tag == "dictionary")
        return ReadDictionary(content, depth, value, error);
    return Fail(error, "a value of an unknown tag");
}
}  // namespace

// The list keeps the order it is given and the decoder returns it in file order. The scheduler
// relies on this, because it searches its list by fire date without sorting it after a read.
std::string EncodeLocalNotificationSchedule(const std::vector<DictionaryValue>& notifications)
{
    Json list = Json::array();
    for (const DictionaryValue& notification : notifications)
        list.push_back(ToJson(notification));
    Json document{{kVersionKey, kScheduleVersion}, {kNotificationsKey, std::move(list)}};
    return document.dump(1) + "\n";
}

bool DecodeLocalNotificationSchedule(const std::string& text, std::vector<DictionaryValue>& notifications,
                                     std::string* error)
{
    notifications.clear();
    // The last argument turns exceptions off, so broken text gives a discarded value to test for
    // instead of a throw.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return Fail(error, "not a JSON object");
    const auto version = document.find(kVersionKey);
    // Compared at 64 bits, so that a version of 4294967297 is not cut down to 1 and accepted.
    if (version == document.end() || !version->is_number_integer() || version->get<int64_t>() != kScheduleVersion)
        return Fail(error, "an unknown version");
    const auto list = document.find(kNotificationsKey);
    if (list == document.end() || !list->is_array())
        return Fail(error, "no list of notifications");
    // Filled apart from the caller's vector and moved over only at the end, so a fault in the
    // tenth notification does not leave the first nine behind.
    std::vector<DictionaryValue> read;
    for (const Json& item : *list)
    {
        DictionaryValue notification;
        if (!FromJson(item, 0, notification, error))
            return false;
        // FromJson also accepts a null, a string or an array at the top level, so the kind has to
        // be checked here.
        if (notification.GetKind() != DictionaryValue::Kind::kDictionary)
            return Fail(error, "a notification that is not a dictionary");
        read.push_back(std::move(notification));
    }
    notifications = std::move(read);
    return true;
}
