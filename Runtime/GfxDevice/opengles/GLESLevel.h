// The OpenGL ES levels the device runs at. 1 is ES 2.0; 2 to 5 are the ES 3
// family; 3 and up have compute.
#pragma once

enum GLESLevel : int
{
    kGLESLevelInvalid = 0,
    kGLESLevel20 = 1,
    kGLESLevel30 = 2,
    kGLESLevel31 = 3,
    kGLESLevel31Ext = 4,
    kGLESLevelNewest = 5,
};

constexpr int kGLAPIFamilyES = 5;

inline bool IsGLESLevel3(int level) { return level >= kGLESLevel30 && level <= kGLESLevelNewest; }
inline bool IsGLESLevel31(int level) { return level >= kGLESLevel31 && level <= kGLESLevelNewest; }
