// Reading the version number of the update server's file.
#include "app/modUpdate.h"

#include <gtest/gtest.h>

TEST(UpdateCheck, VersionNumberOfAText)
{
    const std::pair<const char*, double> cases[] = {
        {"4.3", 4.3},     {"4.30", 4.3},        {"4.31", 4.31}, {"5", 5},       {"4.4\r\nmore\r\n", 4.4},
        {"4.3.1", 4.3},   {" 4 . 5\t\n", 4.5},  {"", 0},        {"abc", 0},     {"v4.5", 0},
        {"4.5abc", 4.5},  {"1E1", 10},          {"4.3E", 4.3},  {"-1", -1},     {".5", 0.5},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(VersionNumber(QString::fromLatin1(text)), value) << text;
    // Versions are compared as numbers, so 4.30 equals 4.3 and is not newer, while 4.31 is.
    EXPECT_FALSE(VersionNumber("4.3") > ProgramVersion);
    EXPECT_FALSE(VersionNumber("4.30") > ProgramVersion);
    EXPECT_TRUE(VersionNumber("4.31") > ProgramVersion);
}
