// The launcher's whole table: every id makes the mode class its row names,
// so no id of the game answers "not implemented".
#include "puzzlelauncher.h"

#include "gamemode.h"
#include "suspendablemode.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace {

std::string classNameOf(const GameMode& mode)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(mode).name(), nullptr, nullptr, &status);
    const std::string out = status == 0 && name ? name : typeid(mode).name();
    free(name);
    return out;
}

} // namespace

// No fixture: the puzzle fixture stands makers of its own in for some rows.
TEST(PuzzleLaunchTable, EveryRowMakesTheClassItNames)
{
    for (int i = 0; i < puzzleLaunchCount(); ++i) {
        const PuzzleLaunch& row = puzzleLaunchAt(i);
        ASSERT_NE(row.make, nullptr) << row.id;
        bool done = true;
        GameMode* mode = dynamic_cast<GameMode*>(row.make(row, &done));
        ASSERT_NE(mode, nullptr) << row.id;
        EXPECT_EQ(classNameOf(*mode), row.className) << row.id;
        delete mode;
    }
}
