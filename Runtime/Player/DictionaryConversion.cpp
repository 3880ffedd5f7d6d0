// Both directions of the user-info conversion. Script collections are read
// through the methods their classes register (plain names first, then the
// explicit interface names), as any IDictionary or IList may be passed.
#include "Runtime/Player/DictionaryConversion.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Platform/Host/LocalNotificationScheduleFile.h"
#include "Platform/Host/LocalNotificationScheduler.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Mono/ScriptingExceptions.h"

namespace
{

// The largest tick count a DateTime holds: the end of year 9999.
constexpr int64_t kMaxDateTimeTicks = 3155378975999999999;

[[noreturn]] void RaiseInvalidKeyValueType() { RaiseEngineException("%s", kInvalidKeyValueTypeMessage); }

template <class T>
ostrac::Ref<ostrac::Object> Box(T value)
{
    return ostrac::BoxValue(ostrac::ClassOf<T>(), &value);
}

template <class T>
bool IsBoxed(ostrac::Object* object)
{
    return object->GetClass() == ostrac::ClassOf<T>();
}

template <class T>
T Unboxed(ostrac::Object* object)
{
    return *static_cast<const T*>(ostrac::UnboxValue(object));
}

ostrac::Ref<ostrac::Object> NumberToManaged(const DictionaryValue& number)
{
    switch (number.GetNumberType())
    {
        case DictionaryValue::kNumberTypeBoolean:
            return Box<bool>(number.GetNumber() != 0.0);
        case DictionaryValue::kNumberTypeDouble:
            return Box<double>(number.GetNumber());
        case DictionaryValue::kNumberTypeFloat:
            return Box<float>(static_cast<float>(number.GetNumber()));
        case DictionaryValue::kNumberTypeInt32:
            return Box<int32_t>(static_cast<int32_t>(number.GetInteger()));
        case DictionaryValue::kNumberTypeInt64:
            return Box<int64_t>(number.GetInteger());
        default:
            return nullptr;
    }
}

ostrac::Ref<ostrac::Object> ToManaged(const DictionaryValue& value, int depth)
{
    if (depth > kMaxDictionaryValueDepth)
        RaiseInvalidKeyValueType();
    switch (value.GetKind())
    {
        case DictionaryValue::Kind::kDictionary: {
            ostrac::Ref<ostrac::Hashtable> table = ostrac::Hashtable::Create();
            for (size_t i = 0; i < value.GetCount(); ++i)
            {
                ostrac::Ref<ostrac::Object> key =
                    ostrac::String::Create(value.GetKey(i).data(), value.GetKey(i).size());
                ostrac::Ref<ostrac::Object> item = ToManaged(value.GetItem(i), depth + 1);
                if (key && item)
                    table->Add(std::move(key), std::move(item));
            }
            return table;
        }
        case DictionaryValue::Kind::kArray: {
            ostrac::Ref<ostrac::ArrayList> list = ostrac::ArrayList::Create();
            for (size_t i = 0; i < value.GetCount(); ++i)
                if (ostrac::Ref<ostrac::Object> item = ToManaged(value.GetItem(i), depth + 1))
                    list->Add(std::move(item));
            return list;
        }
        case DictionaryValue::Kind::kString:
            return ostrac::String::Create(value.GetString().data(), value.GetString().size());
        case DictionaryValue::Kind::kData: {
            ostrac::Ref<ostrac::ArrayList> list = ostrac::ArrayList::Create();
            for (uint8_t byte : value.GetData())
                list->Add(Box<uint8_t>(byte));
            return list;
        }
        case DictionaryValue::Kind::kDate:
            return Box(ostrac::DateTime{UnixSecondsToTicks(value.GetNumber()), ostrac::DateTimeKind::Utc});
        case DictionaryValue::Kind::kNumber:
            return NumberToManaged(value);
        case DictionaryValue::Kind::kNull:
            break;
    }
    RaiseInvalidKeyValueType();
}

// --- Script collections, read through their methods -----------------------------

ostrac::Method* FindInstanceMethod(ostrac::Object* object, const char* plainName, const char* explicitName,
                                   int32_t parameters)
{
    const ostrac::Class* klass = object->GetClass();
    ostrac::Method* method = klass->FindMethod(plainName, parameters, ostrac::kMethodSearchInstanceOnly);
    if (method == nullptr && explicitName != nullptr)
        method = klass->FindMethod(explicitName, parameters, ostrac::kMethodSearchInstanceOnly);
    if (method == nullptr)
        RaiseInvalidKeyValueType();
    return method;
}

// Calls the method; what it throws goes on to the script.
ostrac::Ref<ostrac::Object> Call(ostrac::Method* method, ostrac::Object* target, void* const* arguments = nullptr,
                                 int32_t count = 0)
{
    ostrac::Ref<ostrac::Exception> exception;
    ostrac::Ref<ostrac::Object> result = ostrac::Invoke(method, target, arguments, count, &exception);
    if (exception)
        ostrac::Throw(std::move(exception));
    return result;
}

bool CallMoveNext(ostrac::Object* enumerator)
{
    ostrac::Ref<ostrac::Object> moved = Call(FindInstanceMethod(enumerator, "MoveNext", nullptr, 0), enumerator);
    return moved && IsBoxed<bool>(moved.Get()) && Unboxed<bool>(moved.Get());
}

ostrac::Ref<ostrac::Object> EnumeratorOf(ostrac::Object* collection, const char* explicitName)
{
    ostrac::Ref<ostrac::Object> enumerator =
        Call(FindInstanceMethod(collection, "GetEnumerator", explicitName, 0), collection);
    if (!enumerator)
        RaiseInvalidKeyValueType();
    return enumerator;
}

// The objects being converted on the way down, to refuse a collection that
// contains itself.
using ConversionPath = std::vector<const ostrac::Object*>;

DictionaryValue ToSystem(ostrac::Object* object, ConversionPath& path);

DictionaryValue DictionaryToSystem(ostrac::Object* dictionary, ConversionPath& path)
{
    DictionaryValue result = DictionaryValue::Dictionary();
    ostrac::Ref<ostrac::Object> enumerator = EnumeratorOf(dictionary, nullptr);
    ostrac::Method* getKey =
        FindInstanceMethod(enumerator.Get(), "get_Key", "System.Collections.IDictionaryEnumerator.get_Key", 0);
    ostrac::Method* getValue =
        FindInstanceMethod(enumerator.Get(), "get_Value", "System.Collections.IDictionaryEnumerator.get_Value", 0);
    while (CallMoveNext(enumerator.Get()))
    {
        ostrac::Ref<ostrac::Object> key = Call(getKey, enumerator.Get());
        if (!key || !IsBoxed<ostrac::String>(key.Get()))
            RaiseInvalidKeyValueType();
        ostrac::Ref<ostrac::Object> value = Call(getValue, enumerator.Get());
        DictionaryValue converted = ToSystem(value.Get(), path);
        if (!converted.IsNull())
            result.Set(ostrac::StringToUtf8(static_cast<ostrac::String*>(key.Get())).c_str(), std::move(converted));
    }
    return result;
}

int32_t CountOf(ostrac::Object* list)
{
    ostrac::Ref<ostrac::Object> count =
        Call(FindInstanceMethod(list, "get_Count", "System.Collections.Generic.ICollection`1.get_Count", 0), list);
    if (!count || !IsBoxed<int32_t>(count.Get()))
        RaiseInvalidKeyValueType();
    return Unboxed<int32_t>(count.Get());
}

ostrac::Ref<ostrac::Object> FirstItemOf(ostrac::Object* list)
{
    int32_t index = 0;
    void* arguments[] = {&index};
    return Call(FindInstanceMethod(list, "get_Item", "System.Collections.Generic.IList`1.get_Item", 1), list, arguments,
                1);
}

DictionaryValue ListToSystem(ostrac::Object* list, ConversionPath& path)
{
    const int32_t count = CountOf(list);
    ostrac::Ref<ostrac::Object> first = count > 0 ? FirstItemOf(list) : nullptr;
    const bool isData = first && IsBoxed<uint8_t>(first.Get());
    ostrac::Ref<ostrac::Object> enumerator =
        EnumeratorOf(list, "System.Collections.Generic.IEnumerable`1.GetEnumerator");
    ostrac::Method* getCurrent = FindInstanceMethod(enumerator.Get(), "get_Current", nullptr, 0);
    std::vector<uint8_t> bytes;
    DictionaryValue array = DictionaryValue::Array();
    while (CallMoveNext(enumerator.Get()))
    {
        ostrac::Ref<ostrac::Object> item = Call(getCurrent, enumerator.Get());
        if (isData)
        {
            if (!item || !IsBoxed<uint8_t>(item.Get()))
                RaiseInvalidKeyValueType();
            bytes.push_back(Unboxed<uint8_t>(item.Get()));
            continue;
        }
        DictionaryValue converted = ToSystem(item.Get(), path);
        if (!converted.IsNull())
            array.Append(std::move(converted));
    }
    return isData ? DictionaryValue::Data(std::move(bytes)) : array;
}

DictionaryValue ToSystem(ostrac::Object* object, ConversionPath& path)
{
    if (object == nullptr)
        return {};
    const ostrac::Class* klass = object->GetClass();
    const bool isCollection = klass->IsSubclassOf(ostrac::ClassOf<ostrac::IDictionary>()) ||
                              klass->IsSubclassOf(ostrac::ClassOf<ostrac::IList>());
    if (isCollection)
    {
        if (static_cast<int>(path.size()) >= kMaxDictionaryValueDepth ||
            std::find(path.begin(), path.end(), object) != path.end())
            RaiseInvalidKeyValueType();
        path.push_back(object);
        DictionaryValue result = klass->IsSubclassOf(ostrac::ClassOf<ostrac::IDictionary>())
                                     ? DictionaryToSystem(object, path)
                                     : ListToSystem(object, path);
        path.pop_back();
        return result;
    }
    if (IsBoxed<ostrac::String>(object))
        return DictionaryValue::String(ostrac::StringToUtf8(static_cast<ostrac::String*>(object)).c_str());
    if (IsBoxed<ostrac::DateTime>(object))
        return DictionaryValue::Date(TicksToUnixSeconds(Unboxed<ostrac::DateTime>(object).ticks));
    if (IsBoxed<int32_t>(object))
        return DictionaryValue::Integer(DictionaryValue::kNumberTypeInt32, Unboxed<int32_t>(object));
    if (IsBoxed<int64_t>(object))
        return DictionaryValue::Integer(DictionaryValue::kNumberTypeInt64, Unboxed<int64_t>(object));
    if (IsBoxed<float>(object))
        return DictionaryValue::Number(DictionaryValue::kNumberTypeFloat, Unboxed<float>(object));
    if (IsBoxed<double>(object))
        return DictionaryValue::Number(DictionaryValue::kNumberTypeDouble, Unboxed<double>(object));
    if (IsBoxed<bool>(object))
        return DictionaryValue::Integer(DictionaryValue::kNumberTypeBoolean, Unboxed<bool>(object) ? 1 : 0);
    RaiseInvalidKeyValueType();
}
}  // namespace

ostrac::Ref<ostrac::Object> DictionaryValueToManaged(const DictionaryValue& value) { return ToManaged(value, 0); }

DictionaryValue ManagedToDictionaryValue(ostrac::Object* object)
{
    ConversionPath path;
    return ToSystem(object, path);
}

int64_t UnixSecondsToTicks(double unixSeconds)
{
    // Relative to the reference date, so that it converts exactly; a NaN
    // or a date outside DateTime's range must not reach the integer conversion.
    const double sinceReference = (unixSeconds - kReferenceDateUnixSeconds) * static_cast<double>(kTicksPerSecond);
    if (!(sinceReference > -static_cast<double>(kReferenceDateTicks)))
        return 0;
    if (sinceReference >= static_cast<double>(kMaxDateTimeTicks - kReferenceDateTicks))
        return kMaxDateTimeTicks;
    return static_cast<int64_t>(sinceReference) + kReferenceDateTicks;
}

double TicksToUnixSeconds(int64_t ticks)
{
    return static_cast<double>(ticks - kReferenceDateTicks) / static_cast<double>(kTicksPerSecond) +
           kReferenceDateUnixSeconds;
}
