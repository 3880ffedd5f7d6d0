// The requests' texts and registration.
#include "Managed/Engine/Networking/Request.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::Networking::Match
{
// Builds the log text of each match-making request and registers the request classes with the
// script runtime. A derived ToString first takes Request::ToString and wraps it in brackets of its
// own, so the common part comes out nested: "[[Namespace.Class]-SourceID:...]-networkId:...". The
// class name is looked up from the object at run time, which is why the shared part names the
// derived class although Request prints it. Strings, numbers and identifiers meet in one
// MoxelString::Format call, with identifiers turned into text beforehand.
std::string FullTypeName(const ostrac::Object* object)
{
    const ostrac::Class* klass = object->GetClass();
    const std::string nameSpace = klass->GetNamespace();
    return nameSpace.empty() ? klass->GetName() : nameSpace + "." + klass->GetName();
}

// Only the pointer is passed on, so the text ends at its first zero byte; the callers here and in
// the replies pass class names, digits and fixed words.
ostrac::Ref<ostrac::String> Text(const std::string& text) { return ostrac::String::Create(text.c_str()); }

const char* HasPasswordText(const ostrac::String* password)
{
    return password != nullptr && password->GetLength() == 0 ? "NO" : "YES";
}

ostrac::Ref<ostrac::String> Request::ToString() const
{
    // The "0x" stands in the format, while m_Domain goes in as a plain number.
    return MoxelString::Format("[{0}]-SourceID:0x{1},AppID:0x{2},domain:{3}", Text(FullTypeName(this)),
                               Text(Types::IdentifierHex(m_SourceId)), Text(Types::IdentifierHex(m_AppId)), m_Domain);
}

// A new request holds just the defaults of its members: version 1, zero identifiers and null
// references, for the caller to fill in.
ostrac::Ref<CreateMatchRequest> CreateMatchRequest::Create() { return ostrac::New<CreateMatchRequest>(); }
ostrac::Ref<JoinMatchRequest> JoinMatchRequest::Create() { return ostrac::New<JoinMatchRequest>(); }
ostrac::Ref<DestroyMatchRequest> DestroyMatchRequest::Create() { return ostrac::New<DestroyMatchRequest>(); }
ostrac::Ref<DropConnectionRequest> DropConnectionRequest::Create() { return ostrac::New<DropConnectionRequest>(); }
ostrac::Ref<ListMatchRequest> ListMatchRequest::Create() { return ostrac::New<ListMatchRequest>(); }

// An unsigned number prints through its decimal text.
ostrac::Ref<ostrac::String> CreateMatchRequest::ToString() const
{
    // The Request:: qualifier turns off virtual dispatch; a plain ToString() here would call
    // itself without end. The password itself stays out of the text, which tells only YES or NO.
    return MoxelString::Format("[{0}]-name:{1},size:{2},advertise:{3},HasPassword:{4},matchAttributes.Count:{5}",
                               Request::ToString(), name, Text(std::to_string(size)), advertise,
                               Text(HasPasswordText(password.Get())), kAbsentCount);
}

ostrac::Ref<ostrac::String> JoinMatchRequest::ToString() const
{
    return MoxelString::Format("[{0}]-networkId:0x{1},HasPassword:{2}", Request::ToString(),
                               Text(Types::IdentifierHex(networkId)), Text(HasPasswordText(password.Get())));
}

ostrac::Ref<ostrac::String> DestroyMatchRequest::ToString() const
{
    return MoxelString::Format("[{0}]-networkId:0x{1}", Request::ToString(), Text(Types::IdentifierHex(networkId)));
}

ostrac::Ref<ostrac::String> DropConnectionRequest::ToString() const
{
    // An untouched request prints NodeID::Invalid here, since that is the default of nodeId.
    return MoxelString::Format("[{0}]-networkId:0x{1},nodeId:0x{2}", Request::ToString(),
                               Text(Types::IdentifierHex(networkId)), Text(Types::IdentifierHex(nodeId)));
}

ostrac::Ref<ostrac::String> ListMatchRequest::ToString() const
{
    // The two literals join into one format, so the space after "{4}," is part of the text.
    return MoxelString::Format("[{0}]-pageSize:{1},pageNum:{2},nameFilter:{3},matchAttributeFilterLessThan.Count:{4}, "
                               "matchAttributeFilterGreaterThan.Count:{5}",
                               Request::ToString(), pageSize, pageNum, nameFilter, kAbsentCount, kAbsentCount);
}
}  // namespace MoxelEngine::Networking::Match

namespace Match = MoxelEngine::Networking::Match;

// Match:: is put before Type only; Parent is used as written, so it needs its own qualification.
#define MOXEL_MATCH_CLASS(Type, Parent) OSTRAC_CLASS_IN(::MoxelEngine::kMatchScope, Match::Type, Parent)

MOXEL_MATCH_CLASS(Request, ostrac::Object)
{
    OSTRAC_FIELDS(version);
    // C# gives the hidden field of an auto-property a name of this form, so a lookup by name
    // depends on the exact spelling.
    klass.Field("<sourceId>k__BackingField", &Match::Request::m_SourceId).Private();
    klass.Field("<appId>k__BackingField", &Match::Request::m_AppId).Private();
    klass.Field("<domain>k__BackingField", &Match::Request::m_Domain).Private();
    // Registered on the base alone: ToString is virtual, so a call through Request reaches the
    // override of the actual class.
    OSTRAC_METHOD(ToString);
}
MOXEL_MATCH_CLASS(CreateMatchRequest, Match::Request)
{
    OSTRAC_FIELDS(name, size, advertise, password, matchAttributes);
}
MOXEL_MATCH_CLASS(JoinMatchRequest, Match::Request) { OSTRAC_FIELDS(networkId, password); }
MOXEL_MATCH_CLASS(DestroyMatchRequest, Match::Request) { OSTRAC_FIELDS(networkId); }
MOXEL_MATCH_CLASS(DropConnectionRequest, Match::Request) { OSTRAC_FIELDS(networkId, nodeId); }
MOXEL_MATCH_CLASS(ListMatchRequest, Match::Request)
{
    OSTRAC_FIELDS(pageSize, pageNum, nameFilter, matchAttributeFilterLessThan, matchAttributeFilterGreaterThan);
}
