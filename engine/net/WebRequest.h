#pragma once
// Web requests: an HTTP GET (or HEAD) runs on the network worker thread and its end is handed to the main thread at
// the next frame boundary (in the order the requests were sent). A routine waits for it:
//
//   engine::Routine GetTime() {
//       auto request = engine::WebRequest::get(server);
//       co_await request.send();
//       if (request.isSuccess()) { if (auto date = request.header("date")) ... }
//   }
//
// A WebRequest is a cheap handle to shared state: copies see the same request. When every handle is gone
// (its routine's owner was destroyed) the transfer is cancelled; nothing dangles. Only http and https URLs
// are fetched; redirects are followed up to 5 times. Failures never count as success: a refused
// connection, a timeout (10 s by default), an oversized body or a broken picture each end as an error.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/WebResult.h"
#include "engine/time/Routine.h"

namespace engine {

class Texture;

namespace detail {
struct WebRequestState;
}

class WebRequest {
public:
    // Defaults for every request (settable per request before send()).
    static constexpr double kDefaultTimeoutSeconds = 10.0;
    static constexpr size_t kDefaultMaxTextBytes = 4u << 20;     // 4 MiB of text
    static constexpr size_t kDefaultMaxPictureBytes = 8u << 20;  // 8 MiB of encoded picture
    static constexpr long kDefaultMaxPixels = 2048L * 2048L;     // decoded picture size
    static constexpr int kMaxRedirects = 5;

    // A GET whose body is read as text.
    static WebRequest get(std::string url);
    // A GET whose body is decoded as a picture (PNG, JPEG, ...).
    static WebRequest getTexture(std::string url);
    // A HEAD: the status and headers only (text() stays empty).
    static WebRequest head(std::string url);

    // Settings; call before send(). Seconds for the whole transfer, connection included.
    WebRequest& setTimeout(double seconds);
    // Bodies longer than this are refused (a network error).
    WebRequest& setMaxBytes(size_t bytes);
    // Pictures with more pixels (width × height) are refused (a data error).
    WebRequest& setMaxPixels(long pixels);
    // A redirect to another scheme, host or port than the request's own fails the request (a network error).
    WebRequest& stayOnHost();

    // The awaitable of send(): resumes the routine at the frame the request completes.
    struct Awaiter {
        std::shared_ptr<detail::WebRequestState> state;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle h);
        void await_resume() const noexcept {}
    };
    // Starts the request (only the first call sends) and returns what a routine awaits. Main thread only.
    Awaiter send();

    const std::string& url() const;
    bool isDone() const;
    WebResult result() const;
    bool isSuccess() const { return result() == WebResult::Success; }
    bool isNetworkError() const { return result() == WebResult::NetworkError; }
    bool isHttpError() const { return result() == WebResult::HttpError; }
    bool isDataError() const { return result() == WebResult::DataError; }
    // Any failure: the response (or picture) must not be used.
    bool isError() const { return isDone() && !isSuccess(); }
    // The HTTP status of the final response (0 when none arrived).
    long responseCode() const;
    // A response header of the final response, by case-insensitive name; repeated headers are joined
    // with ", ". nullopt when absent.
    std::optional<std::string> header(std::string_view name) const;
    // Every header of the final response: names in lower case, in arrival order.
    const std::vector<std::pair<std::string, std::string>>& headers() const;
    // The body of a text request (also kept for HTTP errors); empty for pictures.
    const std::string& text() const;
    // A readable reason for a failure; empty on success.
    const std::string& error() const;

    // The decoded picture of a successful getTexture: size and RGBA pixels (rows top to bottom).
    int pictureWidth() const;
    int pictureHeight() const;
    const std::vector<uint8_t>& pictureRgba() const;
    // The picture as a texture, made on first call and shared by later calls; null unless a picture
    // request succeeded. Keep the pointer for as long as the texture is drawn.
    std::shared_ptr<Texture> texture() const;

    WebRequest(const WebRequest&) = default;
    WebRequest& operator=(const WebRequest&) = default;
    ~WebRequest();

private:
    explicit WebRequest(std::shared_ptr<detail::WebRequestState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::WebRequestState> state_;
};

}  // namespace engine
