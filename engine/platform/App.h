#pragma once
// The application as the platform sees it: its package identifier and platform (from the config), its
// persistent-data folder, pause/focus notifications and quitting. Main thread only.
#include <filesystem>
#include <string>

namespace engine {

enum class Platform { Android, IPhone, Desktop };

class App {
public:
    // The package identifier ("app.packageId" in the config).
    static std::string packageId();
    // The platform the game presents itself as ("app.platform": "android", "iphone" or "desktop").
    static Platform platform();
    // The persistent-data folder (--data-dir, else $XDG_DATA_HOME/emberloft); exists while the engine runs.
    static std::filesystem::path dataPath();
    // True inside an editor of the engine; this engine has none, so always false.
    static bool isEditor() { return false; }
    // Ends the main loop after the current frame.
    static void quit();

    // The window (or the OS) tells the app it went to the background (minimised) or came back, and that
    // it lost or gained focus. Repeated notices of the same state are ignored.
    static void notifyPause(bool paused);
    static void notifyFocus(bool focused);
    static bool isPaused();
    static bool isFocused();
};

const char* platformName(Platform p);

}  // namespace engine
