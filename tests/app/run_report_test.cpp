#include "app/run_report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/platform/atomic_file.h"
#include "tests/support/engine_test.h"

namespace tj {
namespace {

namespace fs = std::filesystem;

// How the report reaches the reader.
enum class Arrival { InFile, ThroughFifo, OnStandardOutput, Nowhere, Refused };

// What is at the report's path before it is written, and what must be there afterwards.
struct TargetCase {
    const char* name;
    const char* target;  // in the test's folder, or "-"
    bool (*make)(const fs::path& target);
    Arrival arrival;
    const char* readFrom;  // InFile: where the report is afterwards
    fs::file_type left;    // what the target is afterwards, links not followed
};

bool nothing(const fs::path&) { return true; }

const TargetCase kTargets[] = {
    {"missing", "report.json", nothing, Arrival::InFile, "report.json", fs::file_type::regular},
    {"regular", "report.json",
     [](const fs::path& t) { return eng::AtomicFile::write(t, "an older report"); },
     Arrival::InFile, "report.json", fs::file_type::regular},
    {"link_to_regular", "report.json",
     [](const fs::path& t) {
         fs::create_symlink("kept/report.json", t);
         return eng::AtomicFile::write(t.parent_path() / "kept" / "report.json", "older");
     },
     Arrival::InFile, "kept/report.json", fs::file_type::symlink},
    {"fifo", "fifo", [](const fs::path& t) { return ::mkfifo(t.c_str(), 0644) == 0; },
     Arrival::ThroughFifo, "", fs::file_type::fifo},
    // A null device of the test's own, so that a fault can never replace the system's.
    {"device", "null",
     [](const fs::path& t) { return ::mknod(t.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
     Arrival::Nowhere, "", fs::file_type::character},
    {"link_to_dev_null", "null-link",
     [](const fs::path& t) {
         fs::create_symlink("/dev/null", t);
         return true;
     },
     Arrival::Nowhere, "", fs::file_type::symlink},
    {"standard_output", "-", nothing, Arrival::OnStandardOutput, "", fs::file_type::not_found},
    {"folder", "report.json", [](const fs::path& t) { return fs::create_directory(t); },
     Arrival::Refused, "", fs::file_type::directory},
};

class RunReportTargetTest : public test::EngineTest,
                            public ::testing::WithParamInterface<TargetCase> {
  protected:
    eng::Engine engine;
};

// Everything waiting in the FIFO, without waiting for more.
std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    return text;
}

TEST_P(RunReportTargetTest, GoesWhereTheTargetLeadsAndLeavesItWhatItWas) {
    const TargetCase& c = GetParam();
    const fs::path target = c.target == std::string("-") ? fs::path("-") : dataDir / c.target;
    if (!c.make(target)) GTEST_SKIP() << "this target cannot be made here";
    // A reader that is already there: the report fits in the FIFO's buffer, so the write never
    // waits, and a FIFO replaced by a file would leave this reader with nothing.
    int reader = c.arrival == Arrival::ThroughFifo
                     ? ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                     : -1;
    if (c.arrival == Arrival::OnStandardOutput) testing::internal::CaptureStdout();

    std::string error;
    bool written = RunReport::write(target.string(), 1.5, std::nullopt, error);

    std::string received;
    if (c.arrival == Arrival::OnStandardOutput) received = testing::internal::GetCapturedStdout();
    if (reader >= 0) received = drain(reader), ::close(reader);
    if (c.arrival == Arrival::InFile)
        received = eng::AtomicFile::read(dataDir / c.readFrom).value_or("");
    EXPECT_EQ(written, c.arrival != Arrival::Refused) << error;
    if (c.arrival == Arrival::Refused) {
        EXPECT_EQ(error, target.string() + " is a folder, not a regular file; it is left as it is");
    } else if (c.arrival != Arrival::Nowhere) {
        auto report = nlohmann::json::parse(received, nullptr, false);
        EXPECT_EQ(report.value("wallSeconds", 0.0), 1.5) << received;
    }
    EXPECT_EQ(fs::symlink_status(target).type(), c.left);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    for (const auto& entry : fs::recursive_directory_iterator(dataDir.path()))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Targets, RunReportTargetTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tj
