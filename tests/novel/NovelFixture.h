#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/audio/RecordingAudio.h"
#include "platform/base/Log.h"
#include "platform/headless/Harness.h"
#include "platform/novel/Book.h"
#include "platform/novel/NovelBehaviours.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/services/Clock.h"

namespace qm::testing {

// A player over the bundled books and content in the headless harness, saving into a fresh
// folder, with every problem and error line collected.
class NovelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path()
            / ("novel-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        sink = log::addSink([this](log::Level level, std::string_view line) {
            if (level == log::Level::Error)
                errors.emplace_back(line);
        });
        log::setStderrEnabled(false);
        rebuild();
    }

    // A harness over `resources` and a player in it.
    void rebuild()
    {
        player.reset();
        harness = std::make_unique<Harness>(HarnessOptions{resources, QM_SOURCE_DIR "/assets/layouts", nullptr, {}});
        makePlayer();
    }

    // Resources with one book of `sheets` instead of the bundled ones (no pictures).
    void useBook(std::vector<BookSheet> const& sheets)
    {
        resources = folder / "resources";
        std::filesystem::create_directories(resources / "Novel/Story/test");
        auto bytes = Book::encode(sheets);
        ASSERT_TRUE(bytes);
        std::ofstream(resources / "Novel/Story/test/test_book.book", std::ios::binary) << *bytes;
        rebuild();
    }

    void TearDown() override
    {
        player.reset();
        harness.reset();
        log::removeSink(sink);
        log::setStderrEnabled(true);
        std::filesystem::remove_all(folder);
    }

    void makePlayer()
    {
        player.reset();
        NovelPlayerConfig config;
        config.content_dir = QM_SOURCE_DIR "/assets/content";
        config.save_dir = folder / "novel";
        config.clock = &clock;
        config.show_title = false;
        config.audio = &audio;
        player = std::make_unique<NovelPlayer>(harness->engine(), harness->layouts(), harness->engine().root(), config);
        player->on_problem = [this](NovelProblem const& p) { problems.push_back(p.toString()); };
        harness->step();
    }

    // Steps frames until the scenario ended (or the limit).
    void playToEnd(int limit = 20000)
    {
        for (int i = 0; i < limit && !player->isScenarioEnded(); ++i)
            harness->step();
    }

    // Taps through lines until the text shown is `text` (or the limit).
    bool advanceTo(std::string const& text, int limit = 400)
    {
        for (int i = 0; i < limit; ++i) {
            if (player->currentText() == text)
                return true;
            player->advance();
            harness->step();
        }
        return false;
    }

    std::filesystem::path folder;
    std::filesystem::path resources = QM_BUILD_DIR "/resources";
    FixedClock clock{1798000000, {2026, 12, 23, 9, 5, 7, 3}};
    RecordingAudio audio;
    int sink = 0;
    std::vector<std::string> errors;
    std::vector<std::string> problems;
    std::unique_ptr<Harness> harness;
    std::unique_ptr<NovelPlayer> player;
};

}
