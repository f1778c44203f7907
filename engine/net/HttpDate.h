#pragma once
// HTTP dates in the one form servers must send (RFC 1123, always GMT): "Sun, 06 Nov 1994 08:49:37 GMT".
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/DateTime.h"

namespace engine {

class HttpDate {
public:
    // The UTC date of an RFC 1123 date text. nullopt for anything else: the obsolete RFC 850 and asctime
    // forms, other zones, a weekday that does not match the date, impossible dates, extra blanks or text.
    static std::optional<DateTime> parse(std::string_view text);
    // The RFC 1123 text of a UTC date.
    static std::string format(const DateTime& utc);
};

}  // namespace engine
