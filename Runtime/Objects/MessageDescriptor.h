// MessageDescriptor: one engine message: its name (also the script method
// that receives it), the parameter it carries, its message ID and options.
// MessageData: the record every message carries to its handlers.
#pragma once

#include <cstdint>
#include <cstring>

class Object;

enum MessageOptions : uint32_t
{
    kMessageToScripts = 1,
    kMessageNotRegistered = 2,
    kMessageSkipDisabledScripts = 4,
};

// Parameter types of 100000 and above are value kinds; below, class IDs.
enum MessageParameterKind : int32_t
{
    kMessageNoParameter = 0,
    kMessageIntParameter = 100000,
    kMessageBoolParameter = 100001,
    kMessageFloatParameter = 100002,
    kMessageScriptObjectParameter = 100003,
    kMessageCollisionParameter = 100004,
    kMessageVelocityParameter = 100005,
    kMessageAnimatorMoveParameter = 100006,
    kMessageCollision2DParameter = 100007,
    kMessageMixerFloatParameter = 100008,
    kMessageMixerToggleParameter = 100009,
};

struct MessageDescriptor
{
    const char* name;
    const char* scriptParameterType;
    int32_t messageID;
    int32_t parameterType;
    uint32_t options;
};

struct MessageData
{
    int32_t type = kMessageNoParameter;
    uint64_t value = 0;
    uint64_t second = 0;

    static MessageData ForObject(Object* object, int classID)
    {
        MessageData data;
        data.type = classID;
        data.value = reinterpret_cast<uintptr_t>(object);
        return data;
    }
    static MessageData ForInt(int32_t number)
    {
        MessageData data;
        data.type = kMessageIntParameter;
        data.value = static_cast<uint32_t>(number);
        return data;
    }

    static MessageData ForFloat(float number)
    {
        MessageData data;
        data.type = kMessageFloatParameter;
        uint32_t bits;
        std::memcpy(&bits, &number, sizeof(bits));
        data.value = bits;
        return data;
    }
    // A managed object: its address, which the sender keeps alive for the send.
    static MessageData ForScriptingObject(void* object)
    {
        MessageData data;
        data.type = kMessageScriptObjectParameter;
        data.value = reinterpret_cast<uintptr_t>(object);
        return data;
    }

    Object* GetObject() const { return reinterpret_cast<Object*>(static_cast<uintptr_t>(value)); }
    void* GetPointer() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(value)); }
    float GetFloat() const
    {
        const auto bits = static_cast<uint32_t>(value);
        float number;
        std::memcpy(&number, &bits, sizeof(number));
        return number;
    }
    int32_t GetInt() const { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
};
