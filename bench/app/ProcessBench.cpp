// Whole-process figures of the desktop program under a private Xvfb, medians of several runs,
// each beside a bare SDL2 window as its peer: start to the first shown frame, peak resident
// memory of that run and of a run showing the test scene for 300 frames, and the frame time
// (update, draw, present) of a scene with 300 pictures and 50 labels. Both renderers.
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
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    size_t const n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<std::string> game(std::vector<std::string> extra)
{
    std::vector<std::string> line{QM_APP_BINARY, "--assets", QM_SOURCE_DIR "/assets", "--resources",
                                  QM_BUILD_DIR "/resources", "--data-dir", "/tmp/qm-bench-profile"};
    line.insert(line.end(), extra.begin(), extra.end());
    return line;
}

// Milliseconds from the fork to the frame the program reports as shown ("first-frame-ns N").
double firstFrameMs(ProcessResult const& r)
{
    size_t const at = r.out.find("first-frame-ns ");
    if (at == std::string::npos)
        return -1;
    long long const shown = std::atoll(r.out.c_str() + at + 15);
    long long const forked =
        std::chrono::duration_cast<std::chrono::nanoseconds>(r.forked_at.time_since_epoch()).count();
    return (shown - forked) / 1e6;
}

// The median the program prints with --frame-stats.
double frameMedian(std::string const& out)
{
    size_t const at = out.find("median ");
    return at == std::string::npos ? -1 : std::atof(out.c_str() + at + 7);
}

struct Figure {
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> first_ms, rss_mb, frame_ms;
};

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
    std::vector<std::string> const env{"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                       "SDL_RENDER_DRIVER"};

    std::vector<Figure> figures;
    for (std::string renderer : {"gpu", "software"}) {
        figures.push_back({"[" + renderer + "] peer: bare SDL2 window, one frame",
                           renderer == "gpu" ? std::vector<std::string>{QM_BARE_WINDOW}
                                             : std::vector<std::string>{QM_BARE_WINDOW, "software"}, {}, {}, {}});
        figures.push_back({"[" + renderer + "] start to first frame",
                           game({"--renderer", renderer, "--exit-after-first-frame"}), {}, {}, {}});
        figures.push_back({"[" + renderer + "] test scene, 300 frames",
                           game({"--renderer", renderer, "--scene", "layouts/test/showcase.scene", "--frames", "300"}),
                           {}, {}, {}});
        figures.push_back({"[" + renderer + "] busy scene, 300 frames",
                           game({"--renderer", renderer, "--scene", "layouts/test/busy.scene", "--frames", "300",
                                 "--frame-stats"}), {}, {}, {}});
    }
    // Once first, so that the file system and font caches are warm for every run.
    qm::testing::runProcess(game({"--exit-after-first-frame"}), env, std::chrono::seconds(30));
    for (int i = 0; i < runs; ++i) {
        for (Figure& f : figures) {
            ProcessResult const r = qm::testing::runProcess(f.argv, env, std::chrono::seconds(120));
            if (r.exit_status != 0) {
                std::fprintf(stderr, "%s: exit %d signal %d\n%s", f.name.c_str(), r.exit_status, r.signal,
                             r.err.c_str());
                return 1;
            }
            if (double ms = firstFrameMs(r); ms >= 0)
                f.first_ms.push_back(ms);
            f.rss_mb.push_back(r.peak_rss_kb / 1024.0);
            if (double ms = frameMedian(r.out); ms >= 0)
                f.frame_ms.push_back(ms);
        }
    }
    std::printf("medians of %d runs under Xvfb %s\n", runs, xvfb->display().c_str());
    for (size_t i = 0; i < figures.size(); ++i) {
        Figure const& f = figures[i];
        std::printf("%-44s peak RSS %6.1f MB", f.name.c_str(), median(f.rss_mb));
        if (!f.first_ms.empty())
            std::printf("   first frame %6.1f ms", median(f.first_ms));
        if (!f.frame_ms.empty())
            std::printf("   frame (update+draw+present) %6.2f ms", median(f.frame_ms));
        std::printf("\n");
        if (i % 4 == 1) {
            Figure const& peer = figures[i - 1];
            std::printf("%-44s first frame %.2f x, memory %+.1f MB against the bare window\n", "", 
                        median(f.first_ms) / median(peer.first_ms), median(f.rss_mb) - median(peer.rss_mb));
        }
    }
    std::printf("budget: first frame 150 ms against a bare window of about 120 ms (1.25 x)\n");
    return 0;
}
