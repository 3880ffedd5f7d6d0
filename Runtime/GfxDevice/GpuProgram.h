// GpuProgram: the base of a device's compiled program, and the choice of
// which program texts of a shader can run on the current device. Each text
// starts with a tag naming its API ("!!GLES3", "metal_fs", ...); the shader
// loader skips texts IsGpuProgramUnsupported refuses and hands the rest to
// the device's CreateGpuProgram.
#pragma once

#include <cstdint>
#include <string>

class GpuProgramParameters;

enum GpuProgramKind : int
{
    kGpuProgramKindUnknown = -1,
    kGpuProgramKindGLSL = 6,
};

class GpuProgram
{
public:
    explicit GpuProgram(int kind = kGpuProgramKindUnknown) : m_ImplementationKind(kind) {}
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // Binds the prepared values where the device leaves that to the program.
    virtual GpuProgram* ApplyGpuProgram(const GpuProgramParameters& parameters, const uint8_t* values) = 0;
    virtual bool IsSupported() const { return m_NotSupported == 0; }

    int GetImplementationKind() const { return m_ImplementationKind; }

protected:
    int32_t m_ImplementationKind;
    uint8_t m_NotSupported = 0;
    uint8_t m_Reserved = 0;
    int32_t m_ReservedWord = 0;
};

// True when the text cannot run on the current device (GetGfxDevice).
bool IsGpuProgramUnsupported(const char* text);

// The text of every "#ifdef name ... #endif" block of the source (name as
// a whole word), concatenated; `rest`, when given, receives the source
// without those blocks. Blocks without their "#endif" are left in the rest.
std::string ExtractDefineBlock(const std::string& defineName, const std::string& source, std::string* rest);

// Whether a reflected uniform is an array: a name of four or more
// characters ending in "[0]", or a size above 1.
bool IsArrayUniformName(const char* name, unsigned length, int arraySize, bool* endsWithIndexZero);
