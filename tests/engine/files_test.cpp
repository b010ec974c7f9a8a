/*
 * Checks that an asset name reaches nothing outside the search folders, first on the name alone
 * through staysInside, then through readText on real files in a temporary folder.
 */
#include "engine/files.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.hpp"

using namespace eng;

TEST(FilesTest, AssetNamesStayInsideTheAssetFolders) {
    struct Case {
        const char* name;
        bool inside;
    };
    // What counts is how deep the path is at each step: "a/../b.png" goes down one and back to
    // zero, while "a/../../b.png" drops below the start.
    const Case cases[] = {
        {"CUI/game/Menu.json", true}, {"a/../b.png", true},       {"./a.png", true},
        {"a/./b/../c.png", true},     {"../a.png", false},        {"../../../etc/passwd", false},
        {"a/../../b.png", false},     {"/etc/passwd", false},     {"a/b/../../../c", false},
    };
    for (auto& c : cases) EXPECT_EQ(FileUtils::staysInside(c.name), c.inside) << c.name;

    LogCapture logs;
    TempDir root;
    std::filesystem::create_directories(root.path() / "assets");
    // This file really exists, so the refusals below cannot come from a missing file.
    std::ofstream(root.path() / "secret.txt") << "not an asset";
    std::ofstream(root.path() / "assets" / "a.txt") << "an asset";
    FileUtils files;
    files.addSearchPath(root.path() / "assets");
    EXPECT_EQ(files.readText("a.txt"), "an asset");
    EXPECT_FALSE(files.readText("../secret.txt"));
    EXPECT_FALSE(files.readText((root.path() / "secret.txt").string())) << "an absolute name is refused";
    EXPECT_TRUE(logs.contains("asset name '../secret.txt' leaves the asset folders"));
}
