// One game per window-class name: the name taken from the arguments, the
// first start holding it, a second one asking the first to raise its window,
// and names that let two run side by side.
#include "dvinstance.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

TVK::List<TVK::String> words(const std::vector<std::string>& list)
{
    TVK::List<TVK::String> out;
    for (const std::string& word : list)
        out.append(word.c_str());
    return out;
}

// A name of this test process alone, so that parallel runs never meet.
std::string uniqueName(const char* tag)
{
    return std::string("Zentravo::test-") + tag + "-" + std::to_string(getpid());
}

TEST(SingleInstanceName, IsTheWordAfterTheFirstClassArgument)
{
    const std::string longName(300, 'n');
    const struct {
        std::vector<std::string> args;
        std::string name;
    } cases[] = {
        {{}, "Zentravo::dravonik"},
        {{"-noflashcheck"}, "Zentravo::dravonik"},
        {{"--wndclass", "X"}, "X"},
        {{"--hidden", "--wndclass", "B", "--wndclass", "C"}, "B"},
        // The last word names nothing: the default stays.
        {{"-noflashcheck", "--wndclass"}, "Zentravo::dravonik"},
        // Cut to the bound.
        {{"--wndclass", longName}, std::string(SingleInstance::MAX_CLASS_NAME, 'n')},
        // Never inside a character: "é" takes two bytes, the second past the bound.
        {{"--wndclass", std::string(SingleInstance::MAX_CLASS_NAME - 1, 'a') + "\xc3\xa9"},
         std::string(SingleInstance::MAX_CLASS_NAME - 1, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        EXPECT_EQ(std::string(SingleInstance::classNameFromArgs(words(c.args)).c_str()), c.name);
    }
}

TEST(SingleInstanceName, KeysFitAnAddressAndKeepLongNamesApart)
{
    const std::string a = std::string(SingleInstance::MAX_CLASS_NAME - 1, 'k') + "a";
    const std::string b = std::string(SingleInstance::MAX_CLASS_NAME - 1, 'k') + "b";
    for (const std::string& name : {std::string("Zentravo::dravonik"), a, b})
        EXPECT_LE(SingleInstance::socketKey(name.c_str()).length(), 107) << name.size();
    EXPECT_NE(SingleInstance::socketKey(a.c_str()), SingleInstance::socketKey(b.c_str()));
    EXPECT_NE(SingleInstance::socketKey("X").find("X"), -1);
}

TEST(SingleInstance, ASecondStartFindsTheFirstAndAsksItToRaiseItsWindow)
{
    // No display to raise a window on: the answer never waits for one.
    ScopedEnv noDisplay("DISPLAY", nullptr);
    const std::string name = uniqueName("second");
    SingleInstance first(name.c_str());
    ASSERT_TRUE(first.claim());

    SingleInstance second(name.c_str());
    EXPECT_FALSE(second.claim());
    // The answer comes after the request was counted.
    EXPECT_TRUE(second.askToRaise());
    EXPECT_EQ(first.getRaiseRequests(), 1);
    EXPECT_TRUE(second.askToRaise());
    EXPECT_EQ(first.getRaiseRequests(), 2);
}

TEST(SingleInstance, OtherNamesRunSideBySideAndAFreedNameIsFreeAgain)
{
    ScopedEnv noDisplay("DISPLAY", nullptr);
    const std::string name = uniqueName("side");
    SingleInstance first(name.c_str());
    ASSERT_TRUE(first.claim());
    SingleInstance other((name + "-X").c_str());
    EXPECT_TRUE(other.claim());
    EXPECT_EQ(first.getRaiseRequests(), 0);

    // Nobody holds a name that was never claimed, or was given up.
    SingleInstance nobody((name + "-none").c_str());
    EXPECT_FALSE(nobody.askToRaise());
    {
        SingleInstance gone((name + "-gone").c_str());
        ASSERT_TRUE(gone.claim());
    }
    SingleInstance again((name + "-gone").c_str());
    EXPECT_TRUE(again.claim());
}

}  // namespace
