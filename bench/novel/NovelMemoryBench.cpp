// Memory while reading chapter after chapter, headless: the resident memory held after 1, 20 and
// every main chapter of the bundled books (Japanese), each read to its end, against the floor
// measured in the same run (the player set up, nothing read). Freed heap is given back to the
// system before each reading (malloc_trim), so the figures are what is still held. The goal:
// flat, whatever the count: after every chapter at most 20 MB more than after the first.
//
//   build/bench/novel/novel_memory_bench

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/headless/Harness.h"
#include "platform/media/Resources.h"
#include "platform/novel/NovelPlayer.h"

namespace {

double residentMb()
{
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

}

int main()
{
    using namespace qm;
    log::setStderrEnabled(false);
    Harness harness(HarnessOptions{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr, {}});
    NovelPlayerConfig config;
    config.content_dir = QM_SOURCE_DIR "/assets/content";
    config.show_title = false;
    NovelPlayer player(harness.engine(), harness.layouts(), harness.engine().root(), config);
    player.setRunToEnd(true);

    std::vector<std::string> chapters;
    for (std::string const& label : player.library().labels())
        if (label.find("_main_") != std::string::npos && !label.ends_with("_en"))
            chapters.push_back(label);
    std::sort(chapters.begin(), chapters.end());
    harness.step();
    double const floor = residentMb();

    std::printf("resident memory while reading %zu main chapters in a row, headless\n", chapters.size());
    std::printf("%-34s %7.1f MB\n", "floor: the player, nothing read", floor);
    double largest_cache = 0;
    double after_first = 0;
    for (size_t read = 0; read < chapters.size(); ++read) {
        player.jumpToLabel(chapters[read]);
        for (int frame = 0; frame < 10000 && !player.isScenarioEnded(); ++frame) {
            largest_cache = std::max(largest_cache, harness.engine().resources().pictureBytes() / double(1 << 20));
            harness.step();
        }
        harness.step();
        size_t const count = read + 1;
        if (count == 1 || count == 20 || count == chapters.size()) {
            double const now = residentMb();
            if (count == 1)
                after_first = now;
            std::printf("after %3zu chapter%s %21s %7.1f MB  %+6.1f MB over the floor (%.2f x)\n", count,
                        count == 1 ? " " : "s", "", now, now - floor, now / floor);
        }
    }
    std::printf("every chapter against the first: %+.1f MB (goal: at most +20 MB); picture cache at most %.1f MB\n",
                residentMb() - after_first, largest_cache);
    return 0;
}
