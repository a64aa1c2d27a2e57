// Whole-process figures of the desktop program under a private Xvfb, medians of several runs:
// start to exit after the first presented frame, peak resident memory of that run and of a
// run showing the test scene for 300 frames, and the frame time (update + draw) of a busy scene.
//
//   build/bench/app/app_process_bench [runs]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

using qm::testing::ProcessResult;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t const n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<std::string> command(std::vector<std::string> extra)
{
    std::vector<std::string> argv{QM_APP_BINARY, "--assets", QM_SOURCE_DIR "/assets", "--resources",
                                  QM_BUILD_DIR "/resources", "--data-dir", "/tmp/qm-bench-profile"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

// The "update+draw median" figure the program prints with --frame-stats.
double frameMedian(std::string const& out)
{
    size_t const at = out.find("median ");
    return at == std::string::npos ? -1 : std::atof(out.c_str() + at + 7);
}

}

int main(int argc, char** argv)
{
    int const runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::string error;
    auto xvfb = qm::testing::XvfbServer::start(error);
    if (!xvfb) {
        std::fprintf(stderr, "app_process_bench: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> const env{"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY"};

    struct Figure {
        char const* name;
        std::vector<std::string> args;
        std::vector<double> wall_ms, rss_mb, frame_ms;
    };
    std::vector<Figure> figures{
        {"first frame (--exit-after-first-frame)", {"--exit-after-first-frame"}, {}, {}, {}},
        {"test scene, 300 frames", {"--scene", "layouts/test/showcase.scene", "--frames", "300"}, {}, {}, {}},
        {"busy scene (300 images, 50 labels), 300 frames",
         {"--scene", "layouts/test/busy.scene", "--frames", "300", "--frame-stats"}, {}, {}, {}},
    };
    // One run first so that the file system cache and the font cache are warm for all.
    qm::testing::runProcess(command({"--exit-after-first-frame"}), env, std::chrono::seconds(30));
    for (int i = 0; i < runs; ++i) {
        for (Figure& f : figures) {
            ProcessResult const r = qm::testing::runProcess(command(f.args), env, std::chrono::seconds(60));
            if (r.exit_status != 0) {
                std::fprintf(stderr, "%s: exit %d signal %d\n%s", f.name, r.exit_status, r.signal, r.err.c_str());
                return 1;
            }
            f.wall_ms.push_back(r.wall_ms);
            f.rss_mb.push_back(r.peak_rss_kb / 1024.0);
            f.frame_ms.push_back(frameMedian(r.out));
        }
    }
    std::printf("medians of %d runs under Xvfb %s\n", runs, xvfb->display().c_str());
    for (Figure const& f : figures) {
        std::printf("%-50s wall %8.1f ms   peak RSS %6.1f MB", f.name, median(f.wall_ms), median(f.rss_mb));
        if (median(f.frame_ms) >= 0)
            std::printf("   update+draw %6.2f ms", median(f.frame_ms));
        std::printf("\n");
    }
    return 0;
}
