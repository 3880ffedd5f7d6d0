// The kit's frames and remote-call framing. Multi-byte values are big-endian.
#include "Platform/NetworkKit/KitFrame.h"

#include <nettle/hmac.h>
#include <nettle/memops.h>

#include <cstring>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitMessages.h"

namespace RakNet
{
namespace
{
constexpr size_t kKindBytes = 1;
constexpr size_t kGUIDBytes = 8;
constexpr unsigned char kHasTimestampFlag = 1;
// ReadRemoteCall refuses any bit outside this mask, so a new flag has to be added here as well as
// written.
constexpr unsigned char kKnownCallFlags = kHasTimestampFlag;

void AppendBigEndian64(std::vector<unsigned char>& out, uint64_t value)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

uint64_t ReadBigEndian64(const unsigned char* at)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | at[i];
    return value;
}

// Only the kind byte is in the returned frame; bodyBytes merely reserves room, and the caller
// appends the body itself.
std::vector<unsigned char> FrameOf(KitFrameKind kind, size_t bodyBytes)
{
    std::vector<unsigned char> frame;
    frame.reserve(kKindBytes + bodyBytes);
    frame.push_back(static_cast<unsigned char>(kind));
    return frame;
}
}  // namespace

std::vector<unsigned char> EncodeChallengeFrame(uint64_t serverGUID, const ChallengeNonce& nonce)
{
    std::vector<unsigned char> frame = FrameOf(KitFrameKind::kChallenge, kGUIDBytes + nonce.size());
    AppendBigEndian64(frame, serverGUID);
    frame.insert(frame.end(), nonce.begin(), nonce.end());
    return frame;
}

std::vector<unsigned char> EncodeHelloFrame(uint64_t clientGUID, const PasswordProof& proof)
{
    std::vector<unsigned char> frame = FrameOf(KitFrameKind::kHello, kGUIDBytes + proof.size());
    AppendBigEndian64(frame, clientGUID);
    frame.insert(frame.end(), proof.begin(), proof.end());
    return frame;
}

std::vector<unsigned char> EncodeWelcomeFrame() { return FrameOf(KitFrameKind::kWelcome, 0); }

// Decodes into a local and assigns it at the end, so a refused frame leaves the caller's
// untouched.
bool DecodeKitFrame(const unsigned char* data, size_t length, KitFrame& frame)
{
    if (data == nullptr || length < kKindBytes)
        return false;
    const unsigned char* body = data + kKindBytes;
    const size_t bodyLength = length - kKindBytes;
    KitFrame decoded;
    // Any byte value may be cast to the enumeration, as its underlying type is fixed; unknown ones
    // reach the default.
    switch (static_cast<KitFrameKind>(data[0]))
    {
        // The one kind whose body may have any length. Nothing is copied, so data has to outlive
        // the decoded frame.
        case KitFrameKind::kMessage:
            decoded.kind = KitFrameKind::kMessage;
            decoded.message = body;
            decoded.messageLength = bodyLength;
            break;
        case KitFrameKind::kChallenge:
            // The length must match exactly, 8 + 16 = 24 bytes here and 8 + 32 = 40 for a hello,
            // which keeps the fixed-size copies within data.
            if (bodyLength != kGUIDBytes + kChallengeNonceBytes)
                return false;
            decoded.kind = KitFrameKind::kChallenge;
            decoded.guid = ReadBigEndian64(body);
            std::memcpy(decoded.nonce.data(), body + kGUIDBytes, kChallengeNonceBytes);
            break;
        case KitFrameKind::kHello:
            if (bodyLength != kGUIDBytes + kPasswordProofBytes)
                return false;
            decoded.kind = KitFrameKind::kHello;
            decoded.guid = ReadBigEndian64(body);
            std::memcpy(decoded.proof.data(), body + kGUIDBytes, kPasswordProofBytes);
            break;
        case KitFrameKind::kWelcome:
            if (bodyLength != 0)
                return false;
            decoded.kind = KitFrameKind::kWelcome;
            break;
        default:
            return false;
    }
    frame = decoded;
    return true;
}

PasswordProof ProvePassword(const unsigned char* password, size_t passwordLength, const ChallengeNonce& nonce)
{
    static_assert(kPasswordProofBytes == SHA256_DIGEST_SIZE, "the proof is one HMAC-SHA256 digest");
    static const unsigned char kNoPassword = 0;
    hmac_sha256_ctx context;
    // An empty password may come with a null pointer, so a valid address stands in for it. The key
    // length stays 0 and that byte is not part of the key.
    hmac_sha256_set_key(&context, passwordLength, passwordLength > 0 ? password : &kNoPassword);
    hmac_sha256_update(&context, nonce.size(), nonce.data());
    PasswordProof proof;
    hmac_sha256_digest(&context, proof.size(), proof.data());
    return proof;
}

bool ProofsMatch(const PasswordProof& a, const PasswordProof& b) { return memeql_sec(a.data(), b.data(), a.size()); }

// The reader expects the identifier in the first byte and nothing after the payload, so out should
// be empty when a call is written to it.
bool WriteRemoteCall(BitStream& out, std::string_view name, const BitStream* payload, const uint64_t* timestamp)
{
    if (name.empty() || name.size() > kMaxRemoteProcedureNameLength)
        return false;
    out.WriteBigEndian<uint8_t>(kKitRemoteProcedureCall);
    out.WriteBigEndian<uint8_t>(static_cast<uint8_t>(name.size()));
    out.WriteBits(reinterpret_cast<const unsigned char*>(name.data()), static_cast<uint32_t>(name.size()) * 8);
    out.WriteBigEndian<uint8_t>(timestamp != nullptr ? kHasTimestampFlag : 0);
    if (timestamp != nullptr)
        out.WriteBigEndian<uint64_t>(*timestamp);
    // Counts all the payload's written bits, wherever its read cursor stands.
    const uint32_t bits = payload != nullptr ? payload->GetNumberOfBitsUsed() : 0;
    out.WriteBigEndian<uint32_t>(bits);
    // The payload's buffer keeps the bits of a last partial byte at the top, so they are taken
    // left-aligned: of 11 bits, the last 3 come from the high end of the second byte.
    if (bits > 0)
        out.WriteBits(payload->GetData(), bits, false);
    return true;
}

bool ReadRemoteCall(const unsigned char* data, size_t length, RemoteCallFrame& frame)
{
    // Identifier, name length, at least one name byte, flags, bit length.
    constexpr size_t kSmallestCall = 1 + 1 + 1 + 1 + 4;
    if (data == nullptr || length < kSmallestCall || data[0] != kKitRemoteProcedureCall)
        return false;
    size_t at = 1;
    const size_t nameLength = data[at++];
    // Besides the name, a flags byte and the four-byte bit length must remain. A call of 8 bytes
    // has 6 left here, enough for a name of one byte but not of two.
    if (nameLength == 0 || length - at < nameLength + 1 + 4)
        return false;
    RemoteCallFrame decoded;
    decoded.name = std::string_view(reinterpret_cast<const char*>(data + at), nameLength);
    at += nameLength;
    const unsigned char flags = data[at++];
    // An unknown flag could stand for a field this reader would mistake for the bit length, so the
    // call is refused.
    if ((flags & ~kKnownCallFlags) != 0)
        return false;
    decoded.hasTimestamp = (flags & kHasTimestampFlag) != 0;
    if (decoded.hasTimestamp)
    {
        // The earlier check did not count the timestamp, so its 8 bytes and the 4 of the bit
        // length are checked together.
        if (length - at < 8 + 4)
            return false;
        decoded.timestamp = ReadBigEndian64(data + at);
        at += 8;
    }
    decoded.payloadBits = static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
                          static_cast<uint32_t>(data[at + 2]) << 8 | data[at + 3];
    at += 4;
    // Rounds up to whole bytes, 11 bits giving 18 / 8 = 2. Widening first keeps the addition from
    // wrapping in 32 bits where size_t is 64 bits wide.
    const size_t payloadBytes = (static_cast<size_t>(decoded.payloadBits) + 7) / 8;
    // Equality refuses surplus bytes as well as missing ones.
    if (length - at != payloadBytes)
        return false;
    // For a call without arguments this points just past the end of data, so payloadBits has to be
    // checked before it is read. Like name, it is valid only as long as data is.
    decoded.payload = data + at;
    frame = decoded;
    return true;
}
}  // namespace RakNet
