// A shader description with 200 variants per program stage, scanned and
// parsed, and scanned, parsed and built on a null device that counts the
// GPU programs it compiles, beside pugixml parsing an XML document of the
// same byte size. The floor is the scanner alone over the same text: the
// least any parse of the language pays. After the table, prints the parse's
// time per byte as a ratio of pugixml's and the programs compiled per stage.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderDescriptionParse.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Runtime/Shaders/Shadrix/ShadrixScanner.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kVariantsPerStage = 200;
// These strings must match the names of the benchmark functions below, since PrintRatios looks up
// the measured rates by them.
const char* const kParse = "BM_ShadrixParse";
const char* const kPeer = "BM_PugixmlParse";
const char* const kFloor = "BM_ShadrixScanOnly";

// Counts each request for a GPU program and passes it on to the null device. The count is raised
// before the call, so a program that fails to compile is counted as well.
class CountingDevice : public GfxDeviceNull
{
public:
    GpuProgram* CreateGpuProgram(const std::string& text, GpuProgramCreationOutput& output) override
    {
        ++compiled;
        return GfxDeviceNull::CreateGpuProgram(text, output);
    }
    // Grows for the whole run and is not reset between benchmarks, so a reader has to take the
    // difference of two readings.
    int compiled = 0;
};

struct Environment
{
    Environment()
    {
        // The runtime starts first, then the counting device becomes the current one, and only
        // then are the shader globals set up.
        StartRuntime();
        device = new CountingDevice;
        SetGfxDevice(device);
        InitializeShaderGlobals();
        text = "Shader \"Bench/Variants\" {\n Properties { _Color (\"Tint\", Color) = (1, 1, 1, 1) }\n"
               " SubShader { Tags { \"Queue\" = \"Geometry\" }\n  Pass { Blend SrcAlpha OneMinusSrcAlpha ZWrite Off\n";
        // Both stages get the same 200 variants, 400 in all. Within a stage no two variants share
        // a keyword pair: variant 61 has KEYWORD_1 and OTHER_1, variant 199 has KEYWORD_19 and
        // OTHER_3. The matrix name and the program text also carry the variant's number, so the
        // programs of one stage differ in their text.
        for (const char* stage : {"vp", "fp"})
        {
            text += FormatString("   Program \"%s\" {\n", stage);
            for (int i = 0; i < kVariantsPerStage; ++i)
                text += FormatString("    SubProgram \"gles3 \" { Keywords { \"KEYWORD_%d\" \"OTHER_%d\" }\n"
                                     "     Bind \"vertex\" Vertex Vector 0 [_Color] Matrix 16 [_Object%d]\n"
                                     "     \"!!GLES3 #version 300 es\\nvoid main() { gl_Position = vec4(%d); }\"\n"
                                     "    }\n",
                                     i % 60, i / 60, i, i);
            text += "   }\n";
        }
        text += "  }\n }\n Fallback Off\n}\n";
        xml = "<?xml version=\"1.0\"?>\n<shader name=\"Bench/Variants\">\n";
        // Whole elements are added until the XML is at least as long as the shader text, so it
        // ends up longer by less than one element plus the closing tag. Each benchmark reports its
        // own byte count, so this excess does not distort the rates.
        for (int i = 0; xml.size() < text.size(); ++i)
            xml += FormatString("  <subprogram stage=\"vp\" platform=\"gles3\" keywords=\"KEYWORD_%d OTHER_%d\">"
                                "<bind source=\"vertex\" target=\"Vertex\"/><vector index=\"0\" name=\"_Color\"/>"
                                "<text>!!GLES3 #version 300 es void main() { gl_Position = vec4(%d); }</text>"
                                "</subprogram>\n",
                                i % 60, i / 60, i);
        xml += "</shader>\n";
    }
    CountingDevice* device;
    std::string text;
    std::string xml;
};

Environment& Env()
{
    // Built by the first benchmark that asks for it, ahead of that benchmark's timed loop, and
    // never destroyed.
    static Environment* environment = new Environment;
    return *environment;
}

void BM_ShadrixScanOnly(benchmark::State& state)
{
    const std::string& text = Env().text;
    ShaderErrors errors;
    StackAllocator arena(0x8000, "ALLOC_TEMP_STRINGS");
    for (auto _ : state)
    {
        // The scanner's targets outlive a call, so the errors and the arena are handed over here
        // rather than with the text.
        Shadrix::InstallScanTargets(&errors, &arena);
        Shadrix::BeginScanBytes(text.data(), text.size());
        int tokens = 0;
        // Token 0 ends the text and is not counted. The three kinds that carry text have it
        // released before the next token is scanned.
        for (int token = Shadrix::ScanToken(); token != 0; token = Shadrix::ScanToken(), ++tokens)
            if (token == Shadrix::kTokenString || token == Shadrix::kTokenIdentifier ||
                token == Shadrix::kTokenPropertyRef)
                Shadrix::ReleaseTokenText(Shadrix::GetTokenValue().text);
        Shadrix::EndScan();
        benchmark::DoNotOptimize(tokens);
    }
    // The errors and the arena are locals of this function, so the scanner must not keep pointers
    // to them after it returns.
    Shadrix::InstallScanTargets(nullptr, nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ShadrixParse(benchmark::State& state)
{
    const std::string& text = Env().text;
    for (auto _ : state)
    {
        // The errors and the parsed shader live for one iteration, so the time includes freeing
        // them.
        ShaderErrors errors;
        auto parsed = Shadrix::ParseShaderDescription(text.data(), text.size(), kGfxRendererNull, errors);
        benchmark::DoNotOptimize(parsed.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ShadrixParseAndBuild(benchmark::State& state)
{
    Environment& env = Env();
    // The library may call this function several times with growing iteration counts, while the
    // device's count runs on.
    const int before = env.device->compiled;
    int64_t builds = 0;
    for (auto _ : state)
    {
        ShaderErrors errors;
        std::vector<std::string> dependencies;
        std::unique_ptr<Shadrix::ParsedShader> parsed;
        Shadrix::RuntimeShader* runtime = Shadrix::ParseAndBuildShader(env.text.data(), env.text.size(), dependencies,
                                                                       true, parsed, errors, kGfxRendererNull, nullptr);
        benchmark::DoNotOptimize(runtime);
        // The built shader is deleted inside the loop, so its deletion is timed and shaders do not
        // pile up; the parsed description is still alive at this point.
        LabelDeleteObject(runtime, kMemShaderId);
        ++builds;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * env.text.size()));
    // The 2.0 stands for the two stages, vp and fp. Ten builds that compile 20 programs give 1;
    // compiling every variant would give 200.
    state.counters["programs_per_stage"] = static_cast<double>(env.device->compiled - before) / (2.0 * builds);
}

void BM_PugixmlParse(benchmark::State& state)
{
    const std::string& xml = Env().xml;
    for (auto _ : state)
    {
        pugi::xml_document document;
        // load_buffer leaves the source text untouched and parses a copy of its own, so every
        // iteration sees the same input and pays for that copy.
        benchmark::DoNotOptimize(document.load_buffer(xml.data(), xml.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

BENCHMARK(BM_ShadrixScanOnly);
BENCHMARK(BM_ShadrixParse);
BENCHMARK(BM_ShadrixParseAndBuild);
BENCHMARK(BM_PugixmlParse);

void PrintRatios(const RatioReporter& reporter)
{
    const double parse = reporter.Counter(kParse, "bytes_per_second");
    const double peer = reporter.Counter(kPeer, "bytes_per_second");
    const double floor = reporter.Counter(kFloor, "bytes_per_second");
    // Time per byte is the inverse of the rate, hence the peer's rate is on top: a parse at 100
    // MB/s against pugixml at 150 MB/s prints 1.50. The check also keeps zero rates out of the
    // divisions.
    if (parse > 0 && peer > 0 && floor > 0)
        std::printf("Shadrix parse %.1f MB/s, scanner floor %.1f MB/s, pugixml %.1f MB/s: time per byte %.2f x "
                    "pugixml's (goal at most 2), floor %.2f x\n",
                    parse / 1e6, floor / 1e6, peer / 1e6, peer / parse, peer / floor);
    std::printf("GPU programs compiled per stage per build: %.2f (goal 1)\n",
                reporter.Counter("BM_ShadrixParseAndBuild", "programs_per_stage"));
}
}  // namespace

int main(int argc, char** argv)
{
    // Passes a function instead of a list of name pairs, because the report needs rates per byte
    // and a counter. The runtime is started by the first call of Env, not here.
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
