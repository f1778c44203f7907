#pragma once
// Every key of the progress store (all in Const::FILECOMMON) and of the settings store, with the
// defaults readers use. Keys built from ids are made here so writers and readers spell them alike.
#include <string>

namespace game {

struct StoreKeys {
    // ---- progress store --------------------------------------------------------------------------
    static inline const std::string BEST = "best";                          // int, default 0
    static inline const std::string REWAND_DAY = "RewandDay";               // int, default 1
    static inline const std::string TIME_DAILY_REWAND = "TImeDailyRewand";  // date-time text
    static inline const std::string TREASURE_NOFI = "TreasureNofi";         // bool, default false
    static inline const std::string UFO_STONE = "UFOStone";                 // int, default 0
    static inline const std::string UFO_FIRE = "UFOFire";                   // int, default 0
    // Date-time keys hold engine::DateTime text; "null" (DateTime::kNullText) stands for no date.

    // bool: the weapon is still locked ("3W"); default: the item's configured locked flag.
    static std::string weaponLocked(int weaponId) { return std::to_string(weaponId) + "W"; }
    // bool: the farm slot is still locked ("SlotSheepFarm1Lock"); default: the slot's configured flag.
    static std::string slotLocked(int slotId) { return "SlotSheepFarm" + std::to_string(slotId) + "Lock"; }
    // text: when the sheep in the slot is done, as date-time text; default "null".
    static std::string sheepTimeTarget(int slotId) { return "SheepTimeTarget" + std::to_string(slotId); }
    // bool: the slot is still producing; default false.
    static std::string sheepFarmProgress(int slotId) { return "SheepFarmProgress" + std::to_string(slotId); }
    // int: 1 once the chest's second gold prize was taken; the chest name already carries its group suffix.
    static std::string chestTaken(const std::string& sceneName, const std::string& chestName) {
        return sceneName + chestName;
    }
    // int: the best count of a level's runs, kept from its first results panel on ("LevelBestE1"); absent
    // (or below 0, a damaged value) while the level was never played.
    static std::string levelBest(const std::string& sceneName) { return "LevelBest" + sceneName; }
    // bool: that treasure was collected (treasures are named "Treasure1", "Treasure2", ...).
    static std::string treasure(int number) { return "Treasure" + std::to_string(number); }

    // ---- settings store --------------------------------------------------------------------------
    static inline const std::string SCENE_NEXT = "sceneNext";           // text, default "MainMenu"
    static inline const std::string BACK_LEVEL = "BackLevel";           // text
    static inline const std::string BUTTON_TRAN = "buttonTran";         // float, default 0.0
    static inline const std::string COMIC_SCREEN = "ComicScreen";       // int, default 0
    static inline const std::string WEAPON = "Weapon";                  // int, default 0
    static inline const std::string RATED = "Rated";                    // int, default 0
    static inline const std::string FRIST_START_ADS = "friststartads";  // int, default 0
    // int: 1 when the menu should open the level map on arriving (after the last level); default 0.
    static inline const std::string OPEN_LEVEL_MAP = "OpenLevelMap";
    static inline const std::string SCENE_NEXT_DEFAULT = "MainMenu";
};

}  // namespace game
