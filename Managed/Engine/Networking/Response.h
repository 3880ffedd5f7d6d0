// The match-making replies (MoxelEngine.Networking.Match): each is filled
// from a decoded JSON object by Parse, field by field in a fixed order; a
// missing key or an unparsable text raises System.FormatException and leaves
// the fields read so far.
#pragma once

#include <cstdint>

#include "Managed/Engine/Networking/NetworkTypes.h"
#include "Managed/Engine/Networking/Request.h"
#include "Platform/ScriptRuntime/Collections.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace MoxelEngine::Networking::Match
{
class ResponseBase : public ostrac::Object
{
public:
    virtual void Parse(ostrac::Object* obj) = 0;
    virtual ostrac::Ref<ostrac::String> ToString() const;

    // The value under the key: a string, or null for any other value. A
    // missing key raises System.FormatException "<name> not found in JSON
    // dictionary"; so does a missing dictionary.
    static ostrac::Ref<ostrac::String> ParseJSONString(const char* name, ostrac::Object* obj,
                                                       ostrac::Hashtable* dictJsonObj);
    // The value under the key, converted as the class library converts.
    static int32_t ParseJSONInt32(const char* name, ostrac::Object* obj, ostrac::Hashtable* dictJsonObj);
    static uint16_t ParseJSONUInt16(const char* name, ostrac::Object* obj, ostrac::Hashtable* dictJsonObj);
    static uint64_t ParseJSONUInt64(const char* name, ostrac::Object* obj, ostrac::Hashtable* dictJsonObj);
    static bool ParseJSONBool(const char* name, ostrac::Object* obj, ostrac::Hashtable* dictJsonObj);
    // A new list of new T, each parsed from an element of the array under the
    // key; an element that is no object raises System.InvalidCastException.
    template <class T>
    static ostrac::Ref<ostrac::List<ostrac::Ref<T>>> ParseJSONList(const char* name, ostrac::Object* obj,
                                                                   ostrac::Hashtable* dictJsonObj)
    {
        ostrac::ArrayList* array = ArrayUnder(name, dictJsonObj);
        ostrac::Ref<ostrac::List<ostrac::Ref<T>>> list = ostrac::List<ostrac::Ref<T>>::Create();
        for (int32_t i = 0; i < array->get_Count(); ++i)
        {
            ostrac::Ref<ostrac::Object> element = array->get_Item(i);
            RequireObject(element.Get());
            ostrac::Ref<T> item = ostrac::New<T>();
            item->Parse(element.Get());
            list->Add(std::move(item));
        }
        static_cast<void>(obj);
        return list;
    }

    // The decoded JSON object, or null for any other value.
    static ostrac::Hashtable* AsJsonObject(ostrac::Object* obj);

protected:
    // Raises System.FormatException "While parsing JSON response, found obj
    // is not of type IDictionary<string,object>:" and the object's text.
    [[noreturn]] static void RaiseNotAnObject(ostrac::Object* obj);

private:
    static ostrac::ArrayList* ArrayUnder(const char* name, ostrac::Hashtable* dictJsonObj);
    static void RequireObject(ostrac::Object* element);
};

class Response : public ResponseBase
{
public:
    void Parse(ostrac::Object* obj) override;
    ostrac::Ref<ostrac::String> ToString() const override;

    bool success = false;
    ostrac::Ref<ostrac::String> extendedInfo;
};

class BasicResponse : public Response
{
};

// The reply to a create or a join: where the match is and this member's token.
class MatchAccessResponse : public BasicResponse
{
public:
    void Parse(ostrac::Object* obj) override;
    ostrac::Ref<ostrac::String> ToString() const override;

    ostrac::Ref<ostrac::String> address;
    int32_t port = 0;
    Types::NetworkID networkId = static_cast<Types::NetworkID>(0);
    ostrac::Ref<ostrac::String> accessTokenString;
    Types::NodeID nodeId = Types::NodeID::Invalid;
    bool usingRelay = false;
};

class CreateMatchResponse : public MatchAccessResponse
{
};

class JoinMatchResponse : public MatchAccessResponse
{
};

class MatchDirectConnectInfo : public ResponseBase
{
public:
    void Parse(ostrac::Object* obj) override;
    ostrac::Ref<ostrac::String> ToString() const override;

    Types::NodeID nodeId = Types::NodeID::Invalid;
    ostrac::Ref<ostrac::String> publicAddress;
    ostrac::Ref<ostrac::String> privateAddress;
};

class MatchDesc : public ResponseBase
{
public:
    void Parse(ostrac::Object* obj) override;
    ostrac::Ref<ostrac::String> ToString() const override;

    Types::NetworkID networkId = static_cast<Types::NetworkID>(0);
    ostrac::Ref<ostrac::String> name;
    int32_t averageEloScore = 0;
    int32_t maxSize = 0;
    int32_t currentSize = 0;
    bool isPrivate = false;
    ostrac::Ref<ostrac::Object> matchAttributes;
    Types::NodeID hostNodeId = Types::NodeID::Invalid;
    ostrac::Ref<ostrac::List<ostrac::Ref<MatchDirectConnectInfo>>> directConnectInfos;
};

class ListMatchResponse : public BasicResponse
{
public:
    void Parse(ostrac::Object* obj) override;
    ostrac::Ref<ostrac::String> ToString() const override;

    ostrac::Ref<ostrac::List<ostrac::Ref<MatchDesc>>> matches;
};
}  // namespace MoxelEngine::Networking::Match
