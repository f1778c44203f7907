#pragma once
// How a web request ended. Kept apart from WebRequest.h so the network worker can name it without the
// routine machinery.

namespace engine {

enum class WebResult {
    Pending,       // not sent yet, or not finished
    Success,       // a 2xx/3xx response (and, for pictures, a decoded picture)
    NetworkError,  // no response: refused, unreachable, timed out, offline, too large, not http(s)
    HttpError,     // the server answered with a status of 400 or more
    DataError      // the response arrived but its picture could not be used (broken, too many pixels)
};

}  // namespace engine
