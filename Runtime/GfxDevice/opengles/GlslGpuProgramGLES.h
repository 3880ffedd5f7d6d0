// GlslGpuProgramGLES: a GPU program on OpenGL ES. One GLSL text holds every
// stage in "#ifdef VERTEX" style blocks; creation splits and patches the
// stages, compiles and links them (or loads the linked binary from the
// program cache), binds vertex inputs to the engine's fixed attribute
// locations and reports uniforms, textures, blocks, images and storage
// buffers to the parameter lists. Before a draw the device applies a value
// stream to it; a per-program uniform cache skips unchanged values.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Memory/DynamicArray.h"

class GLDispatchGLES;
class GpuProgramParameters;
struct BuiltinShaderValues;
struct GpuProgramCreationOutput;
struct PropertyNameSet;
struct VertexChannelMap;

// The last four words sent to each uniform location. A location never sent
// to is marked, so that its first value always goes to GL whatever its bits.
class UniformCacheGLES
{
public:
    UniformCacheGLES() : m_Words(kMemGfxDeviceId), m_Set(kMemGfxDeviceId) {}
    // Entries for locations 0 .. highestLocation, all marked never set.
    void Reset(int highestLocation);
    int GetCount() const { return static_cast<int>(m_Set.size()); }
    // True, and the cache updated, when the first `words` words differ from
    // the entry or the entry was never set; locations past the cache are
    // always sent and never stored, location -1 (inactive) never.
    bool Update(int location, const uint32_t* values, int words);

private:
    DynamicArray<uint32_t> m_Words;
    DynamicArray<uint8_t> m_Set;
};

// The engine's vertex components: 0 position, 1 colour, 2 normal, 3 the
// unspecified texture coordinate, 4-11 texture coordinates 0-7, 12-27
// generic attributes 0-15.
constexpr int kVertexComponentCount = 28;
constexpr int kVertexComponentUnspecifiedTexCoord = 3;
constexpr int kVertexComponentFirstGeneric = 12;
// The GL attribute location a component draws from; -1 for component 3.
int GetVertexComponentLocation(int component);

// Stage texts of a program, after splitting and patching.
enum GlslStage : int
{
    kGlslStageVertex = 0,
    kGlslStageFragment = 1,
    kGlslStageGeometry = 2,
    kGlslStageHull = 3,
    kGlslStageDomain = 4,
    kGlslStageCount = 5,
};

struct GlslStageTexts
{
    std::string texts[kGlslStageCount];
};

// Splits one source into its stage texts: each block taken in the order
// VERTEX, FRAGMENT, GEOMETRY, DOMAIN, HULL, the text outside every block
// put before the vertex and fragment texts (and before the others when they
// hold more than two characters), every text trimmed of blanks.
GlslStageTexts SplitGlslStages(const std::string& source);
// The stage text with a default float precision line after its leading
// "#" lines and blanks, the line chosen by whether the fragment stage has
// high precision: for ES 2.0 fragment texts without any default float
// precision, and for geometry and tessellation texts without both.
std::string InsertDefaultPrecision(const std::string& text, bool highp);
// The length of the leading run of blanks and lines starting with "#".
size_t FindGlslHeaderEnd(const std::string& text);

// Binds the vertex text's inputs to the fixed locations and records which
// channel feeds which component. False when an input's location is beyond
// the device's vertex attributes.
bool BindVertexAttributes(GLDispatchGLES& api, uint32_t program, const std::string& vertexText,
                          VertexChannelMap* channels);

// Fills parameter lists from a linked program (the program must be current).
// Each uniform block binds at the bind index `declared` gives its name, else
// at its own block index.
void ReflectProgram(GLDispatchGLES& api, uint32_t program, GpuProgramParameters& parameters,
                    PropertyNameSet* propertyNames, bool assignTextureUnits,
                    const GpuProgramParameters* declared = nullptr);

// The reported name of a reflected uniform: the built-in map's name, the
// name without a leading "hlslcc_zcmp", or the name itself.
const char* GetReportedUniformName(const char* name);

// The highest location a uniform cache for the parameters keeps (single
// vectors and scalars; -1 when none).
int HighestCachedLocation(const GpuProgramParameters& parameters);
// One to four columns from `values`, sent only when they differ from the
// cache (integer uniforms get the floats converted).
void SetVectorUniformCached(UniformCacheGLES& cache, bool isInteger, int location, const float* values,
                            int columns);
// Sets every value parameter from the stream, whose cursor moves past what
// was read; without a stream the values come from the built-in block.
void SetUniformsFromValues(UniformCacheGLES& cache, const GpuProgramParameters& parameters,
                           const BuiltinShaderValues& builtins, const uint8_t** stream);

class GlslGpuProgramGLES : public GpuProgram
{
public:
    // Builds the program from the text after its tag; a failure leaves it
    // not supported with a logged note.
    GlslGpuProgramGLES(const std::string& source, GpuProgramCreationOutput& output);
    ~GlslGpuProgramGLES() override;

    // The OpenGL ES device applies its programs itself (ApplyProgram).
    GpuProgram* ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override { return this; }

    // Makes the program current and sets its uniforms, textures and buffers
    // from the value stream PrepareValues wrote.
    void ApplyProgram(const GpuProgramParameters& parameters, const uint8_t* values);

    uint32_t GetGLProgram() const { return m_Program; }
    bool HasStage(GlslStage stage) const { return m_HasStage[stage]; }
    int GetGeometryInputType() const { return m_GeometryInputType; }
    int GetPatchVertexCount() const { return m_PatchVertexCount; }
    UniformCacheGLES& GetUniformCache() { return m_UniformCache; }
    bool WasLoadedFromCache() const { return m_LoadedFromCache; }

private:
    bool Create(const std::string& source, GpuProgramCreationOutput& output);
    bool CompileStages(GLDispatchGLES& api, const GlslStageTexts& stages);
    bool LinkFromSource(GLDispatchGLES& api, const GlslStageTexts& stages, VertexChannelMap* channels);
    void Finish(GLDispatchGLES& api, const GlslStageTexts& stages, GpuProgramCreationOutput& output);
    void MakeCurrent(GLDispatchGLES& api) const;

    UniformCacheGLES m_UniformCache;
    // A reserved slot, then vertex, fragment, geometry, hull and domain.
    uint32_t m_Shaders[kGlslStageCount + 1] = {};
    uint32_t m_Program = 0;
    bool m_HasStage[kGlslStageCount] = {};
    int m_GeometryInputType = 0;
    int m_PatchVertexCount = 0;
    bool m_LoadedFromCache = false;
};

// What the OpenGL ES device's CreateNativeGpuProgram makes of a GLSL text.
GpuProgram* CreateGlslProgram(const std::string& source, GpuProgramCreationOutput& output);
