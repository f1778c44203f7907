// --script files: timed input lines, and the frame count a headless run derives from them.
#include <algorithm>
#include <cmath>

#include "fuzz/FuzzSupport.h"
#include "tools/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tools::ScriptError error;
    auto script = tools::InputScript::parse(std::string(fuzz::text(data, size)), error);
    if (!script) return 0;
    long last = 0;
    for (const auto& e : script->events()) {
        // What RunDriver::frameLimit computes for a headless run at 60 frames a second.
        long frame =
            e.frame >= 0 ? e.frame : long(std::min(std::ceil(e.time * 60), double(tools::kLastRunFrame))) + 1;
        last = std::max(last, frame);
    }
    return last < 0 ? -1 : 0;
}
