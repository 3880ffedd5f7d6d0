#include "Platform/Backend/BackendStore.h"

#include <chrono>
#include <random>

#include <nlohmann/json.hpp>

namespace
{
constexpr int kObjectIdLength = 10;
}  // namespace

bool IsKeptOncePerPlayer(const std::string& className)
{
    return className == "UserInfo" || className == "Score" || className == "Save";
}

int64_t BackendNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string NewBackendObjectId()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 source{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
    std::string id;
    for (int i = 0; i < kObjectIdLength; ++i)
        id += kLetters[pick(source)];
    return id;
}

std::string BackendKeyText(const BackendObject& object, const char* key)
{
    auto found = object.keys.find(key);
    return found != object.keys.end() && !found->second.isInteger ? found->second.text : std::string();
}

bool SaveInBackendTransaction(const char* begin, BackendObject& object, std::string& error,
                              const std::function<bool(const char* sql, std::string& error)>& run,
                              const std::function<bool(BackendObject& saved, std::string& error)>& save)
{
    if (!run(begin, error))
        return false;
    BackendObject saved = object;
    if (save(saved, error) && run("COMMIT", error))
    {
        object = std::move(saved);
        return true;
    }
    std::string ignored;
    run("ROLLBACK", ignored);
    return false;
}

std::string BackendJsonText(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
