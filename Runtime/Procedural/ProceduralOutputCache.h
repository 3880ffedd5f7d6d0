// The cache files of procedural outputs: a 16-byte output record, the pixel
// byte count N and N bytes of the mip chain in the texture's computed
// format, native byte order. A file is taken only when its record describes
// the texture's chain exactly.
#pragma once

#include <string>

#include "Runtime/Procedural/SubstanceSystem.h"

class ProceduralTexture;

constexpr size_t kCachedOutputHeaderBytes = 20;

std::string GetCachedOutputFileName(const ProceduralTexture& texture);
// Reads the file into the texture's entry of `outputs`; on failure the
// entry is absent and no memory is held.
bool ReadCachedOutput(const std::string& path, ProceduralTexture& texture, SubstanceOutputs& outputs);
bool WriteCachedOutput(const std::string& path, const ProceduralTexture& texture, const SubstanceOutputData& output);
