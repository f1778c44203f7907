#pragma once
// The few Android system calls the game makes, by their system names: "android.content.Intent" (its
// actions and extras, setAction, putExtra, setType, createChooser), "android.net.Uri" (parse) and
// startActivity on the current activity. The desktop bridge records the started intent and logs it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// android.net.Uri
struct Uri {
    static constexpr const char* kClassName = "android.net.Uri";
    std::string text;
    // Uri.parse
    static Uri parse(std::string text) { return Uri{std::move(text)}; }
    // The local file path of a "file://" or plain-path URI; empty for other schemes.
    std::string filePath() const;
};

// android.content.Intent
class Intent {
public:
    static constexpr const char* kClassName = "android.content.Intent";
    static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
    static constexpr const char* ACTION_CHOOSER = "android.intent.action.CHOOSER";
    static constexpr const char* EXTRA_STREAM = "android.intent.extra.STREAM";
    static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
    static constexpr const char* EXTRA_TITLE = "android.intent.extra.TITLE";
    static constexpr const char* EXTRA_INTENT = "android.intent.extra.INTENT";

    struct Extra {
        std::string key;
        std::string text;  // a text extra, or the URI's text
        bool isUri = false;
    };

    Intent& setAction(std::string action);
    Intent& putExtra(std::string key, std::string text);
    Intent& putExtra(std::string key, const Uri& uri);
    Intent& setType(std::string type);
    // Intent.createChooser: a chooser intent around `target` with a title.
    static Intent createChooser(const Intent& target, std::string title);

    const std::string& action() const { return action_; }
    const std::string& type() const { return type_; }
    const std::vector<Extra>& extras() const { return extras_; }
    // The value of an extra (the last one put), or null.
    const Extra* extra(const std::string& key) const;
    // The wrapped intent of a chooser, or null.
    const Intent* target() const { return target_.get(); }
    // One line describing the intent, for the log.
    std::string describe() const;

private:
    std::string action_, type_;
    std::vector<Extra> extras_;
    std::shared_ptr<const Intent> target_;
};

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    // startActivity on the current activity; false when it could not be started.
    virtual bool startActivity(const Intent& intent) = 0;

    // The bridge of the running engine.
    static AndroidBridge& current();
    // Replaces it (tests); the engine owns it. Null restores the default.
    static void install(std::unique_ptr<AndroidBridge> bridge);
};

// The desktop stand-in: keeps every started intent and the file it shares, and logs each one. A share
// (a chooser around ACTION_SEND) is carried out the desktop way: the subject, the message and the shared
// file's path go to the clipboard, and the file's folder opens in the file manager, so the player can
// attach the picture and paste the message wherever they share it.
class DesktopAndroidBridge : public AndroidBridge {
public:
    bool startActivity(const Intent& intent) override;
    // Intents started, in order.
    const std::vector<Intent>& started() const { return started_; }
    // The file path of the last shared stream (EXTRA_STREAM, inside a chooser or not); empty if none.
    const std::string& lastSharedFile() const { return lastSharedFile_; }
    // Makes later starts fail (tests).
    bool failStarts = false;

private:
    void shareOnDesktop(const Intent& send);
    std::vector<Intent> started_;
    std::string lastSharedFile_;
};

}  // namespace engine
