#include "Tests/Support/EncodedImages.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

std::vector<uint8_t> EncodePNG(int width, int height, const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0)
        return {};
    std::vector<uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr) == 0)
        return {};
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> EncodePNG(const PNGDescription& description)
{
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const size_t rowBytes = description.samples.size() / static_cast<size_t>(description.height);
    std::vector<png_bytep> rows(static_cast<size_t>(description.height));
    for (size_t row = 0; row < rows.size(); ++row)
        rows[row] = const_cast<png_bytep>(description.samples.data()) + row * rowBytes;
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp writer, png_bytep data, png_size_t n) {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(writer));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(description.width), static_cast<png_uint_32>(description.height),
                 description.bitDepth, description.colorType,
                 description.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!description.palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(description.palette.data()),
                     static_cast<int>(description.palette.size() / 3));
    if (!description.paletteAlpha.empty())
        png_set_tRNS(png, info, description.paletteAlpha.data(), static_cast<int>(description.paletteAlpha.size()),
                     nullptr);
    if (description.gamma > 0.0)
        png_set_gAMA(png, info, description.gamma);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::vector<uint8_t> EncodeFlatJPEG(int width, int height, uint8_t red, uint8_t green, uint8_t blue)
{
    std::vector<uint8_t> samples(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < samples.size(); i += 3)
    {
        samples[i] = red;
        samples[i + 1] = green;
        samples[i + 2] = blue;
    }
    return EncodeJPEG(width, height, 3, samples);
}

std::vector<uint8_t> EncodeJPEG(int width, int height, int components, const std::vector<uint8_t>& samples,
                                bool progressive)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * components;
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW pointer = const_cast<JSAMPROW>(samples.data()) + info.next_scanline * rowBytes;
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return bytes;
}

DecodedPNG ReadPNGFile(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return {};
    image.format = PNG_FORMAT_RGBA;
    DecodedPNG decoded;
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) == 0)
        return {};
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    return decoded;
}
