// Fuzz target: the decoding entry over every format value, with the image
// size, output size and the lengths of both buffers taken from the input.
// Every buffer holds exactly the length passed, so a decoder that reads or
// writes beyond what it was given stops the run.
#include <algorithm>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Images/TextureDecompression.h"

namespace
{
constexpr size_t kTextureDecodingHeaderBytes = 8;
constexpr int kTextureDecodingMaxEdge = 260;
constexpr int kTextureDecodingFormatValues = 64;

int ReadEdge(const uint8_t* bytes) { return (bytes[0] | (bytes[1] << 8)) % kTextureDecodingMaxEdge; }
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    if (input.size < kTextureDecodingHeaderBytes)
        return;
    const uint8_t* header = input.bytes;
    const int format = input.selector % kTextureDecodingFormatValues;
    const int width = ReadEdge(header);
    const int height = ReadEdge(header + 2);
    // Output sizes around the image's, below it as often as above.
    const int outputWidth = width + header[4] % 16 - 8;
    const int outputHeight = height + header[5] % 16 - 8;
    const size_t pixels = outputWidth > 0 && outputHeight > 0 ? static_cast<size_t>(outputWidth) * outputHeight : 0;
    // Sometimes a few bytes short of the output size.
    const size_t outputLength = pixels * 4 - (header[6] % 4 == 0 ? std::min<size_t>(pixels * 4, header[7] % 8) : 0);
    std::vector<uint8_t> source(input.bytes + kTextureDecodingHeaderBytes, input.bytes + input.size);
    std::vector<uint8_t> output(outputLength);
    const std::vector<uint8_t> before = output;
    const bool decoded = DecompressTextureImage(format, width, height, source.data(), source.size(), outputWidth,
                                                outputHeight, output.data(), output.size());
    // A refusal leaves the output as it was.
    FuzzCheck(decoded || output == before);
}
