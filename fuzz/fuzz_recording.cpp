// --replay files: a recording's header and entries, then the replay's view of them frame by frame.
#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "tools/InputRecording.h"
#include "tools/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto rec = tools::Recording::parse(std::string(fuzz::text(data, size)), error);
    if (!rec) return 0;
    if (rec->frames() < 0 || rec->frames() > tools::kLastRunFrame) __builtin_trap();
    double total = 0;
    for (long f = 1; f <= std::min(rec->frames(), 2000L); ++f) total += rec->frameTimeOf(f);
    (void)rec->webFrameOf(1);
    return total < 0 ? -1 : 0;
}
