// The data builder over one scene of 1,000, 10,000 and 100,000 game objects
// (each a transform under the previous tenth's, with a box collider), beside
// the floor: parsing the same text with the YAML library the builder reads
// it with. After the table each size's build time is printed as a ratio of
// its parse, and the largest build's peak resident memory is a counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <yaml-cpp/yaml.h>

#include "Benchmarks/RatioReporter.h"
#include "Tools/DataBuilder/BuilderRuntime.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

namespace
{
// A content folder holding one generated scene, removed with the process.
struct GeneratedContent
{
    explicit GeneratedContent(int gameObjects)
    {
        root = std::filesystem::temp_directory_path() /
               ("pellmora-builder-scale-" + std::to_string(::getpid()) + "-" + std::to_string(gameObjects));
        std::filesystem::create_directories(root / "content");
        scene = root / "content" / "Scene.yaml";
        std::ofstream out(scene);
        out << "file: level0\nobjects:\n";
        for (int i = 0; i < gameObjects; ++i)
        {
            const long long gameObject = 3LL * i + 1;
            out << "  - id: " << gameObject << "\n    class: GameObject\n    m_Name: Object " << i
                << "\n    m_IsActive: true\n    components:\n      - {id: " << gameObject + 1
                << ", class: Transform, m_LocalPosition: {x: " << i % 100 << ", y: 0, z: " << i / 100
                << "}, m_Father: ";
            // Ten children per parent: a hierarchy, not a flat list.
            if (i == 0)
                out << "null}\n";
            else
                out << "{id: " << 3LL * ((i - 1) / 10) + 2 << "}}\n";
            out << "      - {id: " << gameObject + 2
                << ", class: BoxCollider, m_Enabled: true, m_Size: {x: 1, y: 1, z: 1}}\n";
        }
    }
    ~GeneratedContent()
    {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

    std::filesystem::path root;
    std::filesystem::path scene;
};

void BM_BuildScene(benchmark::State& state)
{
    GeneratedContent content(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        const std::string built = (content.root / "built").string();
        if (!BuildDataFolder(built, (content.root / "content").string()))
        {
            state.SkipWithError("the generated scene did not build");
            return;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ParseSceneText(benchmark::State& state)
{
    GeneratedContent content(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(YAML::LoadFile(content.scene.string()));
}

BENCHMARK(BM_ParseSceneText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
// The largest last, so that its peak memory is its own.
BENCHMARK(BM_BuildScene)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char** argv)
{
    StartBuilderRuntime();
    const int status = RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        reporter.PrintTimeRatios(
            {{"building 1,000 game objects over parsing their text", "BM_BuildScene/1000/iterations:1",
              "BM_ParseSceneText/1000/iterations:1"},
             {"building 10,000 game objects over parsing their text", "BM_BuildScene/10000/iterations:1",
              "BM_ParseSceneText/10000/iterations:1"},
             {"building 100,000 game objects over parsing their text", "BM_BuildScene/100000/iterations:1",
              "BM_ParseSceneText/100000/iterations:1"}});
    });
    StopBuilderRuntime();
    return status;
}
