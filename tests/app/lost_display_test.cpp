// The game's window or its display taken away by the X server while the game runs: a window
// closed from outside ends the run as a close does (report, exit 0); a broken connection to
// the display ends it with one message and exit status 1, the report still written.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "engine/platform/temp_directory.h"
#include "tests/app/child_process.h"
#include "tests/app/x_client.h"

namespace {

using tj::test::ChildProcess;
using tj::test::XClient;

/// A private X server, for a test that kills it under the game.
class XServer {
  public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                                 "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                        dir_ / "xvfb.txt");
        close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        char number[16] = {};
        if (::poll(&ready, 1, 20000) == 1 && read(fds[0], number, sizeof number - 1) > 0)
            display_ = ":" + std::to_string(std::atoi(number));
        close(fds[0]);
    }
    ~XServer() {
        // Given the time to remove its lock file and socket.
        if (!server_ || !server_->running()) return;
        server_->send(SIGTERM);
        server_->wait(10);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    /// False when there is no Xvfb to start.
    bool started() const { return server_ && server_->started(); }
    /// ":N" once the server is up; empty when it did not come up.
    const std::string& display() const { return display_; }
    /// Ends the server as a shutdown of the machine's display would: its clients lose it.
    void kill() { server_->send(SIGTERM); }

  private:
    eng::TempDirectory dir_{"tidejump-xvfb"};
    std::optional<ChildProcess> server_;
    std::string display_;
};

/// The game in a window on a display, for a minute unless something ends it sooner.
class WindowedGame {
  public:
    explicit WindowedGame(const std::string& display)
        : game_({TIDEJUMP_BINARY, "--scene",
                 std::string(TIDEJUMP_SOURCE_DIR) + "/tests/fixtures/scenes/empty_box.json",
                 "--seconds", "60", "--data-dir", dir_.path().string(), "--report", report()},
                dir_ / "output.txt", {"DISPLAY=" + display}) {}
    ChildProcess& process() { return game_; }
    std::string report() const { return (dir_ / "report.json").string(); }
    /// The run's report, or null when it wrote none.
    nlohmann::json reported() const {
        std::ifstream in(report());
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
    /// Waits until frames are running: the loop announces the frame rate it keeps to.
    bool running(double seconds) {
        return ChildProcess::poll(
            seconds, [&] { return game_.output().find("frames per second") != std::string::npos; });
    }

  private:
    eng::TempDirectory dir_{"tidejump-window"};
    ChildProcess game_;
};

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct CloseCase {
    const char* how;
    void (XClient::*act)(XClient::WindowId);
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.how; }

class WindowClosedFromOutsideTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(WindowClosedFromOutsideTest, TheRunEndsWithItsReportAndExitStatusZero) {
    const char* display = std::getenv("DISPLAY");
    if (!display) GTEST_SKIP() << "needs a display; run under xvfb-run";
    XClient x(display);
    ASSERT_TRUE(x);
    WindowedGame game(display);
    ASSERT_TRUE(game.process().started());
    XClient::WindowId w = x.windowOf(game.process().pid(), 20);
    ASSERT_NE(w, 0u) << game.process().output();
    if (!game.running(20)) GTEST_SKIP() << "this display paces frames: no sign of the loop";
    (x.*GetParam().act)(w);
    auto status = game.process().wait(20);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 0) << game.process().output();
    EXPECT_EQ(game.process().output().find("X Error"), std::string::npos)
        << game.process().output();
    nlohmann::json report = game.reported();
    ASSERT_TRUE(report.is_object()) << "no report";
    EXPECT_EQ(report["activeScene"], "empty_box");
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowClosedFromOutsideTest,
                         ::testing::Values(CloseCase{"destroyed", &XClient::destroy},
                                           CloseCase{"asked to close", &XClient::askToClose}));

/// Expects the end of a game whose display connection broke: one message, status 1, a report.
void expectDisplayLost(WindowedGame& game) {
    auto status = game.process().wait(20);
    ASSERT_TRUE(status) << "still running";
    const std::string output = game.process().output();
    EXPECT_EQ(*status, 1) << output;
    EXPECT_EQ(count(output, "Lost the connection to the display"), 1) << output;
    EXPECT_EQ(output.find("XIO"), std::string::npos) << output;
    nlohmann::json report = game.reported();
    ASSERT_TRUE(report.is_object()) << "no report";
    EXPECT_EQ(report["activeScene"], "empty_box");
}

TEST(DisplayLostTest, AClientKilledByTheServerEndsWithOneMessageAndStatusOne) {
    const char* display = std::getenv("DISPLAY");
    if (!display) GTEST_SKIP() << "needs a display; run under xvfb-run";
    XClient x(display);
    ASSERT_TRUE(x);
    WindowedGame game(display);
    XClient::WindowId w = x.windowOf(game.process().pid(), 20);
    ASSERT_NE(w, 0u) << game.process().output();
    if (!game.running(20)) GTEST_SKIP() << "this display paces frames: no sign of the loop";
    x.killClient(w);
    expectDisplayLost(game);
}

TEST(DisplayLostTest, TheXServerKilledEndsWithOneMessageAndStatusOne) {
    XServer server;
    if (!server.started()) GTEST_SKIP() << "needs Xvfb";
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    WindowedGame game(server.display());
    {
        XClient x(server.display());  // closed before the server goes
        ASSERT_TRUE(x);
        ASSERT_NE(x.windowOf(game.process().pid(), 20), 0u) << game.process().output();
    }
    if (!game.running(20)) GTEST_SKIP() << "this display paces frames: no sign of the loop";
    server.kill();
    expectDisplayLost(game);
}

}  // namespace
