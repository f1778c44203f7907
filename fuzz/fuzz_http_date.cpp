// HTTP Date headers as a server sends them (the clock's source of the real date).
#include "engine/net/HttpDate.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto date = engine::HttpDate::parse(fuzz::text(data, size));
    // A date it accepts formats back to a text it reads as the same date.
    if (date && engine::HttpDate::parse(engine::HttpDate::format(*date)) != date) __builtin_trap();
    return 0;
}
