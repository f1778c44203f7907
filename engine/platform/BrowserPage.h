#pragma once
// What the browser build asks of its page (the browser build only): links, the clipboard, the share
// sheet, and the saved data kept in the browser. Main thread only.
#include <filesystem>
#include <string>

namespace engine::browser {

// Opens the link in a new tab (window.open, no opener); false when the browser blocked it.
bool openUrl(const std::string& url);
// Puts the text on the browser's clipboard (asynchronously; false when the page has no clipboard).
bool setClipboardText(const std::string& text);
// Offers the text and, when given, the picture file through the browser's share sheet; where there is no
// share sheet the picture is downloaded instead. False when nothing could be offered.
bool share(const std::string& title, const std::string& text, const std::filesystem::path& picture);

// The folder whose files are kept in the browser (IndexedDB) across reloads and closed tabs.
const char* savedDataDir();
// Starts copying the folder into the browser's storage (it runs on after the call returns); a write while
// one runs is copied by a second run right after it.
void syncSavedData();
// Routes SQLite's file writes through a layer that calls syncSavedData() after each durable write (every
// commit's sync). Call before the first store opens.
void watchStoreWrites();

}  // namespace engine::browser
