/*
 * Builds Android-style intents as plain data and carries them out on a desktop or in a browser
 * page. An Intent is filled through chained setters, may be wrapped by createChooser, and goes to
 * startActivity, which records it and notes the file it shares. For a chooser around a send action
 * the inner intent goes on to shareOnDesktop, which tries the browser's share sheet in the browser
 * build and otherwise uses the clipboard and the file's folder.
 */
#include "engine/platform/AndroidBridge.h"

#include <filesystem>

#include "engine/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserPage.h"
#endif
#include "engine/platform/Clipboard.h"
#include "engine/platform/PlatformSubsystem.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

std::string Uri::filePath() const {
    if (text.rfind("file://", 0) == 0) return text.substr(7);
    if (!text.empty() && text[0] == '/') return text;
    return {};
}

Intent& Intent::setAction(std::string action) {
    action_ = std::move(action);
    return *this;
}
Intent& Intent::putExtra(std::string key, std::string text) {
    // A repeated key is appended, not replaced: extra() searches from the back and finds the
    // newest, while describe() lists both.
    extras_.push_back({std::move(key), std::move(text), false});
    return *this;
}
Intent& Intent::putExtra(std::string key, const Uri& uri) {
    extras_.push_back({std::move(key), uri.text, true});
    return *this;
}
Intent& Intent::setType(std::string type) {
    type_ = std::move(type);
    return *this;
}

Intent Intent::createChooser(const Intent& target, std::string title) {
    Intent chooser;
    chooser.setAction(ACTION_CHOOSER);
    chooser.putExtra(EXTRA_TITLE, std::move(title));
    // The chooser holds its own copy, so later changes to the caller's intent do not reach it.
    chooser.target_ = std::make_shared<const Intent>(target);
    return chooser;
}

// The pointer leads into extras_, so another putExtra on this intent may invalidate it.
const Intent::Extra* Intent::extra(const std::string& key) const {
    for (auto it = extras_.rbegin(); it != extras_.rend(); ++it)
        if (it->key == key) return &*it;
    return nullptr;
}

std::string Intent::describe() const {
    std::string s = "action=" + action_;
    if (!type_.empty()) s += " type=" + type_;
    for (auto& e : extras_) s += " " + e.key + "=\"" + e.text + "\"";
    if (target_) s += " {" + target_->describe() + "}";
    return s;
}

AndroidBridge& AndroidBridge::current() { return PlatformSubsystem::services().androidBridge(); }
void AndroidBridge::install(std::unique_ptr<AndroidBridge> bridge) {
    PlatformSubsystem::services().setAndroidBridge(std::move(bridge));
}

void DesktopAndroidBridge::shareOnDesktop(const Intent& send) {
    std::string text;
    // Subject "Hi", message "Look" and file /tmp/a.png become "Hi", "Look" and the path, separated
    // by blank lines.
    for (const char* key : {Intent::EXTRA_SUBJECT, Intent::EXTRA_TEXT})
        if (const auto* e = send.extra(key); e && !e->text.empty()) text += e->text + "\n\n";
    std::string file;
    if (const auto* stream = send.extra(Intent::EXTRA_STREAM)) file = Uri{stream->text}.filePath();
    if (!file.empty()) text += file;
#ifdef __EMSCRIPTEN__
    // The browser's share sheet takes the message and the picture itself.
    std::string title;
    if (const auto* e = send.extra(Intent::EXTRA_SUBJECT)) title = e->text;
    std::string message;
    if (const auto* e = send.extra(Intent::EXTRA_TEXT)) message = e->text;
    if (browser::share(title, message, file)) {
        Log::info("android: the share went to the browser's share sheet");
        return;
    }
#endif
    Clipboard::setText(text);
    Log::info("android: the share's message and picture path are on the clipboard");
    if (file.empty()) return;
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    UrlOpener::current().openFolder(folder);
}

bool DesktopAndroidBridge::startActivity(const Intent& intent) {
    if (failStarts) {
        Log::warning("android: startActivity failed: " + intent.describe());
        return false;
    }
    started_.push_back(intent);
    // A chooser's own extras hold just the title, so the stream must be looked up in the wrapped
    // intent.
    const Intent* shared = intent.target() ? intent.target() : &intent;
    if (const auto* stream = shared->extra(Intent::EXTRA_STREAM))
        lastSharedFile_ = Uri{stream->text}.filePath();
    Log::info("android: startActivity " + intent.describe());
    // A bare send without a chooser is recorded and logged but not carried out.
    if (intent.action() == Intent::ACTION_CHOOSER && shared->action() == Intent::ACTION_SEND)
        shareOnDesktop(*shared);
    return true;
}

}  // namespace engine
