#pragma once
// The system clipboard: text only. In a window it goes to the desktop's clipboard; headless runs (tests,
// bots) keep it in the process, where text() reads it back. Main thread only.
#include <string>

namespace engine {

class Clipboard {
public:
    // Puts `text` on the clipboard; false when the desktop refused it (it is still kept in the process).
    static bool setText(const std::string& text);
    // The text last put on the clipboard by this process.
    static const std::string& text();
};

}  // namespace engine
