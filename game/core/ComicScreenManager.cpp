/*
 * Runs one routine that picks a panel and a delay from the stored flag, waits, then requests the
 * main menu.
 */
#include "game/core/ComicScreenManager.h"

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/Settings.h"
#include "game/core/StoreKeys.h"

namespace game {

void ComicScreenManager::start() { startCoroutine(show()); }

engine::Routine ComicScreenManager::show() {
    const bool firstLaunch = engine::Settings::getInt(StoreKeys::COMIC_SCREEN, 0) == 0;
    const engine::Ref<engine::GameObject>& panel = firstLaunch ? ComicPanel : LoadingPanel;
    // A missing panel only costs a warning; the wait and the menu load still follow.
    if (panel) engine::instantiate(*panel, engine::Vec3{}, engine::Vec3{}, &transform());
    else
        engine::Log::warning(std::string("scenes: the first scene has no ") +
                             (firstLaunch ? "ComicPanel" : "LoadingPanel"));
    co_await engine::waitSeconds(firstLaunch ? kComicSeconds : kLoadingSeconds);
    engine::SceneManager::loadSceneAsync("MainMenu");
    // Written only after the wait, so quitting during the comic shows it again at the next launch.
    engine::Settings::setInt(StoreKeys::COMIC_SCREEN, 1);
}

}  // namespace game
