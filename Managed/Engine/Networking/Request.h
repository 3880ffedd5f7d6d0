// The match-making requests (MoxelEngine.Networking.Match): what a script
// asks of the service. Every request starts at version 1; its own source,
// application and domain values stay 0 (the sent values come from Utility).
#pragma once

#include <cstdint>
#include <string>

#include "Managed/Engine/Networking/NetworkTypes.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::Networking::Match
{
// "[Namespace.Class]" text of an object's class.
std::string FullTypeName(const ostrac::Object* object);

class Request : public ostrac::Object
{
public:
    Request() = default;
    Types::SourceID sourceId() const { return m_SourceId; }
    Types::AppID appId() const { return m_AppId; }
    int32_t domain() const { return m_Domain; }
    virtual ostrac::Ref<ostrac::String> ToString() const;

    int32_t version = 1;

private:
    OSTRAC_REGISTRATION_ACCESS;
    Types::SourceID m_SourceId = static_cast<Types::SourceID>(0);
    Types::AppID m_AppId = static_cast<Types::AppID>(0);
    int32_t m_Domain = 0;
};

class CreateMatchRequest : public Request
{
public:
    static ostrac::Ref<CreateMatchRequest> Create();
    ostrac::Ref<ostrac::String> ToString() const override;

    ostrac::Ref<ostrac::String> name;
    uint32_t size = 0;
    bool advertise = false;
    ostrac::Ref<ostrac::String> password;
    // Never created here: a count of 0 in the text.
    ostrac::Ref<ostrac::Object> matchAttributes;
};

class JoinMatchRequest : public Request
{
public:
    static ostrac::Ref<JoinMatchRequest> Create();
    ostrac::Ref<ostrac::String> ToString() const override;

    Types::NetworkID networkId = static_cast<Types::NetworkID>(0);
    ostrac::Ref<ostrac::String> password;
};

class DestroyMatchRequest : public Request
{
public:
    static ostrac::Ref<DestroyMatchRequest> Create();
    ostrac::Ref<ostrac::String> ToString() const override;

    Types::NetworkID networkId = static_cast<Types::NetworkID>(0);
};

class DropConnectionRequest : public Request
{
public:
    static ostrac::Ref<DropConnectionRequest> Create();
    ostrac::Ref<ostrac::String> ToString() const override;

    Types::NetworkID networkId = static_cast<Types::NetworkID>(0);
    Types::NodeID nodeId = Types::NodeID::Invalid;
};

class ListMatchRequest : public Request
{
public:
    static ostrac::Ref<ListMatchRequest> Create();
    ostrac::Ref<ostrac::String> ToString() const override;

    int32_t pageSize = 0;
    int32_t pageNum = 0;
    ostrac::Ref<ostrac::String> nameFilter;
    // Never created here: counts of 0 in the text.
    ostrac::Ref<ostrac::Object> matchAttributeFilterLessThan;
    ostrac::Ref<ostrac::Object> matchAttributeFilterGreaterThan;
};

// "NO" for a password equal to the empty string, else "YES" (null included).
const char* HasPasswordText(const ostrac::String* password);
ostrac::Ref<ostrac::String> Text(const std::string& text);
// The count shown for a dictionary or list that was never created.
inline constexpr int32_t kAbsentCount = 0;
}  // namespace MoxelEngine::Networking::Match
