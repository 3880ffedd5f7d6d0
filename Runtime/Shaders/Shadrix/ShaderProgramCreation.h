// The programs of a built pass: one variant per parsed sub-program the
// device can run, the first compiled at once.
#pragma once

#include "Runtime/Shaders/Shadrix/ParsedShader.h"

class Shader;
struct PropertyNameSet;

namespace Shadrix
{
class Program;
class SubProgram;

// Reference count 1, also when no variant was kept.
Program* CreateProgram(const ParserSubProgramList& parsed, int stage, int gpuProgramID, PropertyNameSet& used,
                       const Shader* shader);
// Registers the declared constant buffers with the device.
SubProgram* CreateSubProgram(const ParserSubProgram& parsed, PropertyNameSet& used);
// Sizes rise to the next multiple of 16 bytes.
int PaddedConstantBufferSize(int size);
}  // namespace Shadrix
