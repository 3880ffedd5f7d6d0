// The backend's records as the layer passes them: objects of a class with
// text and 64-bit integer keys, and the query shapes the SDK asks for.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct BackendValue
{
    bool isInteger = false;
    int64_t integer = 0;
    std::string text;

    static BackendValue Text(std::string value) { return BackendValue{false, 0, std::move(value)}; }
    static BackendValue Integer(int64_t value) { return BackendValue{true, value, std::string()}; }
    bool operator==(const BackendValue&) const = default;
};

struct BackendObject
{
    std::string className;
    // Empty until the object is first saved.
    std::string objectId;
    std::map<std::string, BackendValue> keys;
    int64_t createdAt = 0;
    int64_t updatedAt = 0;
};

// Every equality filter and the membership filter must hold; objects come
// in descending order of one integer key (objects without it last), then in
// the order they were made; a negative limit means no limit.
struct BackendQuery
{
    std::string className;
    std::vector<std::pair<std::string, std::string>> equalTo;
    std::optional<std::pair<std::string, std::vector<std::string>>> containedIn;
    std::string orderByDescending;
    int32_t limit = -1;
};
