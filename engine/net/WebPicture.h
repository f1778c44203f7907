#pragma once
// Internal: turns a finished picture transfer's body into pixels, on whichever side finished it (the
// desktop's network thread, the browser's fetch callback).
#include "engine/net/WebJob.h"

namespace engine::detail {

// Decodes job.response.body into width × height RGBA, refusing pictures over the request's pixel limit
// before any pixel memory is taken; the body is released on success. On failure the response fails as a
// data error.
void decodePicture(WebJob& job);

}  // namespace engine::detail
