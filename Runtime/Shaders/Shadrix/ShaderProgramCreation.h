// The programs of a built pass: one variant per parsed sub-program the
// device can run, the first compiled at once.
#pragma once

#include <vector>

#include "Runtime/Shaders/Shadrix/ParsedShader.h"

class GpuProgramParameters;
class Shader;
struct PropertyNameSet;

namespace Shadrix
{
class Program;
class SubProgram;

// Reference count 1, also when no variant was kept.
Program* CreateProgram(const ParserSubProgramList& parsed, int stage, int gpuProgramID, PropertyNameSet& used,
                       const Shader* shader);
// The variant with the channels and parameters its description declares
// (vertex position at input 0 when it binds no input); its constant
// buffers, padded and with their bind indices, are registered with the
// device.
SubProgram* CreateSubProgram(const ParserSubProgram& parsed, PropertyNameSet& used);
// Value parameters first, then matrices, into the constant buffer's list
// (-1: outside any buffer); material properties enter `used`.
void RegisterParameters(GpuProgramParameters& parameters, const std::vector<ParserMatrixParam>& matrices,
                        const std::vector<ParserValueParam>& values, int constantBuffer, PropertyNameSet& used);
// Sizes rise to the next multiple of 16 bytes.
int PaddedConstantBufferSize(int size);
}  // namespace Shadrix
