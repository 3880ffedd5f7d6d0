// Frames the program wrote as PNG, read back for the tests that look at
// what a run showed: pixels as bytes and probes of expected colours.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct Rgb
{
    int r, g, b;
};

struct Frame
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

// An empty frame when the file cannot be read.
inline Frame ReadPng(const std::string& path)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    Frame frame;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return frame;
    image.format = PNG_FORMAT_RGBA;
    frame.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, frame.rgba.data(), 0, nullptr))
        return Frame();
    frame.width = static_cast<int>(image.width);
    frame.height = static_cast<int>(image.height);
    return frame;
}

struct Probe
{
    const char* what;
    int x, y;
    Rgb expected;
    int tolerance;
};

inline void ExpectProbes(const Frame& frame, const Probe* begin, const Probe* end)
{
    for (const Probe* probe = begin; probe != end; ++probe)
    {
        const Rgb actual = frame.At(probe->x, probe->y);
        EXPECT_NEAR(probe->expected.r, actual.r, probe->tolerance) << probe->what;
        EXPECT_NEAR(probe->expected.g, actual.g, probe->tolerance) << probe->what;
        EXPECT_NEAR(probe->expected.b, actual.b, probe->tolerance) << probe->what;
    }
}
