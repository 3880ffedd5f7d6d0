/*
 * Fills a DeviceCaps from the live GL context by combining the API level, the extension list,
 * integer queries and small trial framebuffers. InitCaps comes first: it clears the caps, reads
 * the driver strings and GPU family, and runs the detection helpers in an order that matters,
 * since later ones read flags set by earlier ones. InitTextureFormatCaps follows, because it
 * builds on the level, family, S3TC, depth and multisampling results; it fills the format tables
 * and derives the sample masks from them. Both need a current GL context.
 */
#include "Runtime/GfxDevice/opengles/DeviceCapsGLES.h"
#include "Runtime/GfxDevice/opengles/ProgramBinaryCacheGLES.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
constexpr uint32_t kDefaultChannelMaskGLES = 0xFF;

struct RenderTextureGLFormat
{
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

// The GL forms of the render-texture formats that are probed.
RenderTextureGLFormat GetProbeFormat(int rtFormat, GLenum halfFloatType)
{
    // The three values of a row go to glTexImage2D together and must stay a combination GL
    // accepts; a mismatch would make the probe fail and the format look unsupported. The
    // half-float type is a parameter because it depends on the API level.
    switch (rtFormat)
    {
        case kRTFormatARGBHalf:
            return {GL_RGBA16F, GL_RGBA, halfFloatType};
        case kRTFormatRGB565:
            return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case kRTFormatARGB4444:
            return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case kRTFormatARGB1555:
            return {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        case kRTFormatARGB2101010:
            return {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
        case kRTFormatARGBFloat:
            return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
        case kRTFormatRGFloat:
            return {GL_RG32F, GL_RG, GL_FLOAT};
        case kRTFormatRGHalf:
            return {GL_RG16F, GL_RG, halfFloatType};
        case kRTFormatRFloat:
            return {GL_R32F, GL_RED, GL_FLOAT};
        case kRTFormatRHalf:
            return {GL_R16F, GL_RED, halfFloatType};
        case kRTFormatARGBInt:
            return {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT};
        case kRTFormatRGInt:
            return {GL_RG32I, GL_RG_INTEGER, GL_INT};
        case kRTFormatRInt:
            return {GL_R32I, GL_RED_INTEGER, GL_INT};
        // Formats without a row fall back to RGBA8. The sample count query for kRTFormatARGB32
        // relies on this, as that format has no case of its own.
        default: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

int GetInteger(const GLDispatchGLES& api, GLenum name)
{
    // A query that GL refuses leaves the variable untouched, so an unknown name gives 0 rather
    // than garbage. Callers that need at least 1 clamp the result.
    GLint value = 0;
    api.gl.glGetIntegerv(name, &value);
    return value;
}

bool Contains(const std::string& text, const char* fragment) { return text.find(fragment) != std::string::npos; }

void SetRange(bool* flags, int first, int last, bool value)
{
    // Both ends are included, so callers name the first and last format of a run and depend on the
    // enum values between them being contiguous.
    for (int i = first; i <= last; ++i)
        flags[i] = value;
}

void DetectFamily(DeviceCapsGLES& gles, const std::string& renderer)
{
    // The family comes from case-sensitive substring matches on the renderer string, so an unknown
    // GPU simply matches none of them.
    gles.isPowerVR = Contains(renderer, "PowerVR");
    gles.isMali = Contains(renderer, "Mali");
    gles.isAdreno = Contains(renderer, "Adreno");
    gles.isTegra = Contains(renderer, "Tegra");
    gles.isIntel = Contains(renderer, "Intel");
    gles.isAMD = Contains(renderer, "AMD") || Contains(renderer, "ATI");
    gles.isVivante = Contains(renderer, "Vivante");
    // Has to be worked out before isPowerVR is set for every GPU below, so that it still reflects
    // the renderer string. It also needs glesMajorVersion, which InitCaps parses before calling
    // this.
    gles.isES2PowerVROrMali = gles.glesMajorVersion == 2 && (gles.isPowerVR || gles.isMali);
    // Later choices take the PowerVR path on every GPU.
    gles.isPowerVR = true;
    gles.isPowerVROrAdreno = gles.isPowerVR || gles.isAdreno;
    gles.isPowerVROrMali = gles.isPowerVR || gles.isMali;
}

void DetectMultisampling(GLDispatchGLES& api, DeviceCaps& caps, bool es2)
{
    DeviceCapsGLES& gles = caps.gles;
    // Holds the GL name whose value becomes maxAASamples. The blocks below overwrite it in turn,
    // so the last extension that qualifies decides which limit is read at the end.
    gles.aaSampleQuery = GL_MAX_SAMPLES;
    if (api.HasExtension("GL_ARB_texture_multisample"))
    {
        gles.hasTextureMultisample = true;
        gles.aaSampleQuery = GL_MAX_COLOR_TEXTURE_SAMPLES;
    }
    if (api.HasExtension("GL_APPLE_framebuffer_multisample"))
    {
        // A listed extension is not enough: the flag is set only when both entry points resolved
        // as well.
        if (api.gl.glRenderbufferStorageMultisample != nullptr && api.gl.glResolveMultisampleFramebufferAPPLE != nullptr)
        {
            gles.hasAppleMultisample = true;
            gles.aaSampleQuery = GL_MAX_SAMPLES;
        }
        else
        {
            // The pointers are cleared as a pair so that no caller finds half of the extension.
            // The NV and render-to-texture checks below also test glRenderbufferStorageMultisample
            // and therefore fail too.
            api.gl.glRenderbufferStorageMultisample = nullptr;
            api.gl.glResolveMultisampleFramebufferAPPLE = nullptr;
        }
    }
    if (api.HasExtension("GL_NV_framebuffer_multisample") && api.HasExtension("GL_NV_framebuffer_blit") &&
        api.gl.glRenderbufferStorageMultisample != nullptr)
    {
        gles.hasNVMultisample = true;
        gles.aaSampleQuery = GL_MAX_SAMPLES;
    }
    const bool img = api.HasExtension("GL_IMG_multisampled_render_to_texture");
    if (img || api.HasExtension("GL_EXT_multisampled_render_to_texture"))
    {
        if (api.gl.glRenderbufferStorageMultisample != nullptr && api.gl.glFramebufferTexture2DMultisampleEXT != nullptr)
        {
            gles.hasMultisampledRenderToTexture = true;
            // The IMG extension has its own name for the sample limit, and it takes precedence
            // when the EXT variant is listed as well.
            gles.aaSampleQuery = img ? GL_MAX_SAMPLES_IMG : GL_MAX_SAMPLES;
        }
        else
        {
            api.gl.glRenderbufferStorageMultisample = nullptr;
            api.gl.glFramebufferTexture2DMultisampleEXT = nullptr;
        }
    }
    // Levels above ES 2 have multisampled renderbuffers in the core API; ES 2 needs one of the
    // three extensions found above.
    caps.hasMultiSampleRT =
        !es2 || gles.hasAppleMultisample || gles.hasMultisampledRenderToTexture || gles.hasNVMultisample;
    caps.hasMultiSampleAutoResolve = es2 && gles.hasMultisampledRenderToTexture;
    // Read last, once the query name is final. Without multisampling the limit is 1, so code that
    // compares sample counts needs no special case.
    gles.maxAASamples = caps.hasMultiSampleRT ? GetInteger(api, gles.aaSampleQuery) : 1;
}

void DetectFeatures(GLDispatchGLES& api, DeviceCaps& caps, bool es2, bool es3)
{
    DeviceCapsGLES& gles = caps.gles;
    const auto has = [&api](const char* name) { return api.HasExtension(name); };
    // The ES 2 extension and core ES 3 give half floats different enum values, so the type must
    // match the level or uploads are rejected.
    gles.halfFloatType = es2 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    gles.srgbAlphaFormat = es2 ? GL_SRGB_ALPHA_EXT : GL_SRGB8_ALPHA8;
    gles.srgbFormat = es2 ? GL_SRGB_EXT : GL_SRGB8;
    // ETC2 decoders also read ETC1 data, so above ES 2 the same texture bytes can be uploaded
    // under the ETC2 RGB format.
    gles.etc1Format = es2 ? GL_ETC1_RGB8_OES : GL_COMPRESSED_RGB8_ETC2;
    gles.hasSRGB = es2 ? has("GL_EXT_sRGB") : true;
    gles.hasSRGBDecode = has("GL_EXT_texture_sRGB_decode");
    gles.hasSRGBCompressedDXT = has("GL_NV_sRGB_formats");
    gles.hasSRGBCompressedPVRTC = has("GL_EXT_pvrtc_sRGB");

    // The neutral value stays when no anisotropy extension is listed, since the limit may only be
    // queried with one.
    caps.maxAnisotropy = 1;
    caps.hasAnisoFilter = has("GL_EXT_texture_filter_anisotropic") || has("WEBKIT_EXT_texture_filter_anisotropic");
    if (caps.hasAnisoFilter)
        caps.maxAnisotropy = GetInteger(api, GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT);
    // The clamp turns a failed query, which gives 0, into one unit and caps large drivers: 96
    // reported units become 32. The three unit limits below share this value.
    const int units = std::clamp(GetInteger(api, GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 1, 32);
    caps.maxTextureUnits = units;
    caps.maxTextureImageUnits = units;
    caps.maxTextureCoords = units;
    caps.maxTextureSize = GetInteger(api, GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = GetInteger(api, GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderTextureSize = GetInteger(api, GL_MAX_RENDERBUFFER_SIZE);
    gles.maxVertexTextureUnits = GetInteger(api, GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);

    caps.hasMipLevelBias = es2 ? has("GL_EXT_texture_lod_bias") : true;
    caps.hasMipMaxLevel = es2 ? has("GL_APPLE_texture_max_level") : true;
    // Core ES 2 samples non-power-of-two textures only with clamped wrapping and without mipmaps,
    // which is level 1; an extension or a higher API level lifts that to 2.
    caps.npotLevel = es2 ? (has("GL_OES_texture_npot") || has("GL_ARB_texture_non_power_of_two") ? 2 : 1) : 2;
    caps.npotRTLevel = caps.npotLevel;
    // The extension can be listed while its entry points do not resolve.
    caps.has3DTextures =
        es2 ? has("GL_OES_texture_3D") && api.gl.glTexImage3D != nullptr && api.gl.glTexSubImage3D != nullptr : true;
    // Reads hasComputeShaders, which InitCaps must already have set from the API level.
    caps.hasRandomWrite3D = caps.has3DTextures && caps.hasComputeShaders;
    caps.hasPackedDepthStencil = es2 ? has("GL_OES_packed_depth_stencil") : true;
    caps.hasRenderToPackedDepthStencil = caps.hasPackedDepthStencil;
    caps.hasShadowSamplers = es2 ? has("GL_EXT_shadow_samplers") : true;
    caps.hasNativeShadowMaps = caps.hasShadowSamplers;
    // On ES 2 an Adreno GPU must list the depth cube map extension in addition to packed depth
    // stencil; other families need only the latter. DetectFamily therefore has to run earlier.
    caps.hasStencilInDepthTexture =
        es2 ? has("GL_OES_packed_depth_stencil") && (!gles.isAdreno || has("GL_OES_depth_texture_cube_map")) : true;
    caps.hasStencilInDepthRenderTexture = caps.hasStencilInDepthTexture;
    caps.hasDepthTextures = es2 ? has("GL_OES_depth_texture") || has("GL_GOOGLE_depth_texture") ||
                                      has("WEBGL_depth_texture") || has("GL_WEBGL_depth_texture") ||
                                      has("GL_ARB_depth_texture")
                                : true;
    caps.hasVertexHalfFloat = es2 ? has("GL_OES_vertex_half_float") : true;
    // Any channel a program reads and a mesh lacks comes from a default buffer.
    caps.defaultChannelMask = kDefaultChannelMaskGLES;

    gles.hasBlitFramebuffer = es2 ? has("GL_NV_framebuffer_blit") : true;
    gles.hasBlitScaledMultisample = has("GL_EXT_framebuffer_multisample_blit_scaled");
    gles.hasInvalidateFramebuffer = es3 ? true : has("GL_EXT_discard_framebuffer");
    // The NV route needs both extensions: one selects the draw buffers and the other provides the
    // colour attachments beyond the first.
    gles.hasDrawBuffers = !es2 || has("WEBGL_draw_buffers") ||
                          (has("GL_NV_draw_buffers") && has("GL_NV_fbo_color_attachments"));
    // At least one target is reported even if the query fails, and at most eight however many the
    // driver offers.
    caps.maxMRTs = gles.hasDrawBuffers ? std::clamp(GetInteger(api, GL_MAX_COLOR_ATTACHMENTS), 1, 8) : 1;
    // ES 3 lets a framebuffer's colour attachments differ in format (ES 2's
    // draw-buffer extensions want equal bit depths).
    caps.hasMRTMixedBitDepth = es3 && caps.maxMRTs > 1;
    gles.hasReadBuffer = es2 ? has("GL_NV_read_buffer") : true;
    gles.hasDepth24 = es2 ? has("GL_OES_depth24") : true;
    gles.hasTextureStorage = es3 ? true : has("GL_EXT_texture_storage");
    // On ES 2 the sized alpha and luminance formats come with the texture storage extension, so
    // this must follow hasTextureStorage. Above ES 2 it is off although texture storage is
    // available.
    gles.hasSizedAlphaLuminance = es2 ? gles.hasTextureStorage : false;
    gles.hasSizedInternalFormats = !es2;
    gles.hasSamplerObjects = es3;
    gles.hasBufferCopy = es3;
    gles.hasMapBuffer = es2 ? has("GL_OES_mapbuffer") : true;
    gles.hasMapBufferRange = es2 ? has("GL_EXT_map_buffer_range") : true;
    // High precision in fragment shaders is optional in ES 2, so there it is assumed only for the
    // Tegra and Adreno families.
    gles.hasFragmentHighp = !es2 || gles.isTegra || gles.isAdreno;
    gles.hasHalfFloatLinearFilter = es2 ? has("GL_OES_texture_half_float_linear") : true;
    gles.hasWireframe = false;
    gles.hasDisjointTimerQuery = has("GL_EXT_disjoint_timer_query");
    gles.hasResolveBlit = !es2 || has("GL_NV_framebuffer_blit") || has("GL_APPLE_framebuffer_multisample");
    // Compute support is tested first because it marks ES 3.1, which takes GLSL 310; ES 3 takes
    // 300 and ES 2 takes 100.
    gles.glslVersion = caps.hasComputeShaders ? 310 : (es3 ? 300 : 100);
    caps.maxLights = 8;
    caps.isGLES = true;
    caps.isES2 = es2;
    caps.usesOpenGLClipSpace = true;
    caps.hasScreenSpaceShadows = true;
    // The count is reset before the tag is appended, so the level's tag sits at index 0.
    gles.programTagCount = 0;
    gles.programTags[gles.programTagCount++] = es2 ? "gles " : "gles3 ";
}

void DetectStagesAndBuffers(GLDispatchGLES& api, DeviceCaps& caps, bool es2)
{
    DeviceCapsGLES& gles = caps.gles;
    const auto has = [&api](const char* name) { return api.HasExtension(name); };
    gles.hasGeometryShaders = has("GL_ARB_geometry_shader4") || has("GL_EXT_geometry_shader");
    gles.hasTessellation = has("GL_ARB_tessellation_shader") || has("GL_EXT_tessellation_shader");
    gles.hasUniformBuffers = !es2;
    caps.hasTransformFeedback = !es2;
    gles.maxTransformFeedbackBuffers = es2 ? 0 : 1;
    // Adreno keeps hasUniformBuffers but does not use them, so code choosing a constant path has
    // to test this flag and not the other one.
    gles.useUniformBuffers = gles.hasUniformBuffers && !gles.isAdreno;
    // ES 2 reports this limit in four-component vectors and later levels in single components.
    // Multiplying by 4 gives one unit for both: 128 vectors become 512 components.
    gles.maxVertexUniformComponents = es2 ? GetInteger(api, GL_MAX_VERTEX_UNIFORM_VECTORS) * 4
                                          : GetInteger(api, GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    if (gles.hasUniformBuffers)
    {
        // Capped at 64 bindings. On ES 2 the whole block is skipped, because these names do not
        // exist there, and both fields keep their defaults.
        gles.maxUniformBufferBindings = std::min(GetInteger(api, GL_MAX_UNIFORM_BUFFER_BINDINGS), 64);
        gles.maxUniformBlockSize = GetInteger(api, GL_MAX_UNIFORM_BLOCK_SIZE);
    }
    gles.maxVaryings = GetInteger(api, GL_MAX_VARYING_VECTORS);
    // Capped at 11 even when the driver offers more, so 16 reported attributes still give 11.
    gles.maxVertexAttribs = std::min(GetInteger(api, GL_MAX_VERTEX_ATTRIBS), 11);

    caps.hasBlendMinMax = es2 ? has("GL_EXT_blend_minmax") : true;
    caps.hasBlendOtherSideColorFactors = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSubtract = true;
    caps.hasGrabPass = true;
    caps.renderTextureCount = 1;
    caps.hasRenderToCubemap = true;
    // Depends on has3DTextures, so DetectFeatures has to run before this function.
    caps.hasRenderTo3DTexture = !es2 && caps.has3DTextures;
    caps.hasMipMappedRenderTextures = true;
    caps.canFilterHalfFloat = !es2 || has("GL_OES_texture_half_float_linear");
    caps.hasBlendAdvanced = has("GL_KHR_blend_equation_advanced") || has("GL_NV_blend_equation_advanced");
    caps.hasBlendAdvancedCoherent =
        has("GL_KHR_blend_equation_advanced_coherent") || has("GL_NV_blend_equation_advanced_coherent");
    caps.hasTimerQuery = has("GL_NV_timer_query") || has("GL_EXT_disjoint_timer_query") || has("GL_INTEL_timer_query");
    // InitTextureFormatCaps reads this flag to enable DXT1, DXT3 and DXT5 together.
    caps.hasS3TC = has("GL_EXT_texture_compression_s3tc") || has("WEBGL_compressed_texture_s3tc") ||
                   has("WEBKIT_WEBGL_compressed_texture_s3tc");
}

// Read while InitCaps runs, so a change made through SetLogGLExtensionList shows only at the next
// InitCaps.
bool g_LogGLExtensionList = false;

void LogCapabilities(const GLDispatchGLES& api, const DeviceCaps& caps)
{
    PrintConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintConsole("Version:  %s\n", caps.versionString.c_str());
    PrintConsole("GLES:     %d\n", caps.gles.glesMajorVersion);
    const std::string extensions = api.GetExtensionString();
    if (extensions.empty())
        PrintConsole("glGetString(GL_EXTENSIONS) - failure\n");
    else if (g_LogGLExtensionList)
        PrintConsole("%s\n", extensions.c_str());
}
}  // namespace

void SetLogGLExtensionList(bool log) { g_LogGLExtensionList = log; }

int ShaderCapsLevelForApiLevel(GLESLevel level)
{
    // The narrower level is tested first: ES 3.1 gives 50, other ES 3 levels give 40 and the rest
    // 30.
    if (IsGLESLevel31(level))
        return 50;
    return IsGLESLevel3(level) ? 40 : 30;
}

GLVersionStringParts ParseGLVersionString(const std::string& version)
{
    GLVersionStringParts parts;
    std::vector<std::string> words;
    size_t at = 0;
    // Takes up to three words split at runs of spaces and leaves the position just behind the last
    // one, where the driver part begins. An empty or short string ends the loop early with fewer
    // words.
    while (words.size() < 3)
    {
        at = version.find_first_not_of(' ', at);
        if (at == std::string::npos)
            break;
        const size_t end = version.find(' ', at);
        words.push_back(version.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? version.size() : end;
    }
    const size_t restStart = version.find_first_not_of(' ', at);
    const bool hasRest = words.size() == 3 && restStart != std::string::npos;
    // For "OpenGL ES 3.2 build 7" atoi stops at the dot and gives major version 3, and the driver
    // version becomes "build 7". A string in another form leaves both fields at their defaults.
    if (words.size() >= 3 && words[0] == "OpenGL" && words[1] == "ES")
    {
        parts.glesMajorVersion = std::atoi(words[2].c_str());
        if (hasRest)
            parts.driverVersion = version.substr(restStart);
    }
    // The prefix is added only when the first word is not already OpenGL, so "WebGL 1.0" becomes
    // "OpenGL WebGL 1.0".
    parts.fullVersion = !words.empty() && words[0] == "OpenGL" ? version : "OpenGL " + version;
    return parts;
}

void InitCaps(GLDispatchGLES& api, DeviceCaps& caps, GLESLevel level)
{
    // Starting from a fresh object matters because many fields below are set only under a
    // condition; a second call would otherwise keep values from the earlier context.
    caps = DeviceCaps();
    DeviceCapsGLES& gles = caps.gles;
    const bool es2 = level == kGLESLevel20;
    const bool es3 = IsGLESLevel3(level);
    gles.apiLevel = level;
    // The version is one number with the minor in its last digit: 31 splits into 3 and 1.
    gles.majorVersion = api.GetVersion() / 10;
    gles.minorVersion = api.GetVersion() % 10;
    caps.shaderCapsLevel = ShaderCapsLevelForApiLevel(level);

    caps.vendorString = api.GetString(0);
    caps.rendererString = api.GetString(1);
    caps.versionString = api.GetString(2);
    const GLVersionStringParts version = ParseGLVersionString(caps.versionString);
    gles.glesMajorVersion = version.glesMajorVersion;
    caps.driverVersionString = version.driverVersion;
    caps.fullVersionString = version.fullVersion;

    // Comes after the version parse, whose major version it reads, and before the feature
    // detection, which branches on the GPU family.
    DetectFamily(gles, caps.rendererString);

    // An estimate from system memory, not a GL query: if the rounding gives 4096 MB, a quarter of
    // it, 1024 MB, is reported as video memory.
    caps.videoMemoryMB = static_cast<float>(NextPowerOfTwo(GetPhysicalMemoryMB())) / 4.0f;
    gles.hasDebugLabel = api.HasExtension("GL_EXT_debug_label");
    gles.hasQCOMAlphaTest = api.HasExtension("GL_QCOM_alpha_test");
    gles.hasNVDepthNonlinear = api.HasExtension("GL_NV_depth_nonlinear");
    gles.hasNVCoverageSample = api.HasExtension("GL_NV_coverage_sample");

    // The binding limits are queried only here because lower levels do not know these names.
    // hasComputeShaders must be set before DetectFeatures, which derives the GLSL version from it.
    if (IsGLESLevel31(level))
    {
        caps.hasComputeShaders = true;
        gles.maxShaderStorageBufferBindings = std::min(GetInteger(api, GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS), 24);
        gles.maxAtomicCounterBufferBindings =
            std::min(GetInteger(api, GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS), kMaxAtomicCounterBufferBindings);
    }
    gles.hasDrawIndirect = IsGLESLevel31(level);
    gles.hasStencilTexturing = IsGLESLevel31(level);
    // One vertex array object per context from ES 3.1 on; below, attribute state lives in the context.
    gles.useVertexArrayObjects = IsGLESLevel31(level);
    gles.hasDrawBaseVertex =
        api.HasExtension("GL_EXT_draw_elements_base_vertex") || api.HasExtension("GL_OES_draw_elements_base_vertex");
    gles.hasMultiDrawIndirect = api.HasExtension("GL_EXT_multi_draw_indirect");
    caps.hasInstancing = es3 || api.HasExtension("GL_NV_draw_instanced") || api.HasExtension("GL_EXT_draw_instanced");

    LogCapabilities(api, caps);
    DetectMultisampling(api, caps, es2);
    DetectFeatures(api, caps, es2, es3);
    // The cache is initialised only when program binaries can exist at all, and the flag stays
    // false if that initialisation fails.
    gles.hasProgramBinaryCache =
        (es3 || api.HasExtension("GL_OES_get_program_binary")) && InitProgramBinaryCache(api, caps);
    DetectStagesAndBuffers(api, caps, es2);
}

namespace
{
constexpr int kMaxRTSamples = 8;
// Masks use bit n for n samples, so one sample is bit 1 and bit 0 stays unused.
constexpr uint32_t kSingleSampleBit = 1u << 1;

// One sample, and each power of two up to the largest count.
uint32_t SampleMaskUpTo(int maxSamples)
{
    // A limit of 4 sets bits 1, 2 and 4, which is 22; a limit of 6 gives the same mask. Limits
    // below 2 leave just the single-sample bit, and the cap of 8 bounds the shift.
    uint32_t mask = kSingleSampleBit;
    for (int samples = 2; samples <= std::min(maxSamples, kMaxRTSamples); samples *= 2)
        mask |= 1u << samples;
    return mask;
}

// The counts ES 3 reports for renderbuffers of the internal format, within
// the device's largest.
uint32_t QuerySampleMask(GLDispatchGLES& api, GLenum internalFormat, uint32_t upTo)
{
    // Without the entry point no per-format answer can be had, so the format takes the device-wide
    // mask.
    if (api.gl.glGetInternalformativ == nullptr)
        return upTo;
    GLint count = 0;
    api.gl.glGetInternalformativ(GL_RENDERBUFFER, internalFormat, GL_NUM_SAMPLE_COUNTS, 1, &count);
    GLint counts[kMaxRTSamples] = {};
    // The driver's count is clamped to the array length, because the next query writes that many
    // entries.
    count = std::clamp(count, 0, kMaxRTSamples);
    if (count > 0)
        api.gl.glGetInternalformativ(GL_RENDERBUFFER, internalFormat, GL_SAMPLES, count, counts);
    uint32_t mask = kSingleSampleBit;
    for (int i = 0; i < count; ++i)
    {
        // Entries of 0 or 1 add nothing, as the single-sample bit is already set, and the upper
        // bound keeps the shift within the mask.
        if (counts[i] >= 2 && counts[i] <= kMaxRTSamples)
            mask |= 1u << counts[i];
    }
    // Drops counts above the device limit and those that are not powers of two. If the format
    // reports 8, 4 and 2 but the device limit is 4, the result keeps 4, 2 and 1.
    return mask & upTo;
}

// Render-texture formats whose colour ES 3 stores in a renderbuffer of the
// probed internal format; the depth-as-colour formats take the device's counts.
bool HasColorInternalFormat(int rtFormat) { return rtFormat != kRTFormatDepth && rtFormat != kRTFormatShadowMap; }

void DetectSampleMasks(GLDispatchGLES& api, DeviceCaps& caps, bool es2)
{
    const uint32_t upTo = SampleMaskUpTo(caps.hasMultiSampleRT ? caps.gles.maxAASamples : 1);
    // When only one sample is possible the answer is already known, so the per-format queries are
    // skipped; ES 2 has no such query.
    const bool perFormat = !es2 && upTo != kSingleSampleBit;
    for (int format = 0; format < kRTFormatCount; ++format)
    {
        // An unsupported format keeps an empty mask, without even the single-sample bit, so a zero
        // mask means it cannot be rendered to.
        uint32_t mask = 0;
        if (caps.renderTextureFormatSupported[format])
            mask = perFormat && HasColorInternalFormat(format)
                       ? QuerySampleMask(api, GetRenderTextureInternalFormatGLES(format), upTo)
                       : upTo;
        caps.sampleMasks[format] = mask;
        caps.sampleMasksSRGB[format] = mask;
    }
    // The sRGB variant of ARGB32 has its own internal format, which may allow other counts than
    // the linear one; the other formats reuse their linear mask.
    if (perFormat && caps.renderTextureFormatSupported[kRTFormatARGB32])
        caps.sampleMasksSRGB[kRTFormatARGB32] = QuerySampleMask(api, GL_SRGB8_ALPHA8, upTo);
    // Entry 0 takes the device mask without a query, while entries 1 and 2 are asked for as 16-bit
    // depth and as 24-bit depth with stencil.
    caps.depthSampleMasks[0] = upTo;
    caps.depthSampleMasks[1] = perFormat ? QuerySampleMask(api, GL_DEPTH_COMPONENT16, upTo) : upTo;
    caps.depthSampleMasks[2] = perFormat ? QuerySampleMask(api, GL_DEPTH24_STENCIL8, upTo) : upTo;
}
}  // namespace

void InitTextureFormatCaps(GLDispatchGLES& api, DeviceCaps& caps)
{
    const bool es2 = caps.gles.apiLevel == kGLESLevel20;
    const auto has = [&api](const char* name) { return api.HasExtension(name); };
    // These three gates combine below: single and dual channel float formats need both the channel
    // support and the matching float support.
    const bool rg = !es2 || has("GL_EXT_texture_rg");
    const bool floats = !es2 || has("GL_OES_texture_float");
    const bool halfs = !es2 || has("GL_OES_texture_half_float");
    bool* tex = caps.textureFormatSupported;

    tex[kTexFormatDXT1] = caps.hasS3TC || has("GL_EXT_texture_compression_dxt1") ||
                          has("GL_ANGLE_texture_compression_dxt1");
    tex[kTexFormatDXT3] = caps.hasS3TC || has("GL_CHROMIUM_texture_compression_dxt3") ||
                          has("GL_ANGLE_texture_compression_dxt3");
    tex[kTexFormatDXT5] = caps.hasS3TC || has("GL_CHROMIUM_texture_compression_dxt5") ||
                          has("GL_ANGLE_texture_compression_dxt5");
    // Each compressed family is switched as a whole run of enum values, so a format inserted
    // inside a run inherits the answer of its family.
    SetRange(tex, kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA4,
             has("GL_IMG_texture_compression_pvrtc") || has("WEBGL_compressed_texture_pvrtc"));
    SetRange(tex, kTexFormatATC_RGB4, kTexFormatATC_RGBA8,
             has("GL_AMD_compressed_ATC_texture") || has("GL_ATI_texture_compression_atitc") ||
                 has("WEBGL_compressed_texture_atc"));
    SetRange(tex, kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGBA_12x12, has("GL_KHR_texture_compression_astc_ldr"));

    // Every ES 3 context decodes ETC1, ETC2 and EAC.
    if (IsGLESLevel3(caps.gles.apiLevel))
    {
        tex[kTexFormatETC_RGB4] = true;
        SetRange(tex, kTexFormatEAC_R, kTexFormatEAC_RG_SIGNED, true);
        SetRange(tex, kTexFormatETC2_RGB, kTexFormatETC2_RGBA8, true);
    }
    else
    {
        const bool es3Compatible = has("GL_ARB_ES3_compatibility");
        SetRange(tex, kTexFormatEAC_R, kTexFormatEAC_RG_SIGNED, es3Compatible);
        SetRange(tex, kTexFormatETC2_RGB, kTexFormatETC2_RGBA8, es3Compatible);
        tex[kTexFormatETC_RGB4] =
            es3Compatible || has("GL_OES_compressed_ETC1_RGB8_texture") || has("WEBGL_compressed_texture_etc1");
    }

    tex[kTexFormatBGRA32] = has("GL_APPLE_texture_format_BGRA8888") || has("GL_EXT_texture_format_BGRA8888") ||
                            has("GL_IMG_texture_format_BGRA8888");
    // Half-float textures are turned off for Intel on ES 2 even when the extension is listed. The
    // one and two channel forms below build on this entry and follow it.
    tex[kTexFormatRGBAHalf] = halfs && (!es2 || !caps.gles.isIntel);
    tex[kTexFormatRHalf] = tex[kTexFormatRGBAHalf] && rg;
    tex[kTexFormatRGHalf] = tex[kTexFormatRGBAHalf] && rg;
    tex[kTexFormatRGBAFloat] = floats;
    tex[kTexFormatRFloat] = floats && rg;
    tex[kTexFormatRGFloat] = floats && rg;
    // These formats are reported as unsupported at every level, whatever the extensions say.
    for (int converted : {kTexFormatARGB4444, kTexFormatARGB32, kTexFormatR16, kTexFormatRGBAFloatUnnamed, kTexFormatRGB24Unnamed})
        tex[converted] = false;

    bool* rt = caps.renderTextureFormatSupported;
    rt[kRTFormatARGB32] = true;
    rt[kRTFormatDepth] = caps.hasDepthTextures;
    rt[kRTFormatShadowMap] = caps.hasShadowSamplers;
    // Small colour formats have no extension test in front; the trial framebuffer alone decides.
    for (int probed : {kRTFormatRGB565, kRTFormatARGB4444, kRTFormatARGB1555})
        rt[probed] = ProbeRenderTextureFormat(api, probed);
    const bool colorFloat = has("GL_EXT_color_buffer_float") || has("GL_ARB_texture_float");
    // The extension tests come first so that short-circuiting skips the GL work of a probe whose
    // format the context does not claim. Being able to sample a float texture does not imply being
    // able to render to it, hence the separate colour buffer check.
    rt[kRTFormatARGBFloat] = floats && colorFloat && ProbeRenderTextureFormat(api, kRTFormatARGBFloat);
    rt[kRTFormatRGFloat] = floats && colorFloat && rg && ProbeRenderTextureFormat(api, kRTFormatRGFloat);
    rt[kRTFormatRFloat] = floats && colorFloat && rg && ProbeRenderTextureFormat(api, kRTFormatRFloat);
    const bool colorHalf = has("GL_EXT_color_buffer_half_float") || has("GL_ARB_texture_float");
    rt[kRTFormatARGBHalf] = halfs && colorHalf && ProbeRenderTextureFormat(api, kRTFormatARGBHalf);
    rt[kRTFormatRGHalf] = halfs && colorHalf && rg && ProbeRenderTextureFormat(api, kRTFormatRGHalf);
    rt[kRTFormatRHalf] = halfs && colorHalf && rg && ProbeRenderTextureFormat(api, kRTFormatRHalf);
    if (es2)
    {
        rt[kRTFormatARGB2101010] =
            has("GL_EXT_texture_type_2_10_10_10_REV") && ProbeRenderTextureFormat(api, kRTFormatARGB2101010);
        // ES 2 has no integer textures, so these are refused without a probe.
        rt[kRTFormatARGBInt] = rt[kRTFormatRGInt] = rt[kRTFormatRInt] = false;
    }
    else
    {
        for (int probed : {kRTFormatARGB2101010, kRTFormatARGBInt, kRTFormatRGInt, kRTFormatRInt})
            rt[probed] = ProbeRenderTextureFormat(api, probed);
    }
    rt[kRTFormatR8] = rg;
    // 10 has no surface format here.
    rt[10] = false;

    // Must follow the render-texture table, since a format's support decides whether it gets a
    // mask.
    DetectSampleMasks(api, caps, es2);

    bool* randomWrite = caps.randomWriteFormatSupported;
    // Everything is cleared first, so below ES 3.1, where shaders cannot write to images, no
    // format remains enabled.
    std::fill(randomWrite, randomWrite + kRandomWriteFormatCount, false);
    if (IsGLESLevel31(caps.gles.apiLevel))
    {
        for (int format :
             {kRTFormatARGB32, kRTFormatARGBHalf, kRTFormatARGBFloat, kRTFormatRFloat, kRTFormatARGBInt, kRTFormatRInt})
            randomWrite[format] = true;
    }
}

// Only the internal format is used, so the half-float type passed here has no influence on the
// result.
uint32_t GetRenderTextureInternalFormatGLES(int rtFormat) { return GetProbeFormat(rtFormat, GL_HALF_FLOAT).internalFormat; }

bool ProbeRenderTextureFormat(GLDispatchGLES& api, int rtFormat)
{
    // Calls the GL entry points directly and ends with framebuffer 0, texture unit 0 and no 2D
    // texture bound, not with the bindings found on entry.
    const GLEntryPoints& gl = api.gl;
    const RenderTextureGLFormat format = GetProbeFormat(rtFormat, api.GetLevel() == kGLESLevel20 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT);
    // Uses the level's separate draw target when its table has one, and otherwise the single
    // GL_FRAMEBUFFER target.
    const GLenum target = api.GetLevelTables().drawFramebuffer != 0 ? api.GetLevelTables().drawFramebuffer : GL_FRAMEBUFFER;
    constexpr int kProbeSize = 16;
    GLuint framebuffer = 0;
    GLuint texture = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(target, framebuffer);
    gl.glGenTextures(1, &texture);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is created, while the default minification filter expects mipmaps. Nearest
    // filtering also suits formats that cannot be filtered linearly, such as the integer ones.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // In ES 2 the internal format must equal the unsized format and the type alone selects the
    // precision: RGB565 passes GL_RGB twice. Later levels take the sized format.
    const GLint internalFormat = api.GetLevel() == kGLESLevel20 ? static_cast<GLint>(format.format)
                                                                : static_cast<GLint>(format.internalFormat);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, kProbeSize, kProbeSize, 0, format.format, format.type, nullptr);
    gl.glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Completeness is the whole test; nothing is drawn. The result is stored because the objects
    // are deleted before returning.
    const bool complete = gl.glCheckFramebufferStatus(target) == GL_FRAMEBUFFER_COMPLETE;
    gl.glBindFramebuffer(target, 0);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glDeleteTextures(1, &texture);
    gl.glDeleteFramebuffers(1, &framebuffer);
    // A refused format leaves a GL error behind; later checks must not see it.
    while (gl.glGetError() != GL_NO_ERROR)
    {
    }
    return complete;
}
