// Cached program, capability, texture-unit and sampler bindings, and the
// texture and sampler objects they bind.
#include <algorithm>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
// Whatever a texture asks, GL is given an anisotropy it takes: at least 1
// (off), at most the device's limit.
int ClampAnisotropy(int anisotropy, const DeviceCaps& caps)
{
    // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when its
    // low bound exceeds its high one. With a limit of 16, a request of 0 gives 1 and 32 gives 16;
    // with a limit of 0, both give 1.
    return std::clamp(anisotropy, 1, std::max(caps.maxAnisotropy, 1));
}
}  // namespace

// While cacheValid is false the comparison is bypassed, so the program is sent again and the entry
// rewritten. The patch flag is stored only past that test, so a program must come with the same
// flag each time.
void GLDispatchGLES::UseProgram(uint32_t program, bool usesPatches)
{
    if (m_Cache.cacheValid && m_Cache.currentProgram == program)
        return;
    m_Cache.currentProgram = program;
    m_Cache.programUsesPatches = usesPatches;
    gl.glUseProgram(program);
}

void GLDispatchGLES::Enable(int capability)
{
    // The capability is a bit index, not a GL enum, and must stay within 0 to 63; index 3 gives
    // mask 8. The one is 64 bits wide because shifting a 32-bit int by 32 or more is undefined.
    const uint64_t bit = uint64_t{1} << capability;
    if (m_Cache.cacheValid && (m_Cache.enabledCapabilities & bit) != 0)
        return;
    m_Cache.enabledCapabilities |= bit;
    gl.glEnable(GetGLCapability(capability));
}

void GLDispatchGLES::Disable(int capability)
{
    const uint64_t bit = uint64_t{1} << capability;
    if (m_Cache.cacheValid && (m_Cache.enabledCapabilities & bit) == 0)
        return;
    m_Cache.enabledCapabilities &= ~bit;
    gl.glDisable(GetGLCapability(capability));
}

void GLDispatchGLES::SetPatchVertices(int count)
{
    if (m_Cache.cacheValid && m_Cache.patchVertices == count)
        return;
    // The count is kept even where the entry point is absent; no GL call is made then.
    m_Cache.patchVertices = count;
    if (gl.glPatchParameteri != nullptr)
        gl.glPatchParameteri(GL_PATCH_VERTICES, count);
}

void GLDispatchGLES::SetActiveTextureUnit(int unit)
{
    if (!GLCacheIndexInRange("texture unit", unit, kGLMaxTextureUnits))
        return;
    if (m_Cache.cacheValid && m_Cache.activeTextureUnit == unit)
        return;
    m_Cache.activeTextureUnit = unit;
    gl.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
}

uint32_t GLDispatchGLES::GetTextureTarget(int targetIndex) const
{
    switch (targetIndex)
    {
        case kGLTextureTarget3D: return m_LevelTables.texture3D;
        case kGLTextureTargetCube: return m_LevelTables.textureCube;
        default: return m_LevelTables.texture2D;
    }
}

void GLDispatchGLES::BindTexture(uint32_t texture, int targetIndex)
{
    const int unit = m_Cache.activeTextureUnit;
    if (!GLCacheIndexInRange("texture unit", unit, kGLMaxTextureUnits))
        return;
    // The name alone decides whether the bind is skipped. The target is stored beside it so that
    // GenerateMipmaps and DeleteTexture can later bind to the same target again.
    if (m_Cache.cacheValid && m_Cache.textureName[unit] == texture)
        return;
    m_Cache.textureName[unit] = texture;
    m_Cache.textureTarget[unit] = targetIndex;
    gl.glBindTexture(GetTextureTarget(targetIndex), texture);
}

void GLDispatchGLES::BindTextureOnUnit(int unit, uint32_t texture, int targetIndex)
{
    // The unit is selected first because BindTexture works on the active one, and it stays active
    // afterwards.
    SetActiveTextureUnit(unit);
    BindTexture(texture, targetIndex);
}

uint32_t GLDispatchGLES::CreateTexture(int /*targetIndex*/)
{
    // Only a name is reserved here. GL fixes a texture's target at its first bind, so the target
    // index is not needed yet.
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    return texture;
}

void GLDispatchGLES::SetTextureSampling(int targetIndex, int filter, int wrap, int anisotropy, bool hasMipmaps)
{
    const DeviceCaps& caps = *m_Caps;
    // The parameters go to the texture bound to this target on the active unit, so the caller must
    // bind it first.
    const GLenum target = GetTextureTarget(targetIndex);
    const GLint wrapMode = static_cast<GLint>(GetGLWrapMode(wrap));
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    if (caps.has3DTextures)
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_R, wrapMode);
    if (target != GL_TEXTURE_2D_MULTISAMPLE)
    {
        gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(GetGLMagFilter(filter)));
        gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GetGLMinFilter(filter, hasMipmaps)));
    }
    if (caps.hasAnisoFilter)
        gl.glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, ClampAnisotropy(anisotropy, caps));
}

void GLDispatchGLES::GenerateMipmaps(uint32_t texture, int targetIndex)
{
    // A negative active unit means none is recorded, and unit 0 is used. If unit 2 holds texture 7
    // and texture 9 is asked for, 9 is bound, its levels are generated, and 7 is bound back.
    const int unit = std::max(m_Cache.activeTextureUnit, 0);
    const uint32_t previousTexture = m_Cache.textureName[unit];
    const int previousTarget = m_Cache.textureTarget[unit];
    BindTextureOnUnit(unit, texture, targetIndex);
    gl.glGenerateMipmap(GetTextureTarget(targetIndex));
    BindTexture(previousTexture, previousTarget);
}

void GLDispatchGLES::DeleteTexture(uint32_t& texture)
{
    if (texture == 0 || texture == kGLUnknownName)
        return;
    // The loop below changes the active unit, so the current one is remembered and put back.
    const int activeUnit = m_Cache.activeTextureUnit;
    const int units = std::min(m_Caps->maxTextureUnits, kGLMaxTextureUnits);
    for (int unit = 0; unit < units; ++unit)
    {
        // Unbinding through the cache keeps its entries in step with GL. GL may hand a deleted
        // name out again, and a stale entry would make BindTexture skip the new texture's bind.
        if (m_Cache.textureName[unit] == texture)
            BindTextureOnUnit(unit, 0, m_Cache.textureTarget[unit]);
    }
    if (activeUnit >= 0)
        SetActiveTextureUnit(activeUnit);
    gl.glDeleteTextures(1, &texture);
    // The caller's variable is overwritten, so a second delete through it returns at the first
    // test.
    texture = kGLUnknownName;
}

uint32_t GLDispatchGLES::CreateSampler(int filter, int wrap, int anisotropy)
{
    const DeviceCaps& caps = *m_Caps;
    GLuint sampler = 0;
    gl.glGenSamplers(1, &sampler);
    const GLint wrapMode = static_cast<GLint>(GetGLWrapMode(wrap));
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrapMode);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrapMode);
    if (caps.has3DTextures)
        gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wrapMode);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(GetGLMagFilter(filter)));
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GetGLMinFilter(filter, false)));
    if (caps.hasAnisoFilter)
        gl.glSamplerParameteri(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, ClampAnisotropy(anisotropy, caps));
    return sampler;
}

void GLDispatchGLES::BindSampler(int unit, uint32_t sampler)
{
    if (!GLCacheIndexInRange("sampler unit", unit, kGLMaxTextureUnits))
        return;
    if (m_Cache.cacheValid && m_Cache.samplerBinding[unit] == sampler)
        return;
    m_Cache.samplerBinding[unit] = sampler;
    // Unlike glActiveTexture, glBindSampler takes the plain unit index without GL_TEXTURE0 added,
    // and it leaves the active unit alone.
    gl.glBindSampler(static_cast<GLuint>(unit), sampler);
}

void GLDispatchGLES::DeleteSampler(uint32_t& sampler)
{
    if (sampler == 0 || sampler == kGLUnknownName)
        return;
    gl.glDeleteSamplers(1, &sampler);
    sampler = kGLUnknownName;
}
