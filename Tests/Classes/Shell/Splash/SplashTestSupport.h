// A bundle folder of its own for splash tests: its Info.plist keys and
// one-coloured launch images.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Shell/App/FramePng.h"
#include "Classes/Shell/Views/StatusBarSettings.h"
#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/StandardPaths.h"
#include "Tests/Support/StartupTestSupport.h"

inline const char* const kAllOrientations =
    "<key>UISupportedInterfaceOrientations</key><array>"
    "<string>UIInterfaceOrientationPortrait</string><string>UIInterfaceOrientationPortraitUpsideDown</string>"
    "<string>UIInterfaceOrientationLandscapeLeft</string><string>UIInterfaceOrientationLandscapeRight</string>"
    "</array>";

// A bundle folder of its own whose Info.plist holds the given keys.
class BundleFolder
{
public:
    explicit BundleFolder(const std::string& keys) : m_Path(MakeEmptyDataFolder())
    {
        std::ofstream(std::filesystem::path(m_Path) / "Info.plist")
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << keys << "</dict></plist>";
        SetAppBundlePath(m_Path.c_str());
        ResetBundleInfo();
        ResetStatusBarSettings();
    }
    ~BundleFolder()
    {
        SetAppBundlePath(nullptr);
        ResetBundleInfo();
        ResetStatusBarSettings();
    }
    BundleFolder(const BundleFolder&) = delete;
    BundleFolder& operator=(const BundleFolder&) = delete;

    // A width x height PNG of one colour, named as a launch image.
    void AddImage(const std::string& name, int width, int height, const uint8_t rgba[4]) const
    {
        AddTwoColourImage(name, width, height, rgba, rgba);
    }
    // The top half of one colour and the bottom half of another.
    void AddTwoColourImage(const std::string& name, int width, int height, const uint8_t top[4],
                           const uint8_t bottom[4]) const
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        // The PNG writer takes rows bottom first.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::copy_n(y < height / 2 ? bottom : top, 4, &pixels[(static_cast<size_t>(y) * width + x) * 4]);
        ASSERT_TRUE(WriteFramePng(m_Path + "/" + name + ".png", width, height, pixels.data()));
    }

private:
    std::string m_Path;
};

