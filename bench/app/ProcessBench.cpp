// Whole-process figures of the desktop program under Xvfb, medians of several runs in rounds,
// each round beside a bare SDL2 window as its peer (the floor), for both renderers: start to the
// first shown frame and peak resident memory at it; the frames after the first of the game from
// its start (boot, splash, title: the hand-over stall is its worst frame); the test scene of 351
// items, fading slowly so that every frame is drawn; a still screen (the showcase scene once its
// fade is over). Frame figures come from the program's --frame-stats (update + draw + present,
// after the first frame, without vsync). And the peak resident memory of the full tour of every
// screen (docs/screenshots/tour: a Japanese and an English round, each from a first start),
// against its budget, in fewer runs.
//
//   build/bench/app/app_process_bench [--runs N] [--display :N] [--compare PROGRAM]
//
// Without --display it starts a private Xvfb. Every run has a fresh profile of its own.
// --compare times another build of the program in the same rounds (before and after a change).

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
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

// The figures of --frame-stats' "frame" line and its presented count (or of the one line
// earlier builds printed: median, p95 and max of every frame).
std::map<std::string, double> frameStats(std::string const& out)
{
    std::map<std::string, double> stats;
    std::smatch m;
    if (std::regex_search(out, m, std::regex(R"(update\+draw\+present median ([0-9.]+) ms, p95 ([0-9.]+) ms, max ([0-9.]+) ms)"))) {
        stats["p50"] = std::stod(m[1]);
        stats["p95"] = std::stod(m[2]);
        stats["worst"] = std::stod(m[3]);
    }
    if (std::regex_search(out, m, std::regex(R"(\nframe +p50 ([0-9.]+) ms, p95 ([0-9.]+) ms, p99 ([0-9.]+) ms, worst ([0-9.]+) ms)"))) {
        stats["p50"] = std::stod(m[1]);
        stats["p95"] = std::stod(m[2]);
        stats["p99"] = std::stod(m[3]);
        stats["worst"] = std::stod(m[4]);
    }
    if (std::regex_search(out, m, std::regex(R"(frames (\d+), presented (\d+))")))
        stats["presented share"] = std::stod(m[2]) / std::max(1.0, std::stod(m[1]));
    return stats;
}

// The tour's scripts as one play script for a round, without their screenshot steps.
std::string tourScript(std::vector<char const*> const& parts)
{
    std::string script;
    for (char const* part : parts) {
        std::ifstream in(std::string(QM_SOURCE_DIR "/docs/screenshots/tour/") + part);
        for (std::string line; std::getline(in, line);)
            if (!line.starts_with("screenshot "))
                script += line + "\n";
    }
    return script;
}

constexpr double kTourBudgetMb = 125;

struct Figure {
    std::string name;
    std::vector<std::string> args;  // of the game; for the peer, the renderer
    bool peer = false;
    std::string program = QM_APP_BINARY;
    std::vector<double> first_ms, rss_mb;
    std::map<std::string, std::vector<double>> stats;
};

}

int main(int argc, char** argv)
{
    int runs = 9;
    std::string display;
    std::string compare;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--display" && i + 1 < argc)
            display = argv[++i];
        else if (arg == "--compare" && i + 1 < argc)
            compare = argv[++i];
        else if (std::atoi(arg.c_str()) > 0)
            runs = std::atoi(arg.c_str());
        else {
            std::fprintf(stderr, "usage: app_process_bench [--runs N] [--display :N] [--compare PROGRAM]\n");
            return 2;
        }
    }
    std::string error;
    std::optional<qm::testing::XvfbServer> xvfb =
        display.empty() ? qm::testing::XvfbServer::start(error) : std::nullopt;
    if (display.empty()) {
        if (!xvfb) {
            std::fprintf(stderr, "app_process_bench: %s\n", error.c_str());
            return 1;
        }
        display = xvfb->display();
    }
    std::vector<std::string> const env{"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"};
    std::filesystem::path const profiles =
        std::filesystem::temp_directory_path() / ("qm-process-bench-" + std::to_string(::getpid()));
    int made = 0;
    auto game = [&](std::string const& program, std::vector<std::string> extra) {
        std::filesystem::path const profile = profiles / std::to_string(made++);
        std::vector<std::string> line{program, "--assets", QM_SOURCE_DIR "/assets", "--resources",
                                      QM_BUILD_DIR "/resources", "--data-dir", profile.string(),
                                      "--settings", (profiles / "empty.conf").string()};
        line.insert(line.end(), extra.begin(), extra.end());
        return line;
    };
    std::filesystem::create_directories(profiles);
    { std::FILE* f = std::fopen((profiles / "empty.conf").c_str(), "w"); if (f) std::fclose(f); }

    std::vector<Figure> figures;
    for (std::string renderer : {"gpu", "software"}) {
        std::string const tag = "[" + renderer + "] ";
        figures.push_back({tag + "floor: bare SDL2 window, one frame", {renderer}, true});
        std::vector<Figure> const rows{
            {tag + "start to first frame", {"--renderer", renderer, "--exit-after-first-frame"}},
            {tag + "the game from start, 600 frames", {"--renderer", renderer, "--frames", "600", "--frame-stats"}},
            {tag + "test scene of 351 items, 300 frames",
             {"--renderer", renderer, "--scene", "layouts/test/busy.scene", "--frames", "300", "--frame-stats"}},
            {tag + "still screen, 300 frames",
             {"--renderer", renderer, "--scene", "layouts/test/showcase.scene", "--frames", "300", "--frame-stats"}},
        };
        for (Figure const& row : rows) {
            figures.push_back(row);
            if (!compare.empty()) {
                figures.push_back(row);
                figures.back().name += " (compared)";
                figures.back().program = compare;
            }
        }
    }
    auto command = [&](Figure const& f) {
        if (f.peer)
            return f.args.front() == "gpu" ? std::vector<std::string>{QM_BARE_WINDOW}
                                           : std::vector<std::string>{QM_BARE_WINDOW, "software"};
        return game(f.program, f.args);
    };
    // Once first, so that the file system and font caches are warm for every run.
    qm::testing::runProcess(game(QM_APP_BINARY, {"--exit-after-first-frame"}), env, std::chrono::seconds(30));
    for (int i = 0; i < runs; ++i) {
        for (Figure& f : figures) {
            ProcessResult const r = qm::testing::runProcess(command(f), env, std::chrono::seconds(120));
            if (r.exit_status != 0) {
                std::fprintf(stderr, "%s: exit %d signal %d\n%s", f.name.c_str(), r.exit_status, r.signal, r.err.c_str());
                return 1;
            }
            if (double ms = firstFrameMs(r); ms >= 0)
                f.first_ms.push_back(ms);
            f.rss_mb.push_back(r.peak_rss_kb / 1024.0);
            for (auto const& [key, value] : frameStats(r.out))
                f.stats[key].push_back(value);
        }
    }

    // The tour takes some twenty seconds a round in the window: three runs at the most.
    std::ofstream(profiles / "ja.script") << tourScript({"start.script", "tour.script"});
    std::ofstream(profiles / "en.script") << tourScript({"start.script", "english.script", "tour.script"});
    std::map<std::string, std::vector<double>> tour_mb;
    for (int i = 0; i < std::min(runs, 3); ++i) {
        for (std::string renderer : {"gpu", "software"}) {
            double peak = 0;
            for (char const* round : {"ja", "en"}) {
                ProcessResult const r = qm::testing::runProcess(
                    game(QM_APP_BINARY, {"--renderer", renderer, "--database-file", (profiles / "online.db").string(), "--script",
                          (profiles / (std::string(round) + ".script")).string()}),
                    env, std::chrono::seconds(600));
                std::filesystem::remove(profiles / "online.db");
                if (r.exit_status != 0) {
                    std::fprintf(stderr, "[%s] tour, %s round: exit %d signal %d\n%s", renderer.c_str(), round,
                                 r.exit_status, r.signal, r.err.c_str());
                    return 1;
                }
                peak = std::max(peak, r.peak_rss_kb / 1024.0);
            }
            tour_mb[renderer].push_back(peak);
        }
    }
    std::filesystem::remove_all(profiles);

    std::printf("medians of %d rounds under Xvfb %s; frames: update + draw + present after the first, in ms\n", runs,
                display.c_str());
    Figure const* peer = nullptr;
    for (Figure const& f : figures) {
        if (f.peer)
            peer = &f;
        std::printf("%-44s peak RSS %6.1f MB", f.name.c_str(), median(f.rss_mb));
        if (!f.peer && peer)
            std::printf(" (floor %+5.1f MB)", median(f.rss_mb) - median(peer->rss_mb));
        if (!f.first_ms.empty()) {
            std::printf("   first frame %6.1f ms", median(f.first_ms));
            if (!f.peer && peer)
                std::printf(" (%.2f x the floor)", median(f.first_ms) / median(peer->first_ms));
        }
        for (char const* key : {"p50", "p95", "p99", "worst"})
            if (f.stats.count(key))
                std::printf("   %s %.2f", key, median(f.stats.at(key)));
        if (f.stats.count("presented share"))
            std::printf("   presented %.0f%%", 100 * median(f.stats.at("presented share")));
        std::printf("\n");
    }
    for (auto const& [renderer, mb] : tour_mb)
        std::printf("%-44s peak RSS %6.1f MB (%zu runs): %s the budget of %.0f MB\n",
                    ("[" + renderer + "] full tour, both rounds").c_str(), median(mb), mb.size(),
                    median(mb) <= kTourBudgetMb ? "within" : "OVER", kTourBudgetMb);
    std::printf("goals: first frame 1.15 x (gpu) and 1.25 x (software) the floor, memory at it floor + 30 MB; "
                "no frame after the first over 16.7 ms (p99); the test scene 8 ms both; a still screen 1 ms\n");
    return 0;
}
