// Every economy action is one change to the store: stopped after any write or sync it makes, as a kill
// would stop it, the store reads back as before the whole action or after it, never in between; and a
// whole action costs the syncs of one save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>

#include "EconomyFixture.h"
#include "FaultyDisk.h"
#include "engine/storage/SaveStore.h"
#include "game/actors/WeaponItem.h"
#include "game/core/Const.h"
#include "game/core/StoreKeys.h"
#include "game/meta/DialogDailyRewand.h"
#include "game/meta/DialogRewandGold.h"
#include "game/meta/ItemSheepFarm.h"

using engine::GameObject;
using game::Progress;
using game::StoreKeys;
namespace fs = std::filesystem;

namespace {

class EconomyCrash : public gametest::EconomyFixture {
protected:
    gametest::FaultyDisk disk;
    engine::Ref<GameObject> dialog;   // the dialog the action runs on, made anew for every try
    engine::Ref<GameObject> reward;   // the reward dialog a doubled claim opens
    int actEvents = 0, actSyncs = 0;  // writes and syncs of the last action, its own only

    struct Action {
        const char* name;
        std::function<void()> prepare;  // the store's values and the dialog, before the action
        std::function<void()> act;
    };

    void SetUp() override {
        EconomyFixture::SetUp();
        clockLoaded(noon());
    }

    fs::path storeFile() const { return h.dataDir() / game::Const::FILECOMMON; }

    // Every row of the store, as SQLite itself reads the file (closed by the game first).
    std::string dump() {
        engine::SaveStore::closeAll();
        sqlite3* db = nullptr;
        std::string out;
        if (sqlite3_open_v2(storeFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            out = "cannot open";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key || '=' || type || ':' || quote(value) FROM kv ORDER BY key",
                               -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "\n";
        else out += std::string("no table: ") + sqlite3_errmsg(db);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    // A fresh store and scene for one try.
    void begin(const Action& a) {
        ads->closeVideo();
        for (auto* ref : {&dialog, &reward})
            if (*ref) engine::destroy(ref->get());
        h.runFor(2);  // dialogs closing from the last try are gone
        engine::SaveStore::closeAll();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(storeFile().string() + suffix);
        a.prepare();
        h.runFrames(1);
    }

    // Runs the action with the disk stopping after `events` writes and syncs (negative: never), then
    // the store as the next launch finds it.
    std::string run(const Action& a, int events) {
        disk.stopAfter(events);
        a.act();
        actEvents = disk.events();
        actSyncs = disk.syncs();
        engine::SaveStore::closeAll();  // the "killed" process writes nothing more
        disk.heal();
        return dump();
    }

    void checkEveryCrashPoint(const Action& a) {
        SCOPED_TRACE(a.name);
        // What one plain save costs from the same state (a fresh log also syncs its header once).
        begin(a);
        (void)dump();
        disk.stopAfter(-1);
        Progress::saveInt("probe", 1);
        const int oneSave = disk.syncs();
        begin(a);
        const std::string before = dump();
        (void)Progress::coin();  // the store is open before the action, as in play
        const std::string after = run(a, -1);
        const int events = actEvents;
        ASSERT_NE(before, after) << "the action changed nothing";
        EXPECT_EQ(actSyncs, oneSave) << "the whole action syncs as often as one save";
        for (int k = 0; k < events; ++k) {
            begin(a);
            ASSERT_EQ(dump(), before);
            (void)Progress::coin();
            const std::string found = run(a, k);
            EXPECT_TRUE(found == before || found == after)
                << "stopped after " << k << " of " << events << " writes and syncs, the store holds\n"
                << found << "before:\n"
                << before << "after:\n"
                << after;
        }
    }

    game::ItemSheepFarm& slot(int id) {
        return *child(dialog.get(), "Panel/Slots/Slot" + std::to_string(id))
                    ->getComponent<game::ItemSheepFarm>();
    }
    void openFarm() { dialog = game::DialogConfirm::create("Quillmoor/DialogFarm"); }
    void openDaily() {
        dialog = game::DialogConfirm::create(game::DialogDailyRewand::kTemplate);
        dialog->getComponent<game::DialogDailyRewand>()->Show();
    }
    // The reward dialog's video: asked for, loaded, then watched to its reward by `act`.
    void videoReady(GameObject* x2) {
        press(x2, "Panel/btnX2");
        ads->completeVideoLoad(true);
        h.runFrames(1);
    }
    void watched() {
        ads->finishVideo();
        h.runFrames(1);
    }
};

TEST_F(EconomyCrash, EveryActionIsKeptWholeOrNotAtAll) {
    const Action actions[] = {
        {"collect a finished sheep",
         [&] {
             Progress::saveDouble(game::Const::KEY_COIN, 100);
             Progress::saveText(StoreKeys::sheepTimeTarget(1), noon().addSeconds(-60).toText());
             Progress::saveBool(StoreKeys::sheepFarmProgress(1), false);
             openFarm();
         },
         [&] { slot(1).collect(); }},
        {"unlock a farm slot",
         [&] {
             Progress::saveDouble(game::Const::KEY_COIN, 5000);
             openFarm();
         },
         [&] { slot(2).unlock(); }},
        {"put a sheep in",
         [&] {
             Progress::saveInt(game::Const::KEY_SHEEP, 3);
             openFarm();
         },
         [&] { slot(1).add(); }},
        {"claim the day",
         [&] {
             Progress::saveDouble(game::Const::KEY_COIN, 10);
             openDaily();
         },
         [&] { press(dialog.get(), "Panel/BtnClaim"); }},
        {"claim the day doubled",
         [&] {
             Progress::saveInt(StoreKeys::REWAND_DAY, 2);
             openDaily();
             h.runFrames(1);
             press(dialog.get(), "Panel/BtnClaimX2");
             reward = GameObject::find("DialogX2(Clone)");
             ASSERT_TRUE(reward);
             h.runFrames(1);
             videoReady(reward.get());
         },
         [&] { watched(); }},
        {"the reward dialog's grant",
         [&] {
             Progress::saveInt(game::Const::KEY_SHEEP, 4);
             reward = game::DialogConfirm::showRewandX2(game::DialogRewandGold::TYPE_SHEEP, 3, 2);
             h.runFrames(1);
             videoReady(reward.get());
         },
         [&] { watched(); }},
        {"buy a weapon",
         [&] {
             Progress::saveDouble(game::Const::KEY_COIN, 3000);
             auto& go = GameObject::create("Weapon2");
             auto& item = go.addComponent<game::WeaponItem>();
             item.id = 2;
             item.locked = true;
             item.unlockPrice = 2500;
             dialog = &go;
         },
         [&] { dialog->getComponent<game::WeaponItem>()->OnClick(); }},
    };
    for (const Action& a : actions) checkEveryCrashPoint(a);
}

}  // namespace
