// The build makes every track from its score and every effect from its synthesis, and the window's
// backend goes on silent where there is no audio device.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Soundtrack.h"
#include "platform/audio/MixerAudio.h"
#include "platform/base/Log.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The names of the files of `extension` in the source folder.
std::vector<std::string> sources(fs::path const& folder, std::string const& extension)
{
    // Stems alone, so home.abc gives home. Subfolders are not searched, and the order is whatever
    // the folder iterator gives.
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension)
            names.push_back(entry.path().stem().string());
    return names;
}

// Reads at most size bytes. A shorter file gives a shorter string and a missing one an empty
// string, so a comparison fails instead of meeting padding.
std::string head(fs::path const& file, size_t size)
{
    std::string bytes(size, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

TEST(SoundFiles, EveryScoreAndEveryEffectIsBuiltIntoAnOggFile)
{
    struct Kind {
        char const* sources;
        char const* extension;
        char const* built;
        uintmax_t least;  // bytes: a track lasts seconds, an effect a moment
    };
    for (Kind const& kind : {Kind{"assets/music", ".abc", "Sound/Music", 20000}, Kind{"assets/sound", ".sox", "Sound/Effect", 1000}}) {
        std::vector<std::string> const names = sources(fs::path(QM_SOURCE_DIR) / kind.sources, kind.extension);
        // An empty folder would otherwise pass, since the inner loop would have nothing to check.
        EXPECT_FALSE(names.empty()) << kind.sources;
        for (std::string const& name : names) {
            fs::path const file = fs::path(QM_BUILD_DIR) / "resources" / kind.built / (name + ".ogg");
            // Stops here when the file is missing, because file_size below would throw.
            ASSERT_TRUE(fs::is_regular_file(file)) << file;
            // Every Ogg page starts with these four bytes, so this tells a real Ogg file from one
            // that merely has the name.
            EXPECT_EQ(head(file, 4), "OggS") << file;
            EXPECT_GE(fs::file_size(file), kind.least) << file;
        }
    }
}

TEST(SoundFiles, EveryTrackTheScreensPlayHasItsScore)
{
    // Three screens and four pair themes make seven tracks. Only the scores are looked for here;
    // the test above ties every score to a built file.
    std::vector<std::string> tracks = {"home", "shop", "room"};
    for (int pair = 1; pair <= 4; ++pair)
        tracks.push_back(Soundtrack::pairTheme(pair));
    for (std::string const& track : tracks)
        EXPECT_TRUE(fs::is_regular_file(fs::path(QM_SOURCE_DIR) / "assets/music" / (track + ".abc"))) << track;
}

TEST(SoundFiles, WithoutAnAudioDeviceTheGameGoesOnSilentAfterOneLine)
{
    std::vector<std::string> lines;
    // The sink receives a view, so the text is copied. It refers to lines and must be removed
    // before lines goes out of scope.
    int const sink = log::addSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    log::setStderrEnabled(false);
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The driver is chosen before the mixer opens, and the inner block destroys the mixer
        // while the sink still listens, so lines written at its end count too.
        MixerAudio audio(QM_BUILD_DIR "/resources");
        EXPECT_FALSE(audio.open());
        // After a failed open these calls must add no line of their own, and music() still names
        // the track asked for.
        audio.playMusic("home", 1);
        audio.playSound("tap");
        audio.update();
        EXPECT_EQ(audio.music(), "home");
    }
    ::unsetenv("SDL_AUDIODRIVER");
    log::setStderrEnabled(true);
    log::removeSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Audio: no")) << lines[0];
}

TEST(SoundFiles, TheMixerPlaysTheBuiltTracksAndRefusesNamesOutsideTheSounds)
{
    std::vector<std::string> lines;
    int const sink = log::addSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    log::setStderrEnabled(false);
    // SDL's silent driver: a device that plays nowhere.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        MixerAudio audio(QM_BUILD_DIR "/resources");
        ASSERT_TRUE(audio.open());
        audio.playMusic("home", 0);
        audio.playSound("tap");
        // Climbs out of the Music folder. This must cause the one line logged, which also shows
        // that home and tap raised no complaint.
        audio.playMusic("../../Novel/Story/kashi/kashi_main_001", 0);
        audio.update();
    }
    ::unsetenv("SDL_AUDIODRIVER");
    log::setStderrEnabled(true);
    log::removeSink(sink);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("Audio: no sound \"Music/../../Novel")) << lines[0];
}

// The page's music arrives after its first touch: the track asked for before plays once its file
// is there, without being asked again.
TEST(SoundFiles, ATrackAskedForBeforeItsFileArrivesPlaysOnceItIsThere)
{
    fs::path const root = fs::temp_directory_path() / ("sound-late-" + std::to_string(::getpid()));
    fs::create_directories(root / "Sound/Music");
    log::setStderrEnabled(false);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        MixerAudio audio(root);
        ASSERT_TRUE(audio.open());
        // Asked for once, while the folder is still empty; a position below 0 means that nothing
        // plays yet.
        audio.playMusic("home", 0);
        audio.update();
        EXPECT_LT(audio.musicPosition(), 0);
        fs::copy_file(fs::path(QM_BUILD_DIR) / "resources/Sound/Music/home.ogg", root / "Sound/Music/home.ogg");
        // At 20 ms a round, the loop makes at most about 500 updates before the limit of 10
        // seconds ends it.
        auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (audio.musicPosition() < 0 && std::chrono::steady_clock::now() < give_up) {
            audio.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_GE(audio.musicPosition(), 0) << "the track that arrived never played";
    }
    ::unsetenv("SDL_AUDIODRIVER");
    log::setStderrEnabled(true);
    fs::remove_all(root);
}

}
}
