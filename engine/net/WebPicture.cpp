/*
 * Turns the encoded bytes in a job's response into RGBA pixels with stb_image, which is compiled
 * into this unit as static functions. Checks on length, format, PNG chunks and stated size run
 * first; the first to fail ends the response as a data error and leaves the body in place. Only
 * then are the pixels decoded and copied into the response, and the encoded body is dropped.
 */
#include "engine/net/WebPicture.h"

#include <climits>

#include "engine/core/PictureBytes.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine::detail {

void decodePicture(WebJob& job) {
    WebResponse& r = job.response;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(r.body.data());
    // stb_image takes the length as an int, so this test has to come before the cast below.
    if (r.body.size() > size_t(INT_MAX)) {
        r.fail(WebResult::DataError, "picture: too large to decode");
        return;
    }
    int len = int(r.body.size());
    int w = 0, h = 0, channels = 0;
    // Read the size first, so an oversized picture is refused before any pixel memory is taken.
    if (!isPngOrJpeg(bytes, size_t(len))) {
        r.fail(WebResult::DataError, "picture: only PNG and JPEG are read");
        return;
    }
    if (!pngChunksFit(bytes, size_t(len))) {
        r.fail(WebResult::DataError, "picture: a PNG chunk is longer than the data");
        return;
    }
    if (!stbi_info_from_memory(bytes, len, &w, &h, &channels)) {
        r.fail(WebResult::DataError, std::string("picture: cannot decode (") + stbi_failure_reason() + ")");
        return;
    }
    // Only the product counts: 4096x1024 is 4194304 and just meets the default limit, while
    // 3000x2000 is 6000000 and is refused.
    if (w <= 0 || h <= 0 || long(w) * long(h) > job.request.maxPixels) {
        r.fail(WebResult::DataError, "picture: " + std::to_string(w) + "x" + std::to_string(h) +
                                         " is over the limit of " + std::to_string(job.request.maxPixels) +
                                         " pixels");
        return;
    }
    // The last argument asks for four channels whatever the file holds, so a 2x2 picture gives the
    // 16 bytes copied below.
    stbi_uc* pixels = stbi_load_from_memory(bytes, len, &w, &h, &channels, 4);
    if (!pixels) {
        r.fail(WebResult::DataError, std::string("picture: cannot decode (") + stbi_failure_reason() + ")");
        return;
    }
    r.width = w;
    r.height = h;
    r.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    r.body.clear();
    r.body.shrink_to_fit();
}

}  // namespace engine::detail
