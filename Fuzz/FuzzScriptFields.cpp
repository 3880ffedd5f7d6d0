// Fuzz target: the fields of a script class read from a serialized stream
// by the plain, byte-swapped and converting readers. The first byte picks
// the reader; the rest is the stream (for the converting reader, the
// class's own tree describes it, so every count and position comes from
// the bytes).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScripting.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/Serialization/TransferScriptFields.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Player/RuntimeStartup.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace fuzzscripts
{
// One byte wide, so the readers meet an enum narrower than an int. The stream can hold values that
// have no name here.
enum class Mood : uint8_t
{
    kCalm,
};

// A value type: it lies inside its owner, both as a single field and as an array element.
struct Point
{
    int32_t x;
    float y;
};

// Reached through references from Fixture. It refers to no further Node, so the nesting ends at
// Fixture, Node, Point however the bytes are chosen.
class Node : public ostrac::Object
{
public:
    int32_t value = 0;
    ostrac::Ref<ostrac::String> label;
    ostrac::Array<Point> points;
};

// The root object each input is read into. Its fields mix scalars of one to eight bytes with
// strings, an inline struct, a nested object, arrays and a list, so that counts and references of
// each kind come from the stream.
class Fixture : public ostrac::Object
{
public:
    bool flag = false;
    int16_t small = 0;
    int64_t big = 0;
    double precise = 0;
    Mood mood = Mood::kCalm;
    ostrac::Ref<ostrac::String> text;
    Point point{};
    ostrac::Ref<Node> node;
    ostrac::Array<int32_t> numbers;
    ostrac::Ref<ostrac::List<float>> values;
    ostrac::Array<ostrac::Ref<ostrac::String>> names;
    ostrac::Array<Point> points;
    ostrac::Array<ostrac::Ref<Node>> nodes;
};
} // namespace fuzzscripts

OSTRAC_GAME_ENUM(fuzzscripts::Mood);
OSTRAC_GAME_STRUCT(fuzzscripts::Point)
{
    // Marks the type as one that may be stored inside another object's fields. Fixture does
    // without the mark, since it is handed to TransferScriptFields directly and is no field of
    // another class.
    klass.Serializable();
    OSTRAC_FIELDS(x, y);
}
OSTRAC_GAME_CLASS(fuzzscripts::Node, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(value, label, points);
}
OSTRAC_GAME_CLASS(fuzzscripts::Fixture, ostrac::Object)
{
    // The tree and the readers both go by the fields the class lists, so a member added to Fixture
    // has to be named here to take part.
    OSTRAC_FIELDS(flag, small, big, precise, mood, text, point, node, numbers, values, names, points, nodes);
}

namespace
{
// Null until FuzzSetUp builds it, then shared unchanged by all inputs. The converting reader is
// given its root, so it has to outlive the reads.
TypeTree* g_Tree = nullptr;

// The script manager with the game assembly loaded, as the player has it.
void LoadScriptManager()
{
    DynamicArray<uint8_t> stored;
    const int32_t scriptCount = 0;
    const int32_t nameCount = 1;
    // Eight characters: no alignment padding follows.
    const char name[] = "Game.dll";
    // sizeof counts the terminator, 9 in all, and the stored length leaves it out. The whole
    // stream is 4 + 4 + 4 + 8 = 20 bytes.
    const int32_t nameLength = sizeof(name) - 1;
    std::vector<uint8_t> bytes;
    const auto put = [&bytes](const void* data, size_t size) {
        const uint8_t* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    put(&scriptCount, 4);
    put(&nameCount, 4);
    put(&nameLength, 4);
    put(name, static_cast<size_t>(nameLength));
    stored.assign(bytes.begin(), bytes.end());

    MonoManager* manager = ProduceObject<MonoManager>();
    MemoryCacheReader reader(stored);
    BinaryReadTransfer transfer(0, kMemBaseObjectId);
    transfer.GetCachedReader().InitRead(reader, 0, stored.size());
    manager->VirtualTransferRead(transfer);
    transfer.GetCachedReader().End();
    // The manager has read its names before it enters the context and is woken. The context goes
    // on pointing to it, so it is not destroyed here.
    SetManagerPtrInContext(5, manager);
    manager->AwakeFromLoad(0);
}

template <class Transfer>
void ReadStreamed(const DynamicArray<uint8_t>& bytes, fuzzscripts::Fixture& fixture)
{
    MemoryCacheReader reader(bytes);
    Transfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    TransferScriptFields(transfer, &fixture, ostrac::ClassOf<fuzzscripts::Fixture>(), nullptr);
    transfer.GetCachedReader().End();
    // Holds for bytes that end early or carry absurd counts too: once End has run, no block of the
    // input may still be locked.
    FuzzCheck(reader.GetLockCount() == 0);
}

void ReadConverting(const DynamicArray<uint8_t>& bytes, fuzzscripts::Fixture& fixture, bool swapped)
{
    MemoryCacheReader reader(bytes);
    // Byte order is a flag on this one reader, whereas the streamed reads have a separate reader
    // type for it.
    ConvertingReadTransfer transfer(g_Tree->Root(), 0, swapped ? uint32_t(kTransferSwapByteOrder) : 0u,
                                    kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    ConversionFunction converter = nullptr;
    // The root's name and type must match those FuzzSetUp wrote into g_Tree, or the fields below
    // would have no stored counterpart to be found in.
    transfer.BeginField("Base", "MonoBehaviour", &converter, true);
    TransferScriptFields(transfer, &fixture, ostrac::ClassOf<fuzzscripts::Fixture>(), nullptr);
    transfer.EndField();
    transfer.GetCachedReader().End();
    FuzzCheck(reader.GetLockCount() == 0);
}
} // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterObjectModelClasses();
    RegisterMonoBehaviourClass();
    RegisterMonoManagerClass();
    RegisterMonoScriptClass();
    StartObjectModel();
    StartFuzzScripting();
    LoadScriptManager();
    // Built last, because the field walk needs Fixture's class and the script runtime to be up. It
    // runs without an instance, so the tree depends on the class alone.
    g_Tree = new TypeTree();
    TypeTreeTransfer transfer(*g_Tree, 0, nullptr, 0);
    transfer.BeginField("Base", "MonoBehaviour", nullptr, kNoTransferMetaFlags);
    TransferScriptFields(transfer, nullptr, ostrac::ClassOf<fuzzscripts::Fixture>(), nullptr);
    transfer.EndField();
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes;
    bytes.assign(input.bytes, input.bytes + input.size);
    // A new object for each input, so no field keeps a value from the previous one and a failure
    // can be repeated from its input alone.
    ostrac::Ref<fuzzscripts::Fixture> fixture = ostrac::New<fuzzscripts::Fixture>();
    // Only the low two bits count: 0 is plain, 1 swapped, 2 converting and 3 converting with
    // swapped bytes, so a selector of 6 acts like 2.
    switch (input.selector & 3)
    {
    case 0:
        ReadStreamed<BinaryReadTransfer>(bytes, *fixture);
        break;
    case 1:
        ReadStreamed<SwappedBinaryReadTransfer>(bytes, *fixture);
        break;
    default:
        ReadConverting(bytes, *fixture, (input.selector & 1) != 0);
        break;
    }
}
