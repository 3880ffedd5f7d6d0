/*
 * Gives the currently bound texture its GL storage, so the caller has to bind it first. Uploads
 * come through AllocateTextureStorage and render targets through AllocateTextureLevels, and both
 * choose between immutable and per-level storage with the same test. A texture that is already
 * immutable is left as it is, because GL refuses to allocate it twice.
 */
#include "Runtime/GfxDevice/opengles/TextureStorageGLES.h"

#include <algorithm>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/TextureFormatGLES.h"
#include "Runtime/Images/ImageSize.h"

namespace
{
bool CanUseImmutableStorage(const GLDispatchGLES& dispatch, uint32_t internalFormat)
{
    return dispatch.GetCaps().gles.hasTextureStorage && IsStorableInternalFormat(internalFormat);
}

void AllocateImmutableLevels(GLDispatchGLES& dispatch, int dimension, uint32_t internalFormat, int width, int height,
                             int depth, int levels)
{
    // For a cube map the 2D call allocates the six faces together.
    const GLenum target = dispatch.GetTextureTarget(dimension);
    if (dimension == kTextureDimension3D)
        dispatch.gl.glTexStorage3D(target, levels, internalFormat, width, height, depth);
    else
        dispatch.gl.glTexStorage2D(target, levels, internalFormat, width, height);
    // The parameter is the index of the last level, not a count: 5 levels give 4.
    if (dispatch.GetCaps().hasMipMaxLevel)
        dispatch.gl.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);
}
}  // namespace

bool IsBoundTextureImmutable(GLDispatchGLES& dispatch, int dimension)
{
    // Starts at 0 so that a query GL rejects, which writes nothing, reads as not immutable.
    GLint immutable = 0;
    dispatch.gl.glGetTexParameteriv(dispatch.GetTextureTarget(dimension), GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
    return immutable == 1;
}

int AllocateTextureStorage(GLDispatchGLES& dispatch, int dimension, uint32_t internalFormat, int width, int height,
                           int depth, int levels)
{
    if (!CanUseImmutableStorage(dispatch, internalFormat))
        return levels;
    // A texture filled again keeps the storage it was made with, which may
    // lack the smallest levels: writing those would fail.
    if (IsBoundTextureImmutable(dispatch, dimension))
    {
        // Preset to the request, so a query that writes nothing leaves the count unreduced.
        GLint allocated = levels;
        dispatch.gl.glGetTexParameteriv(dispatch.GetTextureTarget(dimension), GL_TEXTURE_IMMUTABLE_LEVELS, &allocated);
        return std::min(levels, static_cast<int>(allocated));
    }
    if (levels >= 2)
    {
        const int minimum = GetMinMipDimension(dimension, internalFormat);
        // Counts the chain from the smallest allowed size down to 1 x 1 and drops all of it but
        // its first level. With a minimum of 4 and depth 1 that count is 3, so a 256 x 256 chain
        // of 9 levels keeps 9 - 3 + 1 = 7 and ends at 4 x 4. A shorter chain than that keeps just
        // level 0.
        const int tooSmall = CalculateMipMapCount3D(minimum, minimum, depth);
        levels = levels < tooSmall ? 1 : levels - tooSmall + 1;
    }
    AllocateImmutableLevels(dispatch, dimension, internalFormat, width, height, depth, levels);
    return levels;
}

void AllocateTextureLevels(GLDispatchGLES& dispatch, int dimension, uint32_t internalFormat, int width, int height,
                           int depth, bool withMips, int samples)
{
    const int levels = withMips ? CalculateMipMapCount3D(width, height, std::max(depth, 1)) : 1;
    if (CanUseImmutableStorage(dispatch, internalFormat))
    {
        // A render target is drawn into level by level down to 1 x 1 (a
        // probe's convolution does), so it keeps every level of its chain.
        if (!IsBoundTextureImmutable(dispatch, dimension))
            AllocateImmutableLevels(dispatch, dimension, internalFormat, width, height, depth, levels);
        return;
    }
    const uint32_t image = GetTexImageInternalFormat(internalFormat);
    const uint32_t pixel = GetPixelFormatForInternalFormat(internalFormat);
    const uint32_t type = GetTypeForInternalFormat(internalFormat);
    const GLenum target = dispatch.GetTextureTarget(dimension);
    // Cube and 3D are decided first, so the sample count matters for the remaining dimensions
    // alone. The multisample entry point is itself tested because it may not be loaded.
    if (dimension == kTextureDimensionCube)
    {
        for (int face = 0; face < kCubeFaceCount; ++face)
            dispatch.gl.glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0,
                                     static_cast<GLint>(image), width, height, 0, pixel, type, nullptr);
    }
    else if (dimension == kTextureDimension3D)
        dispatch.gl.glTexImage3D(target, 0, static_cast<GLint>(image), width, height, depth, 0, pixel, type, nullptr);
    else if (samples > 1 && dispatch.GetCaps().gles.hasSamplerObjects && dispatch.gl.glTexStorage2DMultisample)
        dispatch.gl.glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, internalFormat, width, height,
                                              GL_TRUE);
    else
        dispatch.gl.glTexImage2D(target, 0, static_cast<GLint>(image), width, height, 0, pixel, type, nullptr);
    // Run for its allocation: level 0 has no data yet, but this defines the smaller levels so that
    // they can be attached and drawn into.
    if (withMips)
        dispatch.gl.glGenerateMipmap(target);
}
