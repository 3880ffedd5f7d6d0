// Fuzz target: the fields of a script class read from a serialized stream
// by the plain, byte-swapped and converting readers. The first byte picks
// the reader; the rest is the stream (for the converting reader, the
// class's own tree describes it, so every count and position comes from
// the bytes).
#include <cstddef>
#include <cstdint>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScriptFieldRead.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/String.h"

namespace fuzzscripts
{
enum class Mood : uint8_t
{
    kCalm,
};

struct Point
{
    int32_t x;
    float y;
};

class Node : public ostrac::Object
{
public:
    int32_t value = 0;
    ostrac::Ref<ostrac::String> label;
    ostrac::Array<Point> points;
};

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
    OSTRAC_FIELDS(flag, small, big, precise, mood, text, point, node, numbers, values, names, points, nodes);
}

void FuzzSetUp()
{
    StartFuzzScriptFields();
    ScriptFieldTree(ostrac::ClassOf<fuzzscripts::Fixture>());
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes;
    bytes.assign(input.bytes, input.bytes + input.size);
    ostrac::Ref<fuzzscripts::Fixture> fixture = ostrac::New<fuzzscripts::Fixture>();
    ReadScriptFields(input.selector, bytes, fixture.Get(), ostrac::ClassOf<fuzzscripts::Fixture>());
}
