// A script component's network state: its OnSerializeNetworkView writes its
// values through a stream bound to the state packer and another script
// reads them back, also as a network view that observes it packs it;
// values within their threshold of the last sent state
// report no change, and a received value that is not finite never reaches
// the script; the message info reaches the script; a stream kept past
// its call is unbound; an inactive script is not asked.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "BindingTestFixture.h"
#include "EngineClassesForScripts.h"
#include "Managed/Engine/BitStream.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/NetworkMessageInfo.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkObservedState.h"
#include "Runtime/Networking/NetworkScriptState.h"
#include "Runtime/Networking/NetworkStatePacker.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/ObjectOperations/AddComponent.h"

namespace networkscriptstate
{
// What the last call saw, for the test to read.
struct Seen
{
    int calls = 0;
    bool reading = false;
    MoxelEngine::NetworkMessageInfo info{};
    ostrac::Ref<MoxelEngine::BitStream> stream;
};
inline Seen g_Seen;

constexpr float kPriceThreshold = 0.01f;

// A shelf whose stock travels with its network view.
class StockShelf : public MoxelEngine::MonoBehaviour
{
public:
    void OnSerializeNetworkView(MoxelEngine::BitStream* stream, MoxelEngine::NetworkMessageInfo info)
    {
        ++g_Seen.calls;
        g_Seen.reading = stream->isReading();
        g_Seen.info = info;
        g_Seen.stream = stream;
        stream->Serialize(books);
        stream->Serialize(price, kPriceThreshold);
        stream->Serialize(place);
        stream->Serialize(open);
        stream->Serialize(label);
        stream->Serialize(keeper);
        stream->Serialize(till);
    }

    int32_t books = 0;
    float price = 0.0f;
    MoxelEngine::Vector3 place{};
    bool open = false;
    uint8_t label = 0;
    MoxelEngine::NetworkPlayer keeper{-1};
    MoxelEngine::NetworkViewID till{};
};
}  // namespace networkscriptstate

OSTRAC_GAME_CLASS(networkscriptstate::StockShelf, MoxelEngine::MonoBehaviour) {}

namespace
{
using networkscriptstate::g_Seen;
using networkscriptstate::StockShelf;
using ostrac::Ref;

class NetworkScriptState : public BindingTest
{
protected:
    NetworkScriptState() { g_Seen = {}; }
    ~NetworkScriptState() override { g_Seen = {}; }

    Ref<StockShelf> MakeShelf(bool active = true)
    {
        Ref<MoxelEngine::GameObject> owner = Create("StockShelf");
        owner->SetActive(active);
        return owner->AddComponent<StockShelf>();
    }
    static ::MonoBehaviour& Native(const Ref<StockShelf>& shelf) { return *NativeOf<::MonoBehaviour>(shelf.Get()); }

    static void Fill(StockShelf& shelf)
    {
        shelf.books = 42;
        shelf.price = 7.5f;
        shelf.place = {1.0f, 2.0f, -3.0f};
        shelf.open = true;
        shelf.label = 200;
        shelf.keeper = {3};
        shelf.till = {2, 1025, 1};
    }
};

TEST_F(NetworkScriptState, AScriptsStateWrittenIsReadBackByAnotherScript)
{
    Ref<StockShelf> sender = MakeShelf();
    Fill(*sender);
    ASSERT_EQ(NetworkObservedKind::kScript, FindObservedKind(Native(sender)));
    NetworkMessageInfo sent;
    sent.viewID = NetworkViewID(0, 12, NetworkViewID::kAllocatedViewID);
    RakNet::BitStream stream;
    NetworkStatePacker writer(&stream, false);
    WriteObservedState(NetworkObservedKind::kScript, Native(sender), writer, sent);
    ASSERT_EQ(1, g_Seen.calls);
    EXPECT_FALSE(g_Seen.reading);
    EXPECT_EQ(-1.0, g_Seen.info.timestamp());
    EXPECT_EQ(-1, g_Seen.info.sender().index);
    EXPECT_EQ(12u, g_Seen.info.viewID().m_ID);
    EXPECT_TRUE(writer.HasChanged());

    Ref<StockShelf> receiver = MakeShelf();
    NetworkMessageInfo received;
    received.timestamp = 2.5;
    received.sender = 1;
    received.viewID = sent.viewID;
    NetworkStatePacker reader(&stream, true);
    EXPECT_EQ(ObservedStateRead::kApplied,
              ReadObservedState(NetworkObservedKind::kScript, Native(receiver), reader, received));
    EXPECT_TRUE(g_Seen.reading);
    EXPECT_EQ(2.5, g_Seen.info.timestamp());
    EXPECT_EQ(1, g_Seen.info.sender().index);
    EXPECT_EQ(42, receiver->books);
    EXPECT_EQ(7.5f, receiver->price);
    EXPECT_EQ(-3.0f, receiver->place.z);
    EXPECT_TRUE(receiver->open);
    EXPECT_EQ(200, receiver->label);
    EXPECT_EQ(3, receiver->keeper.index);
    EXPECT_EQ(sender->till, receiver->till);
}

// A view observing the script packs the script's state behind its header
// (timestamp marker, time, identifier, view ID), and the script hears the
// view's ID with no sender or time of its own.
TEST_F(NetworkScriptState, AViewObservingTheScriptPacksTheScriptsState)
{
    RegisterEngineClassesForScripts({&RegisterClassInfoOf<NetworkView>});
    Ref<StockShelf> sender = MakeShelf();
    Fill(*sender);
    ::MonoBehaviour& native = Native(sender);
    TempString error;
    auto* view = static_cast<NetworkView*>(AddComponent(*native.GetGameObjectPtr(), NetworkView::kClassID, &error));
    ASSERT_NE(nullptr, view) << error.c_str();
    view->SetObserved(&native);
    RakNet::BitStream stream;
    std::vector<uint8_t> state;
    EXPECT_TRUE(view->PackState(stream, nullptr, kStateUpdate, state));
    ASSERT_EQ(1, g_Seen.calls);
    EXPECT_EQ(-1.0, g_Seen.info.timestamp());
    EXPECT_EQ(-1, g_Seen.info.sender().index);
    EXPECT_EQ(view->GetViewID().GetIDNumber(), g_Seen.info.viewID().m_ID);

    uint8_t marker = 0;
    uint64_t time = 0;
    uint8_t identifier = 0;
    NetworkViewID id;
    ASSERT_TRUE(stream.ReadBigEndian(marker) && stream.ReadBigEndian(time) && stream.ReadBigEndian(identifier));
    ASSERT_TRUE(id.Read(stream));
    EXPECT_EQ(RakNet::kKitTimestamp, marker);
    EXPECT_EQ(kStateUpdate, identifier);
    Ref<StockShelf> receiver = MakeShelf();
    NetworkStatePacker reader(&stream, true);
    EXPECT_EQ(ObservedStateRead::kApplied,
              ReadObservedState(NetworkObservedKind::kScript, Native(receiver), reader, NetworkMessageInfo{}));
    EXPECT_EQ(42, receiver->books);
    EXPECT_EQ(sender->till, receiver->till);
}

// Against the last sent state a price within its threshold is unchanged,
// and a state cut short reads as short, its later values kept.
TEST_F(NetworkScriptState, DeltasFollowTheScriptsThresholdsAndAShortStateIsReported)
{
    Ref<StockShelf> shelf = MakeShelf();
    Fill(*shelf);
    const NetworkMessageInfo info;
    std::vector<uint8_t> first;
    RakNet::BitStream stream;
    {
        NetworkStatePacker packer(&stream, nullptr, 0, &first, false);
        WriteObservedState(NetworkObservedKind::kScript, Native(shelf), packer, info);
        EXPECT_TRUE(packer.HasChanged());
    }
    struct Step
    {
        float price;
        bool changed;
    };
    for (const Step step : {Step{7.505f, false}, Step{7.52f, true}})
    {
        shelf->price = step.price;
        std::vector<uint8_t> next;
        RakNet::BitStream again;
        NetworkStatePacker packer(&again, first.data(), first.size(), &next, false);
        WriteObservedState(NetworkObservedKind::kScript, Native(shelf), packer, info);
        EXPECT_EQ(step.changed, packer.HasChanged()) << step.price;
    }

    RakNet::BitStream shortStream;
    shortStream.WriteBigEndian<int32_t>(9);
    Ref<StockShelf> receiver = MakeShelf();
    NetworkStatePacker reader(&shortStream, true);
    EXPECT_EQ(ObservedStateRead::kShort,
              ReadObservedState(NetworkObservedKind::kScript, Native(receiver), reader, info));
    EXPECT_EQ(9, receiver->books);
    EXPECT_EQ(0.0f, receiver->price);
}

// A received price that is not finite stays away from the script, which
// keeps its own; the state reads as not finite.
TEST_F(NetworkScriptState, AValueThatIsNotFiniteNeverReachesTheScript)
{
    Ref<StockShelf> sender = MakeShelf();
    Fill(*sender);
    sender->price = std::numeric_limits<float>::quiet_NaN();
    RakNet::BitStream stream;
    NetworkStatePacker writer(&stream, false);
    WriteObservedState(NetworkObservedKind::kScript, Native(sender), writer, NetworkMessageInfo{});
    Ref<StockShelf> receiver = MakeShelf();
    receiver->price = 3.0f;
    NetworkStatePacker reader(&stream, true);
    EXPECT_EQ(ObservedStateRead::kNotFinite,
              ReadObservedState(NetworkObservedKind::kScript, Native(receiver), reader, NetworkMessageInfo{}));
    EXPECT_EQ(3.0f, receiver->price);
}

TEST_F(NetworkScriptState, AStreamKeptPastItsCallIsUnbound)
{
    Ref<StockShelf> shelf = MakeShelf();
    RakNet::BitStream stream;
    NetworkStatePacker packer(&stream, false);
    SerializeScriptState(Native(shelf), packer, NetworkMessageInfo{});
    ASSERT_TRUE(g_Seen.stream);
    const RaisedException unbound{"System.NullReferenceException", "GetRef"};
    EXPECT_EQ(unbound, RaisedBy([&] { g_Seen.stream->isWriting(); }));
    int32_t value = 5;
    EXPECT_EQ(unbound, RaisedBy([&] { g_Seen.stream->Serialize(value); }));
    // A stream whose pointer a script set itself names no bound packer either.
    g_Seen.stream->m_Ptr = &packer;
    EXPECT_EQ(unbound, RaisedBy([&] { g_Seen.stream->Serialize(value); }));
    g_Seen.stream->m_Ptr = nullptr;
}

TEST_F(NetworkScriptState, AScriptOnAnInactiveGameObjectIsNotAsked)
{
    Ref<StockShelf> shelf = MakeShelf(false);
    RakNet::BitStream stream;
    NetworkStatePacker packer(&stream, false);
    SerializeScriptState(Native(shelf), packer, NetworkMessageInfo{});
    EXPECT_EQ(0, g_Seen.calls);
    EXPECT_EQ(0u, stream.GetNumberOfBitsUsed());
}
}  // namespace
