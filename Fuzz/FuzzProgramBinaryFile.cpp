// Fuzz target: the program binary cache's file reader. With selector bit 0
// the input becomes the binary of a well-formed file for the expected
// driver, of which the selector's upper bits then flip one header byte, so
// mutations reach the checks past the magic word. A file the reader takes
// points inside its bytes and is exactly what the writer makes of it.
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/GfxDevice/opengles/ProgramBinaryCacheGLES.h"

namespace
{
const ProgramBinaryDriver kDriver{"llvmpipe (LLVM 15.0.6, 256 bits)", "OpenGL ES 3.2 Mesa 22.3.6"};
// Seven header words.
constexpr size_t kProgramBinaryFileHeaderBytes = 28;
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    std::vector<uint8_t> file(input.bytes, input.bytes + input.size);
    if ((input.selector & 1) != 0)
    {
        file = BuildProgramBinaryFile(0x1234, kDriver, input.bytes, input.size);
        const size_t flipped = (input.selector >> 1) % (kProgramBinaryFileHeaderBytes + 8);
        if ((input.selector & 0x80) != 0 && flipped < file.size())
            file[flipped] ^= 0x5A;
    }
    ProgramBinaryView view;
    if (!ParseProgramBinaryFile(file.data(), file.size(), kDriver, view))
        return;
    FuzzCheck(view.binary >= file.data() && view.length > 0);
    FuzzCheck(view.binary + view.length == file.data() + file.size());
    FuzzCheck(BuildProgramBinaryFile(view.format, kDriver, view.binary, view.length) == file);
}
