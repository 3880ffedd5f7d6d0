// Setting a program's uniforms from the value stream, through the
// per-program cache that skips values GL already has.
#include <cstdint>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// Width of one cache entry, a vec4's worth of words; block writes also use it as the length of a
// padded matrix column.
constexpr int kCacheEntryWords = 4;
constexpr int kMatrixWords = 16;

enum UniformValueKind
{
    kUniformFloat,
    kUniformInt,
    kUniformUInt,
};

// Out-of-range and NaN floats have no int; they saturate (NaN gives 0).
GLint ToUniformInt(float value)
{
    // NaN is the one value unequal to itself. It has to go before the cast, which is undefined for
    // values an int cannot hold.
    if (!(value == value))
        return 0;
    // This is the largest float below 2^31, since floats there are 128 apart, so whatever reaches
    // the cast fits.
    if (value >= 2147483520.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<GLint>(value);
}

GLuint ToUniformUInt(float value)
{
    // Written as a negated comparison so that NaN lands here together with zero and the negatives.
    if (!(value > 0.0f))
        return 0;
    // The largest float below 2^32; floats there are 256 apart.
    if (value >= 4294967040.0f)
        return UINT32_MAX;
    return static_cast<GLuint>(value);
}

// Upper-left 3 by 3 of a column-major 4 by 4.
void SendMatrix(const GLEntryPoints& gl, const ValueParameter& parameter, const float* values)
{
    if (parameter.rows == 3 && parameter.columnsOrType == 3)
    {
        // Indices 3, 7 and 11 are skipped: they are the fourth row of the first three columns.
        const float upperLeft[9] = {values[0], values[1], values[2], values[4], values[5],
                                    values[6], values[8], values[9], values[10]};
        gl.glUniformMatrix3fv(parameter.location, 1, GL_FALSE, upperLeft);
        return;
    }
    gl.glUniformMatrix4fv(parameter.location, 1, GL_FALSE, values);
}

// Besides choosing the setter, this decides how the value lies in the stream: a matrix entry
// starts with a word count, other entries fill a fixed-size vector slot. Readers and writers must
// agree on it, or the stream cursor drifts.
bool IsMatrixEntry(const ValueParameter& parameter) { return parameter.isMatrix != 0 || parameter.arrayCount > 1; }

UniformValueKind KindOf(const ValueParameter& parameter)
{
    switch (parameter.GetType())
    {
    case kShaderParamInt:
    case kShaderParamBool:
        return kUniformInt;
    case kShaderParamUInt:
        return kUniformUInt;
    default:
        return kUniformFloat;
    }
}

// Unsigned uniforms take the unsigned setters: GL refuses the signed ones
// for them. Sent only when the words differ from the cache.
void SetCachedUniform(UniformCacheGLES& cache, UniformValueKind kind, int location, const float* values, int columns)
{
    // The setter tables below are indexed by columns - 1 and the buffers hold four words, so the
    // count must be 1 to 4.
    if (columns < 1 || columns > kCacheEntryWords || location < 0)
        return;
    // The cache compares the raw float bits, before any integer conversion. Thus 0.0 and -0.0
    // count as different and are sent again, while a NaN with unchanged bits is skipped.
    uint32_t words[kCacheEntryWords] = {};
    for (int i = 0; i < columns; ++i)
        std::memcpy(&words[i], &values[i], sizeof(float));
    if (!cache.Update(location, words, columns))
        return;
    GLDispatchGLES* api = GetCurrentGLDispatch();
    if (api == nullptr)
        return;
    const GLEntryPoints& gl = api->gl;
    if (kind == kUniformInt)
    {
        GLint integers[kCacheEntryWords] = {};
        for (int i = 0; i < columns; ++i)
            integers[i] = ToUniformInt(values[i]);
        const decltype(gl.glUniform1iv) setters[] = {gl.glUniform1iv, gl.glUniform2iv, gl.glUniform3iv,
                                                     gl.glUniform4iv};
        setters[columns - 1](location, 1, integers);
        return;
    }
    if (kind == kUniformUInt)
    {
        GLuint integers[kCacheEntryWords] = {};
        for (int i = 0; i < columns; ++i)
            integers[i] = ToUniformUInt(values[i]);
        const decltype(gl.glUniform1uiv) setters[] = {gl.glUniform1uiv, gl.glUniform2uiv, gl.glUniform3uiv,
                                                      gl.glUniform4uiv};
        // The unsigned entry points may be null, in which case the value is not sent.
        if (setters[columns - 1] != nullptr)
            setters[columns - 1](location, 1, integers);
        return;
    }
    const decltype(gl.glUniform1fv) setters[] = {gl.glUniform1fv, gl.glUniform2fv, gl.glUniform3fv, gl.glUniform4fv};
    setters[columns - 1](location, 1, values);
}

// A matrix entry's words; null, logged, when the count is not a matrix's.
const float* ReadMatrixEntry(const uint8_t** stream)
{
    int32_t words = 0;
    std::memcpy(&words, *stream, sizeof(words));
    const float* values = reinterpret_cast<const float*>(*stream + sizeof(words));
    // With an unusable count the cursor still moves on by a full matrix, 4 + 64 = 68 bytes, which
    // also keeps the advance bounded.
    if (words < 0 || words > kMatrixWords)
    {
        LogError("OpenGL ES: a matrix value in the value stream has a bad word count.");
        words = kMatrixWords;
        values = nullptr;
    }
    *stream += sizeof(words) + static_cast<size_t>(words) * sizeof(float);
    // A smaller count is stepped over by its own length and yields null without a log: 12 words
    // advance the stream by 4 + 48 = 52 bytes. The pointer returned for a full matrix points into
    // the stream itself.
    return words == kMatrixWords ? values : nullptr;
}

// The built-in a parameter names, for applying without a stream.
const float* BuiltinValue(const BuiltinShaderValues& builtins, int32_t nameID, bool matrix)
{
    // A built-in's nameID packs a tag and a table position. The tag must match the kind asked for
    // and the position must lie within that table; anything else gives null, and the caller leaves
    // the uniform as it is.
    const uint32_t bits = static_cast<uint32_t>(nameID);
    const int position = static_cast<int>(bits & FastPropertyName::kPositionMask);
    const uint32_t tag = bits & FastPropertyName::kTagMask;
    if (matrix && tag == static_cast<uint32_t>(kBuiltinMatrixPropertyTag) && position < kBuiltinMatrixCount)
        return builtins.matrices[position].m_Data;
    if (!matrix && tag == static_cast<uint32_t>(kBuiltinVectorPropertyTag) && position < kBuiltinVectorCount)
        return &builtins.vectors[position].x;
    return nullptr;
}

// Takes the value from the stream, or from the built-ins when there is none. Matrices go straight
// to GL; vectors pass through the cache.
void SetParameterFromValues(UniformCacheGLES& cache, const GLEntryPoints& gl, const ValueParameter& parameter,
                            const BuiltinShaderValues& builtins, const uint8_t** stream)
{
    const bool matrix = IsMatrixEntry(parameter);
    const float* values = nullptr;
    if (stream == nullptr || *stream == nullptr)
        values = BuiltinValue(builtins, parameter.nameID, matrix);
    else if (matrix)
        values = ReadMatrixEntry(stream);
    else
    {
        // The whole slot is consumed whatever the declared size, so a parameter that ends up not
        // being sent does not shift the ones after it.
        values = reinterpret_cast<const float*>(*stream);
        *stream += kGpuValueVectorBytes;
    }
    if (values == nullptr)
        return;
    if (matrix)
        SendMatrix(gl, parameter, values);
    else if (parameter.declaredSize > 0)
        SetCachedUniform(cache, KindOf(parameter), parameter.location, values, parameter.declaredSize);
}

// One value of a block into its shadow copy: a matrix as std140 columns
// (a 3 by 3 takes the first three padded columns of the 4 by 4), a vector
// as its declared components, integers converted.
void WriteBlockEntry(ConstantBufferSetGLES& blocks, int block, const ValueParameter& parameter, const float* values)
{
    if (IsMatrixEntry(parameter))
    {
        // Both shapes keep four floats per column, so a 3 by 3 writes 3 * 4 * 4 = 48 bytes and a 4
        // by 4 writes 64.
        const int columns = parameter.rows == 3 && parameter.columnsOrType == 3 ? 3 : 4;
        blocks.Write(block, parameter.location, values, columns * kCacheEntryWords * static_cast<int>(sizeof(float)));
        return;
    }
    const int columns = parameter.declaredSize;
    if (columns < 1 || columns > kCacheEntryWords)
        return;
    // Block memory is raw bytes with no typed setter to interpret them, so integers must be stored
    // here as integer bits: 2.0f for an int becomes the word 2.
    uint32_t words[kCacheEntryWords] = {};
    for (int i = 0; i < columns; ++i)
    {
        switch (KindOf(parameter))
        {
        case kUniformInt: {
            const GLint value = ToUniformInt(values[i]);
            std::memcpy(&words[i], &value, sizeof(value));
            break;
        }
        case kUniformUInt:
            words[i] = ToUniformUInt(values[i]);
            break;
        default:
            std::memcpy(&words[i], &values[i], sizeof(float));
        }
    }
    blocks.Write(block, parameter.location, words, columns * static_cast<int>(sizeof(uint32_t)));
}

// Constant-buffer values reach GL through the device's blocks: each block
// of the program is bound at its bind index (else at its own index, where
// reflection bound the program's block) and its values are written.
void WriteBlockValues(const GpuProgramParameters& parameters, const uint8_t** stream)
{
    // Without a device state the loop still runs, because the stream has to be read past the block
    // values.
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    const auto& blocks = parameters.GetConstantBuffers();
    if (state != nullptr && !blocks.empty())
        state->constantBuffers.ResetBindings();
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const ConstantBufferInfo& info = blocks[i];
        // A second block with bindIndex -1 goes to point 1, its own index.
        const int point = info.bindIndex >= 0 ? info.bindIndex : static_cast<int>(i);
        const int block = state != nullptr ? state->constantBuffers.Find(info.nameID, point, info.byteSize) : -1;
        for (const ValueParameter& parameter : info.parameters)
        {
            const float* values = nullptr;
            if (IsMatrixEntry(parameter))
                values = ReadMatrixEntry(stream);
            else
            {
                values = reinterpret_cast<const float*>(*stream);
                *stream += kGpuValueVectorBytes;
            }
            // The value has already been consumed above, so skipping the write for a missing block
            // or a bad matrix keeps later values in step.
            if (values != nullptr && block >= 0)
                WriteBlockEntry(state->constantBuffers, block, parameter, values);
        }
    }
}
}  // namespace

// Sizes the cache for locations 0 to highestLocation and forgets all values: 5 gives 6 entries of
// 4 words, and a negative number gives an empty cache.
void UniformCacheGLES::Reset(int highestLocation)
{
    const size_t entries = highestLocation < 0 ? 0 : static_cast<size_t>(highestLocation) + 1;
    m_Words.clear();
    m_Words.resize_initialized(entries * kCacheEntryWords, 0xFFFFFFFFu);
    m_Set.clear();
    m_Set.resize_initialized(entries, 0);
}

// Answers whether the caller must send the value, and records it as sent. At most kCacheEntryWords
// words may be passed, since more would run into the next location's entry.
bool UniformCacheGLES::Update(int location, const uint32_t* values, int words)
{
    if (location < 0)
        return false;
    // Locations beyond the cache are not tracked, so their values are sent each time.
    if (location >= GetCount())
        return true;
    // At most four words: a plain loop beats a call to memcmp here.
    uint32_t* entry = &m_Words[static_cast<size_t>(location) * kCacheEntryWords];
    uint8_t& set = m_Set[static_cast<size_t>(location)];
    // The flag, not the fill pattern, marks an entry as empty; a first value that happens to be
    // all 0xFFFFFFFF words is therefore still sent.
    bool same = set != 0;
    for (int i = 0; i < words; ++i)
        same = same && entry[i] == values[i];
    if (same)
        return false;
    for (int i = 0; i < words; ++i)
        entry[i] = values[i];
    set = 1;
    return true;
}

// Integers go through the signed setters here; the unsigned kind is chosen only from a parameter's
// own type.
void SetVectorUniformCached(UniformCacheGLES& cache, bool isInteger, int location, const float* values, int columns)
{
    SetCachedUniform(cache, isInteger ? kUniformInt : kUniformFloat, location, values, columns);
}

// The glUniform calls act on the program in use, so the cache passed in must belong to that
// program. The stream holds the plain parameters first and the block values after them, and its
// cursor is left behind the last value read.
void SetUniformsFromValues(UniformCacheGLES& cache, const GpuProgramParameters& parameters,
                           const BuiltinShaderValues& builtins, const uint8_t** stream)
{
    GLDispatchGLES* api = GetCurrentGLDispatch();
    if (api == nullptr)
        return;
    for (const ValueParameter& parameter : parameters.GetValueParams())
        SetParameterFromValues(cache, api->gl, parameter, builtins, stream);
    // Built-ins stand in for plain parameters only; without a stream the blocks are neither bound
    // nor written.
    if (stream == nullptr || *stream == nullptr)
        return;
    WriteBlockValues(parameters, stream);
}
