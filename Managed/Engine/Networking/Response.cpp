// The replies' parsing, texts and registration.
#include "Managed/Engine/Networking/Response.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/Networking/JsonConversion.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::Networking::Match
{
namespace
{
// Fills typed reply objects from a decoded JSON tree, prints them and registers their classes.
// Parse first narrows the object to a Hashtable, then assigns field after field through the
// ParseJSON helpers, which share one lookup that raises on a missing key. Replies derived from
// Response run Response::Parse before their own fields, so a reply reporting failure raises before
// those are read. Lists recurse: a ListMatchResponse parses MatchDesc elements, and each of these
// parses its MatchDirectConnectInfo elements.
constexpr char kNotFound[] = " not found in JSON dictionary";
constexpr char kNotAnObject[] = "While parsing JSON response, found obj is not of type IDictionary<string,object>:";
constexpr char kServerFailure[] = "FAILURE Returned from server: ";
constexpr char kElementNotAnObject[] = "Specified cast is not valid.";

// The value under the key; a missing key (or dictionary) raises the format error.
ostrac::Ref<ostrac::Object> ValueUnder(const char* name, ostrac::Hashtable* dictJsonObj)
{
    // A null dictionary skips the search and ends in the same error as a missing key.
    if (dictJsonObj != nullptr)
    {
        // A key that is present with a JSON null counts as found: {"port":null} returns null,
        // while {} raises "port not found in JSON dictionary".
        for (const auto& [key, value] : dictJsonObj->GetEntries())
        {
            // The cast is unchecked, so the table may hold string keys only, as the ones
            // SimpleJson builds do.
            if (static_cast<const ostrac::String*>(key.Get())->Equals(name))
                return value;
        }
    }
    ostrac::Raise<ostrac::FormatException>((std::string(name) + kNotFound).c_str());
}

bool IsString(const ostrac::Object* value)
{
    return value != nullptr && value->GetClass() == ostrac::ClassOf<ostrac::String>();
}

template <class Identifier>
Identifier AsIdentifier(uint64_t value)
{
    return static_cast<Identifier>(value);
}
}  // namespace

// The class must be exactly Hashtable. The result is a borrowed pointer, valid while the caller
// keeps obj alive.
ostrac::Hashtable* ResponseBase::AsJsonObject(ostrac::Object* obj)
{
    if (obj == nullptr || obj->GetClass() != ostrac::ClassOf<ostrac::Hashtable>())
        return nullptr;
    return static_cast<ostrac::Hashtable*>(obj);
}

// The bare class name, without the brackets that the overrides add.
ostrac::Ref<ostrac::String> ResponseBase::ToString() const { return ostrac::String::Create(FullTypeName(this).c_str()); }

// The unnamed parameter is not used; the lookup needs the dictionary alone.
ostrac::Ref<ostrac::String> ResponseBase::ParseJSONString(const char* name, ostrac::Object*, ostrac::Hashtable* dictJsonObj)
{
    ostrac::Ref<ostrac::Object> value = ValueUnder(name, dictJsonObj);
    if (!IsString(value.Get()))
        return nullptr;
    // The new reference is made while value still holds the object, so the string outlives this
    // method.
    return ostrac::Ref<ostrac::String>(static_cast<ostrac::String*>(value.Get()));
}

int32_t ResponseBase::ParseJSONInt32(const char* name, ostrac::Object*, ostrac::Hashtable* dictJsonObj)
{
    // The temporary reference lives until the end of the full expression, which keeps the raw
    // pointer valid during the conversion. The three converters below rely on the same rule.
    return ConvertToInt32(ValueUnder(name, dictJsonObj).Get());
}

uint16_t ResponseBase::ParseJSONUInt16(const char* name, ostrac::Object*, ostrac::Hashtable* dictJsonObj)
{
    return ConvertToUInt16(ValueUnder(name, dictJsonObj).Get());
}

uint64_t ResponseBase::ParseJSONUInt64(const char* name, ostrac::Object*, ostrac::Hashtable* dictJsonObj)
{
    return ConvertToUInt64(ValueUnder(name, dictJsonObj).Get());
}

bool ResponseBase::ParseJSONBool(const char* name, ostrac::Object*, ostrac::Hashtable* dictJsonObj)
{
    return ConvertToBoolean(ValueUnder(name, dictJsonObj).Get());
}

// A value of another type gives the same message as a missing key: "matches": null also reports
// "matches not found in JSON dictionary".
ostrac::ArrayList* ResponseBase::ArrayUnder(const char* name, ostrac::Hashtable* dictJsonObj)
{
    ostrac::Ref<ostrac::Object> value = ValueUnder(name, dictJsonObj);
    if (!value || value->GetClass() != ostrac::ClassOf<ostrac::ArrayList>())
        ostrac::Raise<ostrac::FormatException>((std::string(name) + kNotFound).c_str());
    // The dictionary holds the array for as long as the caller reads it.
    return static_cast<ostrac::ArrayList*>(value.Get());
}

// ParseJSONList calls this before it creates the item, so a bad element raises the cast error and
// not the format error of the item's own Parse.
void ResponseBase::RequireObject(ostrac::Object* element)
{
    if (AsJsonObject(element) == nullptr)
        ostrac::Raise<ostrac::InvalidCastException>(kElementNotAnObject);
}

// The Parse methods count on this not returning: they would otherwise go on with a null dictionary
// and report a missing key instead.
void ResponseBase::RaiseNotAnObject(ostrac::Object* obj)
{
    const ostrac::Ref<ostrac::String> text = MoxelString::Format("{0}", ostrac::Ref<ostrac::Object>(obj));
    ostrac::Raise<ostrac::FormatException>((kNotAnObject + Utf8(text.Get())).c_str());
}

void Response::Parse(ostrac::Object* obj)
{
    ostrac::Hashtable* json = AsJsonObject(obj);
    // A value that is no object returns quietly and leaves both fields as they were.
    // MatchAccessResponse and ListMatchResponse repeat the check after this call and raise there.
    if (json == nullptr)
        return;
    success = ParseJSONBool("success", obj, json);
    // Read before success is tested, because the error carries it:
    // {"success":false,"extendedInfo":"full"} raises "FAILURE Returned from server: full". The key
    // must therefore be present in successful replies too.
    extendedInfo = ParseJSONString("extendedInfo", obj, json);
    if (!success)
        ostrac::Raise<ostrac::FormatException>((kServerFailure + Utf8(extendedInfo.Get())).c_str());
}

ostrac::Ref<ostrac::String> Response::ToString() const
{
    return MoxelString::Format("[{0}]-success:{1}-extendedInfo:{2}", Text(FullTypeName(this)), success,
                               extendedInfo);
}

void MatchAccessResponse::Parse(ostrac::Object* obj)
{
    // Must come first: it raises on a reported failure, so a failed reply need not carry the
    // fields below.
    Response::Parse(obj);
    ostrac::Hashtable* json = AsJsonObject(obj);
    if (json == nullptr)
        RaiseNotAnObject(obj);
    address = ParseJSONString("address", obj, json);
    port = ParseJSONInt32("port", obj, json);
    networkId = AsIdentifier<Types::NetworkID>(ParseJSONUInt64("networkId", obj, json));
    accessTokenString = ParseJSONString("accessTokenString", obj, json);
    nodeId = static_cast<Types::NodeID>(ParseJSONUInt16("nodeId", obj, json));
    usingRelay = ParseJSONBool("usingRelay", obj, json);
}

ostrac::Ref<ostrac::String> MatchAccessResponse::ToString() const
{
    // accessTokenString is the one field of this class left out of the text.
    return MoxelString::Format("[{0}]-address:{1},port:{2},networkId:0x{3},nodeId:0x{4},usingRelay:{5}",
                               Response::ToString(), address, port, Text(Types::IdentifierHex(networkId)),
                               Text(Types::IdentifierHex(nodeId)), usingRelay);
}

void MatchDirectConnectInfo::Parse(ostrac::Object* obj)
{
    ostrac::Hashtable* json = AsJsonObject(obj);
    if (json == nullptr)
        RaiseNotAnObject(obj);
    nodeId = static_cast<Types::NodeID>(ParseJSONUInt16("nodeId", obj, json));
    publicAddress = ParseJSONString("publicAddress", obj, json);
    privateAddress = ParseJSONString("privateAddress", obj, json);
}

ostrac::Ref<ostrac::String> MatchDirectConnectInfo::ToString() const
{
    // The node prints through IdentifierText and without "0x", unlike the hexadecimal form in the
    // other texts.
    return MoxelString::Format("[{0}]-nodeId:{1},publicAddress:{2},privateAddress:{3}", Text(FullTypeName(this)),
                               Text(Types::IdentifierText(nodeId)), publicAddress, privateAddress);
}

// averageEloScore, matchAttributes and hostNodeId are not read from the JSON; this method leaves
// them at 0, null and Invalid in a new object.
void MatchDesc::Parse(ostrac::Object* obj)
{
    ostrac::Hashtable* json = AsJsonObject(obj);
    if (json == nullptr)
        RaiseNotAnObject(obj);
    networkId = AsIdentifier<Types::NetworkID>(ParseJSONUInt64("networkId", obj, json));
    name = ParseJSONString("name", obj, json);
    maxSize = ParseJSONInt32("maxSize", obj, json);
    currentSize = ParseJSONInt32("currentSize", obj, json);
    isPrivate = ParseJSONBool("isPrivate", obj, json);
    // The list is assigned only once all its elements are parsed, so an error inside one leaves
    // the field unchanged. An empty array gives an empty list, not null.
    directConnectInfos = ParseJSONList<MatchDirectConnectInfo>("directConnectInfos", obj, json);
}

ostrac::Ref<ostrac::String> MatchDesc::ToString() const
{
    // directConnectInfos is null until a parse has reached it, hence the test before Count().
    return MoxelString::Format("[{0}]-networkId:0x{1},name:{2},averageEloScore:{3},maxSize:{4},currentSize:{5},"
                               "isPrivate:{6},matchAttributes.Count:{7},directConnectInfos.Count:{8}",
                               Text(FullTypeName(this)), Text(Types::IdentifierHex(networkId)), name, averageEloScore,
                               maxSize, currentSize, isPrivate, kAbsentCount,
                               directConnectInfos ? directConnectInfos->Count() : kAbsentCount);
}

void ListMatchResponse::Parse(ostrac::Object* obj)
{
    Response::Parse(obj);
    ostrac::Hashtable* json = AsJsonObject(obj);
    if (json == nullptr)
        RaiseNotAnObject(obj);
    // One match that fails to parse raises out of the whole list; the matches before it are
    // dropped with it.
    matches = ParseJSONList<MatchDesc>("matches", obj, json);
}

ostrac::Ref<ostrac::String> ListMatchResponse::ToString() const
{
    return MoxelString::Format("[{0}]-matches.Count:{1}", Response::ToString(),
                               matches ? matches->Count() : kAbsentCount);
}
}  // namespace MoxelEngine::Networking::Match

namespace Match = MoxelEngine::Networking::Match;

// Match:: is added to the parent as well, so ResponseBase, whose parent is ostrac::Object, has to
// be registered without this macro.
#define MOXEL_MATCH_RESPONSE(Type, Parent) OSTRAC_CLASS_IN(::MoxelEngine::kMatchScope, Match::Type, Match::Parent)

OSTRAC_CLASS_IN(::MoxelEngine::kMatchScope, Match::ResponseBase, ostrac::Object)
{
    // Parse is pure virtual here; a call through the base reaches the override of the actual
    // reply.
    OSTRAC_METHOD(Parse);
    OSTRAC_METHOD(ToString);
}
MOXEL_MATCH_RESPONSE(Response, ResponseBase) { OSTRAC_FIELDS(success, extendedInfo); }
// Adds no members, but the registrations below name it as their parent.
MOXEL_MATCH_RESPONSE(BasicResponse, Response) {}
// Both replies carry the same six fields.
#define MOXEL_MATCH_ACCESS_FIELDS OSTRAC_FIELDS(address, port, networkId, accessTokenString, nodeId, usingRelay)
// In C++ both replies inherit these fields from MatchAccessResponse, which is not registered; the
// runtime sees BasicResponse as the parent and the fields on each class. A field added to
// MatchAccessResponse must also go into the macro to be registered.
MOXEL_MATCH_RESPONSE(CreateMatchResponse, BasicResponse) { MOXEL_MATCH_ACCESS_FIELDS; }
MOXEL_MATCH_RESPONSE(JoinMatchResponse, BasicResponse) { MOXEL_MATCH_ACCESS_FIELDS; }
MOXEL_MATCH_RESPONSE(MatchDirectConnectInfo, ResponseBase) { OSTRAC_FIELDS(nodeId, publicAddress, privateAddress); }
MOXEL_MATCH_RESPONSE(MatchDesc, ResponseBase)
{
    OSTRAC_FIELDS(networkId, name, averageEloScore, maxSize, currentSize, isPrivate, matchAttributes, hostNodeId,
                  directConnectInfos);
}
MOXEL_MATCH_RESPONSE(ListMatchResponse, BasicResponse) { OSTRAC_FIELDS(matches); }
