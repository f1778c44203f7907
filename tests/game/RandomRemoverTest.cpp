// The random remover that thins a level at its start: the chance it keeps its object, set by hand or by
// the level's difficulty letter, at the edges of each chance.
#include <gtest/gtest.h>

#include <string>

#include "game/actors/RandomAirCannon.h"

namespace {

struct Draw {
    int percent;
    const char* letter;
    int r;  // the draw, 0 to 99
    bool removed;
};

class RandomRemover : public ::testing::TestWithParam<Draw> {};

TEST_P(RandomRemover, KeepsItsObjectForDrawsUpToItsChance) {
    const Draw& d = GetParam();
    EXPECT_EQ(game::RandomAirCannon::removes(d.percent, d.letter, d.r), d.removed)
        << d.percent << " " << d.letter << " draw " << d.r;
}

INSTANTIATE_TEST_SUITE_P(Chances, RandomRemover,
                         ::testing::Values(Draw{100, "E", 99, false},  // always kept
                                           Draw{0, "H", 0, false},     // kept only on a draw of 0
                                           Draw{0, "H", 1, true},      //
                                           Draw{30, "M", 30, false},   // by hand, the letter does not count
                                           Draw{30, "M", 31, true},    //
                                           Draw{-1, "E", 50, false},   // E keeps 51 %
                                           Draw{-1, "E", 51, true},    //
                                           Draw{-1, "M", 70, false},   // M keeps 71 %
                                           Draw{-1, "M", 71, true},    //
                                           Draw{-1, "H", 80, false},   // H keeps 81 %
                                           Draw{-1, "H", 81, true},    //
                                           Draw{-1, "TR", 99, false}   // other letters keep it
                                           ));

}  // namespace
