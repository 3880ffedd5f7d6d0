// KitFrame: what the networking kit puts into each transport packet, and the
// framing of its remote procedure calls. A frame's first byte says what
// follows: an application message, or one step of the kit's handshake
// (challenge, hello with the proof of the password, welcome). Every reader
// here takes bytes from the network and checks each length against what is
// there before it trusts it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace RakNet
{
class BitStream;

enum class KitFrameKind : unsigned char
{
    kMessage = 0,
    kChallenge = 1,
    kHello = 2,
    kWelcome = 3,
};

// A message frame is its kind byte, then the message.
constexpr size_t kMessageFrameHeaderBytes = 1;
constexpr size_t kChallengeNonceBytes = 16;
constexpr size_t kPasswordProofBytes = 32;
// A remote procedure's name is at most this long.
constexpr size_t kMaxRemoteProcedureNameLength = 255;

using ChallengeNonce = std::array<unsigned char, kChallengeNonceBytes>;
using PasswordProof = std::array<unsigned char, kPasswordProofBytes>;

struct KitFrame
{
    KitFrameKind kind = KitFrameKind::kMessage;
    // kMessage: the message, pointing into the decoded bytes; may be empty.
    const unsigned char* message = nullptr;
    size_t messageLength = 0;
    // kChallenge: the server's GUID; kHello: the client's.
    uint64_t guid = 0;
    ChallengeNonce nonce{};
    PasswordProof proof{};
};

std::vector<unsigned char> EncodeChallengeFrame(uint64_t serverGUID, const ChallengeNonce& nonce);
std::vector<unsigned char> EncodeHelloFrame(uint64_t clientGUID, const PasswordProof& proof);
std::vector<unsigned char> EncodeWelcomeFrame();
// False for an unknown kind or a body of the wrong length.
bool DecodeKitFrame(const unsigned char* data, size_t length, KitFrame& frame);

// The proof a client gives of the password: an HMAC-SHA256 keyed by the
// password over the server's nonce, so the password never travels.
PasswordProof ProvePassword(const unsigned char* password, size_t passwordLength, const ChallengeNonce& nonce);
// Compares in time independent of where the proofs differ.
bool ProofsMatch(const PasswordProof& a, const PasswordProof& b);

// A remote procedure call as message kKitRemoteProcedureCall carries it:
// identifier, name length and name, flags (bit 0: a timestamp follows), the
// big-endian timestamp, the payload's length in bits and its bytes.
struct RemoteCallFrame
{
    std::string_view name;
    bool hasTimestamp = false;
    uint64_t timestamp = 0;
    uint32_t payloadBits = 0;
    // Points into the decoded bytes.
    const unsigned char* payload = nullptr;
};

// payload may be null for no arguments; timestamp null for none. False, with
// nothing written, for an empty name or one longer than the limit.
bool WriteRemoteCall(BitStream& out, std::string_view name, const BitStream* payload, const uint64_t* timestamp);
// False when the bytes are not exactly one well-formed call.
bool ReadRemoteCall(const unsigned char* data, size_t length, RemoteCallFrame& frame);
}  // namespace RakNet
