/*
 * Runs the updater against a loopback HTTP server and reads the outcome from the log: no server
 * set, a failed version request, then a package that is refused. The stages share one downloader
 * and one log, so their order matters.
 */
#include "net/UpdateDownloader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../../engine/http_loopback_server.hpp"
#include "GameFixture.hpp"
#include "config/Settings.hpp"

class ContentUpdate : public GameFixture {
protected:
    // Runs frames until the line appears or five seconds pass. A timeout is not reported here, so
    // callers check the line afterwards.
    void runUntilLogged(const char* line) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!logs->contains(line) && std::chrono::steady_clock::now() < end) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(ContentUpdate, OffWithoutAServerAndReportsWhatTheServerSays) {
    EXPECT_FALSE(UpdateDownloader::instance().start());
    EXPECT_TRUE(logs->contains("update: no update server is set"));

    // Captured by reference: while empty the version request gets a 404, and setting it later
    // makes the same server answer.
    std::string version;
    LoopbackHttpServer server([&](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/game/testgame/version/" && !version.empty()) res.set_content(version, "text/plain");
        else if (req.path == "/game/testgame/package.zip") res.set_content("not a zip at all, long enough to look at", "application/zip");
        else res.status = 404;
    });
    Settings::current().set("update_server", server.url() + "/");
    auto& u = UpdateDownloader::instance();
    EXPECT_EQ(UpdateDownloader::storagePath(), dataDir->path() / "update");
    ASSERT_TRUE(u.start());
    runUntilLogged("network error");
    EXPECT_TRUE(logs->contains("network error"));
    version = "7";
    ASSERT_TRUE(u.start());
    runUntilLogged("update refused");
    EXPECT_TRUE(logs->contains("update refused: package " + server.url() + "/game/testgame/package.zip"));
    EXPECT_FALSE(logs->contains("downloading ok"));
    auto seen = server.seen();
    // Two version requests and one package request make three.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].path, "/game/testgame/version/");
}
