// One generation of a procedural material on the worker: changed inputs are
// pushed to its kit handle, the outputs to recompute are queued, the kit
// computes (asking for image inputs) and the output cache is read before
// and written after.
#include <cstdio>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// In a format byte, bits 2 and 3 choose the channel layout and bit 4 doubles the channel size. For
// example 24 is 0x18: the RGB layout with 16-bit channels.
constexpr uint8_t kLayoutMask = 0x0C;
constexpr uint8_t kLayoutRGB = 0x08;
constexpr uint8_t kLayoutLuminance = 0x0C;
constexpr uint8_t kWideChannels = 0x10;
constexpr uint8_t kLargestFormatByte = 28;
constexpr size_t kBufferAlignment = 16;

// The three layouts, each narrow or wide: 0, 8 and 12, then the same with 16 added. The remaining
// layout value, 4, is refused, because BytesPerPixel would take it for a single channel.
bool IsAcceptedFormat(uint8_t format)
{
    switch (format)
    {
    case 0:
    case 16:
    case 8:
    case 24:
    case 12:
    case 28:
        return true;
    default:
        return false;
    }
}

// Format 16 gives 4 channels of 2 bytes, so 8; format 8 gives 3; format 12 gives 1. Call it only
// with a format that IsAcceptedFormat lets through.
int BytesPerPixel(uint8_t format)
{
    const int channels = (format & kLayoutMask) == 0 ? 4 : (format & kLayoutMask) == kLayoutRGB ? 3 : 1;
    return channels * ((format & kWideChannels) != 0 ? 2 : 1);
}

// Copying byte by byte avoids an unaligned or wrongly typed read from the raw descriptor.
int32_t ReadInt32(const uint8_t* bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}

// Stores the address itself in the descriptor's first bytes. The descriptor does not own the
// pixels, so it must be pointed again whenever they are reallocated.
void PointDescriptorAt(uint8_t* descriptor, const void* pixels) { std::memcpy(descriptor, &pixels, sizeof(pixels)); }
}  // namespace

// Returns true when the material is finished with: broken, served from the cache, or computed. It
// returns false when no output needed computing. Inputs and outputs are each applied twice, first
// as real values and then as hints, and the flags on the inputs carry the state between the two
// passes.
bool ProceduralMaterial::StartComputation(SubstanceOutputs& outputs)
{
    (void)outputs;
    if (HasFlag(kFlagBroken))
        return true;
    std::set<uint32_t> cached;
    if (LoadCachedOutputs(cached))
        return true;
    SubstanceSystem* system = GetSubstanceSystem();
    system->UpdateMemoryBudget(this);
    bool changed = false;
    std::set<uint32_t> compute;
    ApplyInputs(changed, false, compute);
    const bool readable = HasFlag(kFlagReadable);
    // A readable material recomputes all its textures whatever has changed, so each one joins the
    // set before the outputs are queued.
    if (readable)
        for (ProceduralTexture* texture : m_TextureObjects)
            if (texture != nullptr)
                compute.insert(texture->GetPackageUID());
    // The first output pass needs the set that the first input pass has filled. If it finds
    // nothing to queue it empties the set, and the hint pass, which adds nothing to it, then ends
    // with changed false as well.
    ApplyOutputs(changed, false, compute, cached);
    ApplyInputs(changed, true, compute);
    ApplyOutputs(changed, true, compute, cached);
    SubstanceHandle* handle = GetSubstanceHandle();
    if (readable || changed)
    {
        if (SubstanceStartComputation(handle, 0) != 0)
            LogError("Failed to start substance computation", 0, GetInstanceID());
        SubstanceCloseBatch(handle);
        SaveCachedOutputs(outputs, cached);
        return true;
    }
    SubstanceCloseBatch(handle);
    return false;
}

// The value pass pushes each flagged input to the handle and collects the outputs it alters, but
// leaves the flags alone. The hint pass then finds the same inputs, reports the change and clears
// kChanged and kApplyNext. Clearing them in the first pass would leave the second with nothing to
// report.
void ProceduralMaterial::ApplyInputs(bool& changed, bool hintPass, std::set<uint32_t>& outputs)
{
    SubstanceHandle* handle = GetSubstanceHandle();
    const bool constants = HasFlag(kFlagConstantSizeAndSeed);
    size_t imageInputs = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        // Image inputs are counted before any input is skipped, so that the index agrees with the
        // slot order ResolveTextures sets up.
        const size_t slotIndex = input.internalType == SubstanceInput::kInternalImage ? imageInputs++ : 0;
        if (constants && IsSubstanceSizeOrSeedInput(input.name))
            continue;
        if (hintPass)
        {
            // kChangedOnce is tested here but not cleared, so an input that carries it is hinted
            // again in later generations. kNeverHint suppresses only the hint; the change is still
            // reported.
            if ((input.flags & (SubstanceInput::kChanged | SubstanceInput::kChangedOnce)) != 0)
            {
                if ((input.flags & SubstanceInput::kNeverHint) == 0 &&
                    SubstanceSetInputValue(handle, kSubstanceHint, input.internalIndex, input.internalType, nullptr,
                                           nullptr) != 0)
                    LogError("Failed to apply substance input as hint", 0, GetInstanceID());
                changed = true;
                input.flags &= ~SubstanceInput::kChanged;
            }
            if ((input.flags & SubstanceInput::kApplyNext) != 0)
            {
                changed = true;
                input.flags &= ~SubstanceInput::kApplyNext;
            }
            continue;
        }
        if ((input.flags & (SubstanceInput::kChanged | SubstanceInput::kApplyNext)) == 0)
            continue;
        int status = 0;
        // Types 0 to 3 are floats and can be passed straight from the stored scalars.
        if (input.internalType >= 0 && input.internalType <= 3)
        {
            status =
                SubstanceSetInputValue(handle, 0, input.internalIndex, input.internalType, input.value.scalar, nullptr);
        }
        else if (IsSubstanceIntegerType(input.internalType))
        {
            // Integer inputs are stored as floats too, so they are converted first. All four are
            // converted whatever the component count; the type passed along tells how many matter.
            int32_t values[4];
            for (int c = 0; c < 4; ++c)
                values[c] = SubstanceFloatToInt32(input.value.scalar[c]);
            status = SubstanceSetInputValue(handle, 0, input.internalIndex, input.internalType, values, nullptr);
        }
        else if (input.internalType == SubstanceInput::kInternalImage)
        {
            // The slot's own descriptor is passed, the one ApplyTextureInput fills with the size,
            // format and pixel address.
            if (slotIndex < m_TextureInputSlots.size())
                status = SubstanceSetInputValue(handle, 0, input.internalIndex, input.internalType,
                                                m_TextureInputSlots[slotIndex].descriptor, nullptr);
            else
                LogError("failed to apply substance input image", 0, GetInstanceID());
        }
        else
        {
            LogError("unsupported substance input type", 0, GetInstanceID());
        }
        if (status != 0)
            LogError("Failed to apply substance input", 0, GetInstanceID());
        // These are package UIDs, the key by which ApplyOutputs decides what to queue.
        outputs.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
    }
}

// Queues the textures that are in the compute set and not in the cached set, and rebuilds the
// system's map from linked UID to texture for them. Both sets hold package UIDs, while the map and
// the queue use linked UIDs, so the two kinds must not be mixed.
void ProceduralMaterial::ApplyOutputs(bool& changed, bool hintPass, std::set<uint32_t>& compute,
                                      const std::set<uint32_t>& cached)
{
    // Textures reporting a sizeless upload are computed even if no input changed. The value pass
    // adds them to the set, where the hint pass finds them again.
    if (!hintPass)
        for (ProceduralTexture* texture : m_TextureObjects)
            if (texture != nullptr && texture->IsUploadedSizeless())
            {
                compute.insert(texture->GetPackageUID());
                changed = true;
            }
    // The map belongs to the system and is refilled on each call, so after the hint pass it
    // describes this material's outputs alone.
    std::map<uint32_t, ProceduralTexture*>& map = GetSubstanceSystem()->GetOutputTextures();
    map.clear();
    std::vector<uint32_t> list;
    for (ProceduralTexture* texture : m_TextureObjects)
    {
        if (texture == nullptr || compute.count(texture->GetPackageUID()) == 0 ||
            cached.count(texture->GetPackageUID()) != 0)
            continue;
        map[texture->GetLinkedUID()] = texture;
        list.push_back(texture->GetLinkedUID());
    }
    // Nothing is left to compute, for instance because every wanted output is cached. Resetting
    // changed lets StartComputation skip the computation unless the material is readable.
    if (list.empty())
    {
        compute.clear();
        changed = false;
        return;
    }
    const uint32_t flags = hintPass ? (kSubstanceHint | kSubstanceQueueByUID) : kSubstanceQueueByUID;
    if (SubstanceQueueOutputs(GetSubstanceHandle(), flags, list.data(), static_cast<uint32_t>(list.size()), 0) != 0)
        LogError("Failed to apply substance texture outputs", 0, GetInstanceID());
}

// Answers a request for the pixels of one image input. The request gives size and format; the
// source texture is blitted to an image of that size, converted if the format needs it, and the
// slot's descriptor is left pointing at the result.
void ProceduralMaterial::ApplyTextureInput(uint32_t inputIndex, const uint8_t* descriptor)
{
    // The image inputs that precede the match give the slot index. With inputs float, image,
    // image, a request for the third one counts one image before it and uses slot 1.
    size_t imageInputs = 0;
    SubstanceInput* input = nullptr;
    for (SubstanceInput& candidate : m_Inputs)
    {
        if (candidate.internalIndex == inputIndex)
        {
            input = &candidate;
            break;
        }
        if (candidate.internalType == SubstanceInput::kInternalImage)
            ++imageInputs;
    }
    const int32_t width = ReadInt32(descriptor, kSubstanceRequestWidthOffset);
    const int32_t height = ReadInt32(descriptor, kSubstanceRequestHeightOffset);
    // The sides are bounded before they are multiplied into byte counts or narrowed to 16 bits
    // further down.
    if (input == nullptr || imageInputs >= m_TextureInputSlots.size() || width <= 0 || height <= 0 ||
        width > kMaxSubstanceSide || height > kMaxSubstanceSide)
    {
        LogError("Failed to push Substance texture input", 0, GetInstanceID());
        return;
    }
    const uint8_t format = descriptor[kSubstanceRequestFormatOffset];
    if (format > kLargestFormatByte || !IsAcceptedFormat(format))
    {
        char message[512];
        std::snprintf(message, sizeof(message),
                      "Failed to push Substance texture input : unsupported format %d for input %s of material %s",
                      format, input->name.c_str(), GetName());
        LogError(message);
        return;
    }
    TextureInputSlot& slot = m_TextureInputSlots[imageInputs];
    const bool luminance = (format & kLayoutMask) == kLayoutLuminance;
    const bool wide = (format & kWideChannels) != 0;
    // Luminance has no blit target of its own here: it is drawn as RGB24 and averaged down
    // afterwards.
    const int imageFormat = (format & kLayoutMask) == 0 ? kTexFormatRGBA32 : kTexFormatRGB24;
    // The slot keeps a copy of the last request, so a repeat with the same size and format can
    // reuse its memory. A new slot's descriptor is all zeros, which no accepted width matches, so
    // the first request sets it up.
    const bool resized = ReadInt32(slot.descriptor, kSubstanceRequestWidthOffset) != width ||
                         ReadInt32(slot.descriptor, kSubstanceRequestHeightOffset) != height ||
                         slot.descriptor[kSubstanceRequestFormatOffset] != format;
    // The format test also catches narrow luminance, whose image was replaced by an Alpha8 one
    // last time and must become RGB24 again before the blit.
    if (resized || slot.image == nullptr || slot.image->GetFormat() != imageFormat)
    {
        std::memcpy(slot.descriptor, descriptor, kSubstanceImageDescriptorBytes);
        // The sides are stored as two 16-bit values in bytes 8 to 11, with the format in byte 12,
        // over the copied request.
        const uint16_t sides[2] = {static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
        std::memcpy(slot.descriptor + 8, sides, sizeof(sides));
        slot.descriptor[12] = format;
        slot.descriptor[13] = 0;
        slot.descriptor[14] = descriptor[25];
        if (slot.image == nullptr)
            slot.image = new Image();
        slot.image->SetImage(width, height, imageFormat, true);
        // The old buffer has the old size. Nulling the pointer after the free keeps a narrow
        // format, which needs no buffer, from leaving a stale one to be freed again.
        if (slot.buffer != nullptr)
            LabelFree(slot.buffer, kMemSubstance);
        slot.buffer = nullptr;
        if (wide)
        {
            // Widening each factor first keeps the product out of int arithmetic. A 256 by 256
            // image in format 16 takes 8 * 65536 = 524288 bytes.
            const size_t bytes =
                static_cast<size_t>(BytesPerPixel(format)) * static_cast<size_t>(width) * static_cast<size_t>(height);
            slot.buffer = static_cast<uint8_t*>(
                LabelAlloc(bytes, kBufferAlignment, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory));
            if (slot.buffer == nullptr)
            {
                LogError("Could not allocate memory for textureInput.buffer (ApplyTextureInput)");
                return;
            }
            PointDescriptorAt(slot.descriptor, slot.buffer);
        }
        else
        {
            PointDescriptorAt(slot.descriptor, slot.image->GetImageData());
        }
    }
    Image& image = *slot.image;
    if (slot.source == nullptr)
    {
        image.ClearImage(ColorRGBA32(0, 0, 0, 0));
    }
    else if (slot.source->BlitToImage(image, 0))
    {
        // The rows are flipped before any conversion, so all formats built from this image share
        // the same row order.
        image.FlipImageY();
        const int channels = imageFormat == kTexFormatRGBA32 ? 4 : 3;
        const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
        const uint8_t* source = image.GetImageData();
        if (luminance && !wide)
        {
            // The averages go to a new image because the RGB pixels are still being read; the old
            // one is deleted only after the loop, and the descriptor then has to follow to the new
            // pixels. Channels 10, 20 and 40 give 70 / 3 = 23.
            auto* grey = new Image(width, height, kTexFormatAlpha8);
            for (size_t i = 0; i < pixelCount; ++i)
            {
                const uint8_t* p = source + i * channels;
                grey->GetImageData()[i] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
            }
            delete slot.image;
            slot.image = grey;
            PointDescriptorAt(slot.descriptor, grey->GetImageData());
        }
        else if (luminance)
        {
            auto* buffer = reinterpret_cast<uint16_t*>(slot.buffer);
            for (size_t i = 0; i < pixelCount; ++i)
            {
                const uint8_t* p = source + i * channels;
                // Multiplying before dividing keeps the fraction of the average: a sum of 100
                // gives 8533. The largest sum, 765, gives 65280, which still fits in 16 bits.
                buffer[i] = static_cast<uint16_t>((p[0] + p[1] + p[2]) * 256 / 3);
            }
        }
        else if (wide)
        {
            auto* buffer = reinterpret_cast<uint16_t*>(slot.buffer);
            // Multiplying by 257 repeats the byte in both halves, so the full range is kept: 128
            // becomes 0x8080 and 255 becomes 65535.
            for (size_t i = 0; i < pixelCount * channels; ++i)
                buffer[i] = static_cast<uint16_t>(source[i] * 257);
        }
    }
    else
    {
        LogError("Incorrect ProceduralMaterial input", 0, GetInstanceID());
        // Pixel data that is present but could not be blitted is reported as a format problem;
        // absent data is reported as not being in memory.
        if (slot.source->GetTextureData() != nullptr)
            LogError(
                "ProceduralMaterial: Texture input is compressed in undecompressable format, you should switch it to RAW, then reimport the material",
                0, slot.source->GetInstanceID());
        else
            LogError("ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport", 0,
                     slot.source->GetInstanceID());
        image.ClearImage(ColorRGBA32(255, 0, 0, 255));
    }
    GetSubstanceSystem()->RegisterTextureInputUser(GetSubstanceHandle(), this);
}

// Frees only the images; the slots, descriptors and wide buffers stay. The null image makes the
// next ApplyTextureInput rebuild the slot and point its descriptor at new pixels.
void ProceduralMaterial::FreeTextureInputImages()
{
    for (TextureInputSlot& slot : m_TextureInputSlots)
    {
        delete slot.image;
        slot.image = nullptr;
    }
}
