#pragma once
// The bot's way in and out of a level: it waits out the first scene, taps Play in the main menu and then
// the next level to play on the level map, lets the level bot play a run in the level, then taps the results panel's Menu button, and starts over. A daily
// reward the menu opens by itself is claimed first (or closed when nothing can be claimed). Input goes
// through engine::Input injection like a player's taps. Call update() once before each engine frame.
#include <string>

#include "tools/Bot.h"

namespace engine {
class GameObject;
}

namespace tools {

class MenuBot {
public:
    struct Options {
        float menuSeconds = 1.0f;   // how long the menu shows before Play is tapped
        float panelSeconds = 1.5f;  // how long the results panel shows before Menu is tapped
        bool leaveByNext = false;   // leave the results panel by its next-level button instead
    };

    MenuBot() : MenuBot(Options{}) {}
    explicit MenuBot(Options options);

    void update(float frameSeconds);

    // What the bot did so far, for tests and logs.
    int plays() const { return plays_; }          // Play taps in the main menu
    int menuReturns() const { return returns_; }  // Menu taps on the results panel
    const Bot& levelBot() const { return level_; }

private:
    bool tap(const std::string& path);
    bool tap(engine::GameObject* go);
    // Claims or closes a daily reward on screen; true while one is there.
    bool handleDailyReward(float frameSeconds);
    // Taps the next level to play (the first level once all were played) on a level map on screen; true
    // while one is there.
    bool handleLevelMap(float frameSeconds);

    Options options_;
    Bot level_;
    std::string scene_;       // the scene the bot last saw
    float sceneSeconds_ = 0;  // how long it has been there (frames' time)
    float panelSeconds_ = 0;
    float dailySeconds_ = 0;  // how long the daily reward has shown since the bot last tapped it
    float mapSeconds_ = 0;    // how long the level map has shown
    bool tapped_ = false;     // the tap of this scene visit was made
    bool releasePending_ = false;
    float releaseX_ = 0, releaseY_ = 0;
    int plays_ = 0, returns_ = 0;
};

}  // namespace tools
