/*
 * Checks how a texture keeps its pixels: through PNG files, after they are released from memory,
 * and when new bytes are set. Most tests save the small picture from checker() into a temporary
 * directory, load it back and compare. A loaded texture can drop its pixels and fetch them from
 * its file on the next read, which stops being possible once it is edited or the file is gone. The
 * last test loads through the content folder instead of a direct path.
 */
#include "engine/render/texture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "engine/serialize/asset_ref.h"
#include "tests/support/engine_test.h"

namespace eng {
namespace {

// Width and height differ, so swapping them would show, and one pixel is half transparent, so
// alpha has to survive as well.
std::unique_ptr<Texture> checker() {
    auto t = std::make_unique<Texture>(3, 2, Color::black());
    t->setPixel(0, 0, Color::red());
    t->setPixel(2, 1, Color(0, 1, 0, 0.5f));
    return t;
}

TEST(Texture, PixelsSurviveAPngRoundTrip) {
    TempDirectory dir;
    auto original = checker();
    std::string error;
    ASSERT_TRUE(original->savePng(dir / "checker.png", error)) << error;
    auto loaded = Texture::loadPng(dir / "checker.png", error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->height(), 2);
    // Compares stored bytes with stored bytes, because an alpha of 0.5 falls between two byte
    // values (127.5 of 255) and would not come back as exactly 0.5.
    EXPECT_EQ(loaded->pixels(), original->pixels());
    EXPECT_EQ(loaded->getPixel(0, 0), Color::red());
    // Reading outside the 3 x 2 picture gives clear instead of failing.
    EXPECT_EQ(loaded->getPixel(5, 5), Color::clear());
}

TEST(Texture, APngForAFifoIsWrittenStraightToIt) {
    TempDirectory dir;
    const auto fifo = dir / "shot.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Already reading: the small image fits in the FIFO's buffer, so the write never waits.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::string error;
    ASSERT_TRUE(checker()->savePng(fifo, error)) << error;
    char signature[8] = {};
    EXPECT_EQ(::read(reader, signature, sizeof signature), 8);
    ::close(reader);
    // The first byte of a PNG signature is not a letter; the three after it spell the name.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // Still a FIFO: writing a temporary file and renaming it over the path would have left a
    // regular file here.
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
}

TEST(Texture, BrokenFilesGiveAReasonNotATexture) {
    TempDirectory dir;
    auto original = checker();
    std::string error;
    ASSERT_TRUE(original->savePng(dir / "whole.png", error));
    std::ifstream in(dir / "whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before
    // loadPng reads them.
    std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(dir / "text.png") << "not a picture";

    for (const char* name : {"cut.png", "text.png", "missing.png"}) {
        // Emptied on each round, or the reason left by one file would satisfy the check for the
        // next.
        error.clear();
        EXPECT_EQ(Texture::loadPng(dir / name, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(Texture, AFileTextureReadsItsReleasedPixelsAgainButAnEditedOneKeepsThem) {
    TempDirectory dir;
    std::string error;
    ASSERT_TRUE(checker()->savePng(dir / "checker.png", error)) << error;
    auto loaded = Texture::loadPng(dir / "checker.png", error);
    ASSERT_NE(loaded, nullptr) << error;
    const std::vector<std::uint8_t> before = loaded->pixels();
    loaded->releasePixels();
    EXPECT_FALSE(loaded->hasPixels());
    // This read has to bring the bytes back from the PNG, since none are held any more.
    EXPECT_EQ(loaded->pixels(), before);
    EXPECT_EQ(loaded->getPixel(0, 0), Color::red());

    // From here on the file no longer matches the texture, so releasing would lose the blue pixel;
    // releasePixels has to leave everything in place.
    loaded->setPixel(1, 1, Color::blue());
    loaded->releasePixels();
    EXPECT_TRUE(loaded->hasPixels()) << "the edit lives nowhere else";
    EXPECT_EQ(loaded->getPixel(1, 1), Color::blue());
    EXPECT_EQ(loaded->getPixel(0, 0), Color::red());
}

TEST(Texture, AReleasedTextureWhoseFileIsGoneIsClearAndSaysSo) {
    TempDirectory dir;
    std::string error;
    ASSERT_TRUE(checker()->savePng(dir / "checker.png", error)) << error;
    auto loaded = Texture::loadPng(dir / "checker.png", error);
    ASSERT_NE(loaded, nullptr) << error;
    loaded->releasePixels();
    std::filesystem::remove(dir / "checker.png");
    // Has to exist before the next read, as that read is what tries the missing file and logs the
    // warning.
    LogCapture log;
    EXPECT_EQ(loaded->getPixel(0, 0), Color::clear());
    // The size survives the loss: 3 x 2 pixels of 4 bytes still give 24 bytes.
    EXPECT_EQ(loaded->pixels().size(), 3u * 2u * 4u);
    EXPECT_TRUE(log.contains("checker.png", LogLevel::Warning));
}

TEST(Texture, SetPixelsRefusesAWrongByteCount) {
    Texture t(2, 2);
    const auto version = t.version();
    // 2 x 2 pixels need 16 bytes, so 15 is one short. A refused call must leave the version alone,
    // while the accepted one below raises it and also changes the size to 1 x 1.
    EXPECT_FALSE(t.setPixels(2, 2, std::vector<std::uint8_t>(15)));
    EXPECT_EQ(t.version(), version);
    EXPECT_TRUE(t.setPixels(1, 1, {1, 2, 3, 4}));
    EXPECT_GT(t.version(), version);
}

using TextureTest = tj::test::EngineTest;

TEST_F(TextureTest, SceneAssetsLoadFromTheContentFolder) {
    TempDirectory content;
    Paths::setContentRoot(content.path());
    std::filesystem::create_directories(content / "textures");
    std::string error;
    ASSERT_TRUE(checker()->savePng(content / "textures/checker.png", error));

    AssetRef<Texture> ref;
    EXPECT_TRUE(ref.load("textures/checker.png", error)) << error;
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->width(), 3);
    // Neither a name with no file behind it nor a path that climbs out of the content folder may
    // load.
    EXPECT_FALSE(ref.load("textures/none.png", error));
    EXPECT_FALSE(ref.load("../outside.png", error));
}

}  // namespace
}  // namespace eng
