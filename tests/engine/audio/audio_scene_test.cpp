/*
 * Loads audio components from scene text and checks what reaches the live objects. Each test
 * starts with two sound files under a temporary content root, wraps its component list in a
 * one-object scene and adds that to the active scene. The checks then look the object up by name
 * and read its sources, or count the buffers made on the null device.
 */
#include <sndfile.h>

#include "engine/audio/audio_listener.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "engine/serialize/scene_loader.h"
#include "tests/engine/audio/audio_test_fixture.h"

namespace eng {
namespace {

// Scene files name clips by their content path and set the source's fields by name.
class AudioSceneTest : public AudioTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(content / "sounds");
        writeSound("siren.wav");
        writeSound("horn.wav");
        Paths::setContentRoot(content.path());
    }
    // One second of a steady 8 kHz tone under content/sounds/.
    void writeSound(const char* name) {
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open((content / "sounds" / name).c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        std::vector<short> samples(8000, 1000);
        sf_writef_short(file, samples.data(), 8000);
        sf_close(file);
    }
    // Puts the component list, comma-separated if there are several, into a single object named
    // "Siren". The tests find it by that name; on failure the loader's message is left in `error`.
    bool load(const std::string& components, std::string& error) {
        std::string text =
            R"({"objects": [{"name": "Siren", "components": [)" + components + "]}]}";
        return SceneLoader::addToScene(engine.activeScene(), text, "siren.json", error);
    }

    TempDirectory content{"tidejump-content"};
};

TEST_F(AudioSceneTest, SourceFieldsAndClipComeFromTheSceneFile) {
    std::string error;
    ASSERT_TRUE(load(R"({"type": "AudioSource", "clip": "sounds/siren.wav", "volume": 1.5,
                         "pitch": 1.25, "loop": true, "playOnAwake": true, "spatialBlend": 1},
                        {"type": "AudioListener"})",
                     error))
        << error;
    auto* source = GameObject::find("Siren")->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip());
    EXPECT_NEAR(source->clip()->length(), 1.0f, 1e-4f);
    // The file asks for 1.5, but the volume is limited to 1 on this path too; the pitch of 1.25
    // passes unchanged.
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(source->pitch(), 1.25f);
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->isPlaying());  // played on awake
    EXPECT_NE(AudioListener::active(), nullptr);
}

TEST_F(AudioSceneTest, AMissingClipRejectsTheScene) {
    std::string error;
    EXPECT_FALSE(load(R"({"type": "AudioSource", "clip": "sounds/missing.ogg"})", error));
    EXPECT_NE(error.find("missing.ogg"), std::string::npos) << error;
    // A failed load must not leave the object behind, even though the fault lies in one of its
    // components.
    EXPECT_EQ(GameObject::find("Siren"), nullptr);
}

TEST_F(AudioSceneTest, ClipBuffersAreMadeWhileTheSceneLoadsNotAtTheirFirstPlay) {
    std::string error;
    // With playOnAwake off nothing plays during the load, so the two buffers counted below come
    // from loading alone.
    ASSERT_TRUE(load(R"({"type": "AudioSource", "clip": "sounds/siren.wav", "playOnAwake": false},
                        {"type": "AudioSource", "clip": "sounds/horn.wav", "playOnAwake": false})",
                     error))
        << error;
    EXPECT_EQ(device().buffersCreated(), 2);
    auto sources = GameObject::find("Siren")->getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    // One clip plays as the source's own and the other as a one-shot, so both ways of starting a
    // sound must reuse the buffers already made.
    sources[0]->play();
    sources[0]->playOneShot(sources[1]->clip());
    run(0.1f);
    EXPECT_EQ(device().buffersCreated(), 2);
    // A clip made in code was never loaded: its first play has to make the buffer.
    sources[1]->playOneShot(clip(0.5f));
    EXPECT_EQ(device().buffersCreated(), 3);
}

}  // namespace
}  // namespace eng
