// What tests of the built program share: a run of it with its console text
// (its exit status checked), and a frame it captured as PNG read back as
// RGBA pixels with a top-left origin.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace program_runs
{
// The headless screen of runs whose frames are compared with one another
// rather than with places of the full-size screen: a quarter of the pixels
// takes about half of a sanitized run's time, most of it the rasteriser's.
constexpr const char* kComparedRunScreenSize = "568x320";

struct Rgb
{
    int r, g, b;
};

struct RgbaFrame
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Rgb At(int x, int y) const
    {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

// The program (PELLMORA_EXECUTABLE) with the arguments, standard error with
// standard output; a failing exit fails the test.
inline std::string RunProgramOutput(const std::string& executable, const std::string& arguments)
{
    const std::string command = executable + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        output.append(buffer, read);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    return output;
}

// An empty frame when the file cannot be read.
inline RgbaFrame ReadRgbaPng(const std::string& path)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    RgbaFrame frame;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return frame;
    image.format = PNG_FORMAT_RGBA;
    frame.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, frame.rgba.data(), 0, nullptr))
        return RgbaFrame();
    frame.width = static_cast<int>(image.width);
    frame.height = static_cast<int>(image.height);
    return frame;
}
}  // namespace program_runs
