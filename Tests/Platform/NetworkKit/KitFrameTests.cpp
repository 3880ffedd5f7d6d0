// The kit's frames and remote-call framing as bytes from the network: what
// decodes, what each malformed form is refused for, and the password proof.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitFrame.h"
#include "Platform/NetworkKit/KitMessages.h"

namespace
{
std::vector<unsigned char> CallBytes(const char* name, const RakNet::BitStream* payload, const uint64_t* timestamp)
{
    RakNet::BitStream call;
    EXPECT_TRUE(RakNet::WriteRemoteCall(call, name, payload, timestamp));
    return std::vector<unsigned char>(call.GetData(), call.GetData() + call.GetNumberOfBytesUsed());
}
}  // namespace

TEST(KitFrame, HandshakeFramesDecodeAsTheyWereEncoded)
{
    RakNet::ChallengeNonce nonce;
    for (size_t i = 0; i < nonce.size(); ++i)
        nonce[i] = static_cast<unsigned char>(i * 7);
    const std::vector<unsigned char> challenge = RakNet::EncodeChallengeFrame(0x0102030405060708ull, nonce);
    RakNet::KitFrame frame;
    ASSERT_TRUE(RakNet::DecodeKitFrame(challenge.data(), challenge.size(), frame));
    EXPECT_EQ(RakNet::KitFrameKind::kChallenge, frame.kind);
    EXPECT_EQ(0x0102030405060708ull, frame.guid);
    EXPECT_EQ(nonce, frame.nonce);
    EXPECT_EQ(0x01, challenge[1]) << "the GUID is big-endian";

    const RakNet::PasswordProof proof = RakNet::ProvePassword(reinterpret_cast<const unsigned char*>("till"), 4, nonce);
    const std::vector<unsigned char> hello = RakNet::EncodeHelloFrame(42, proof);
    ASSERT_TRUE(RakNet::DecodeKitFrame(hello.data(), hello.size(), frame));
    EXPECT_EQ(RakNet::KitFrameKind::kHello, frame.kind);
    EXPECT_EQ(42u, frame.guid);
    EXPECT_TRUE(RakNet::ProofsMatch(proof, frame.proof));

    const unsigned char emptyMessage[] = {0};
    ASSERT_TRUE(RakNet::DecodeKitFrame(emptyMessage, 1, frame));
    EXPECT_EQ(RakNet::KitFrameKind::kMessage, frame.kind);
    EXPECT_EQ(0u, frame.messageLength) << "an empty message is the caller's to drop";
}

TEST(KitFrame, MalformedFramesAreRefused)
{
    const std::vector<unsigned char> welcome = RakNet::EncodeWelcomeFrame();
    std::vector<unsigned char> longWelcome = welcome;
    longWelcome.push_back(0);
    std::vector<unsigned char> shortChallenge = RakNet::EncodeChallengeFrame(1, {});
    shortChallenge.pop_back();
    std::vector<unsigned char> longHello = RakNet::EncodeHelloFrame(1, {});
    longHello.push_back(9);
    const std::vector<std::vector<unsigned char>> cases = {{},       {4}, {0xFF, 1, 2}, longWelcome, shortChallenge,
                                                           longHello};
    for (const auto& bytes : cases)
    {
        RakNet::KitFrame frame;
        frame.guid = 77;
        EXPECT_FALSE(RakNet::DecodeKitFrame(bytes.data(), bytes.size(), frame)) << bytes.size() << " bytes";
        EXPECT_EQ(77u, frame.guid) << "a refused frame leaves the record as it was";
    }
}

TEST(KitFrame, TheProofDependsOnThePasswordAndTheNonce)
{
    RakNet::ChallengeNonce nonce{}, otherNonce{};
    otherNonce[3] = 1;
    const auto* password = reinterpret_cast<const unsigned char*>("counter");
    const RakNet::PasswordProof proof = RakNet::ProvePassword(password, 7, nonce);
    EXPECT_TRUE(RakNet::ProofsMatch(proof, RakNet::ProvePassword(password, 7, nonce)));
    EXPECT_FALSE(RakNet::ProofsMatch(proof, RakNet::ProvePassword(password, 6, nonce)));
    EXPECT_FALSE(RakNet::ProofsMatch(proof, RakNet::ProvePassword(password, 7, otherNonce)));
    EXPECT_FALSE(RakNet::ProofsMatch(proof, RakNet::ProvePassword(nullptr, 0, nonce)));
}

TEST(KitFrame, RemoteCallsCarryNameTimestampAndPayloadBits)
{
    RakNet::BitStream payload;
    payload.WriteLowBits(0x5, 3);
    const uint64_t timestamp = 0x1122334455667788ull;
    const std::vector<unsigned char> bytes = CallBytes("__RPCNetworkDestroy", &payload, &timestamp);
    EXPECT_EQ(RakNet::kKitRemoteProcedureCall, bytes[0]);

    RakNet::RemoteCallFrame call;
    ASSERT_TRUE(RakNet::ReadRemoteCall(bytes.data(), bytes.size(), call));
    EXPECT_EQ("__RPCNetworkDestroy", call.name);
    EXPECT_TRUE(call.hasTimestamp);
    EXPECT_EQ(timestamp, call.timestamp);
    EXPECT_EQ(3u, call.payloadBits);
    EXPECT_EQ(0xA0, call.payload[0]);

    const std::vector<unsigned char> bare = CallBytes("A", nullptr, nullptr);
    ASSERT_TRUE(RakNet::ReadRemoteCall(bare.data(), bare.size(), call));
    EXPECT_FALSE(call.hasTimestamp);
    EXPECT_EQ(0u, call.payloadBits);
}

TEST(KitFrame, MalformedRemoteCallsAreRefused)
{
    RakNet::BitStream payload;
    payload.WriteLowBits(0xAB, 8);
    const std::vector<unsigned char> good = CallBytes("Ring", &payload, nullptr);
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"not a call", good});
    cases.back().bytes[0] = RakNet::kKitTimestamp;
    cases.push_back({"empty name", {RakNet::kKitRemoteProcedureCall, 0, 0, 0, 0, 0, 0}});
    cases.push_back({"name past the end", good});
    cases.back().bytes[1] = 200;
    cases.push_back({"unknown flag", good});
    cases.back().bytes[6] = 2;
    cases.push_back({"bit length beyond the bytes", good});
    cases.back().bytes[10] = 9;
    cases.push_back({"bit length of four billion", good});
    cases.back().bytes[7] = 0xFF;
    cases.push_back({"trailing byte", good});
    cases.back().bytes.push_back(0);
    cases.push_back({"truncated", good});
    cases.back().bytes.pop_back();
    cases.push_back({"timestamp announced, none there", good});
    cases.back().bytes[6] = 1;
    for (const Case& c : cases)
    {
        RakNet::RemoteCallFrame call;
        EXPECT_FALSE(RakNet::ReadRemoteCall(c.bytes.data(), c.bytes.size(), call)) << c.name;
    }
    RakNet::BitStream out;
    EXPECT_FALSE(RakNet::WriteRemoteCall(out, "", nullptr, nullptr));
    EXPECT_FALSE(RakNet::WriteRemoteCall(out, std::string(256, 'x'), nullptr, nullptr));
    EXPECT_EQ(0u, out.GetNumberOfBitsUsed());
}
