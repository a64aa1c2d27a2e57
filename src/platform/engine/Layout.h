#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

namespace qm {

class BehaviourRegistry;
class Resources;

// One thing wrong with a layout: the file, the object's path inside it and what is wrong.
struct LayoutProblem {
    std::string file;
    std::string path;
    std::string message;

    std::string toString() const;  // "file: path: message"
};

struct LayoutResult {
    ObjectPtr root;  // built as far as the file allows; null when it could not be read at all
    std::vector<LayoutProblem> problems;

    bool ok() const { return root && problems.empty(); }
    std::string report() const;  // every problem, one a line
};

// Builds object trees from the layout files below `layout_root` (the format is described in
// assets/layouts/README.md). Files are named without ".json": "U1", "Common/Header". Every
// problem is collected; nothing is silently dropped and nothing throws.
class LayoutLoader {
public:
    // `resources` may be null: image paths are then not checked.
    LayoutLoader(std::filesystem::path layout_root, BehaviourRegistry const& behaviours, Resources* resources);
    ~LayoutLoader();

    // The tree of one file. Each call builds a fresh tree; templates it refers to are read once
    // and copied.
    LayoutResult load(std::string_view name);
    // The tree of layout text given directly; `file` names it in problems.
    LayoutResult parse(std::string_view text, std::string_view file);

    // A built template by file name, read once and kept; null (with the problems recorded) when
    // it does not build.
    ObjectPtr templateOf(std::string_view name, std::vector<LayoutProblem>& problems);

private:
    struct Context;
    ObjectPtr build(nlohmann::json const& node, Context& context, std::string const& path);
    LayoutResult loadFile(std::string const& name);

    std::filesystem::path root_;
    BehaviourRegistry const& behaviours_;
    Resources* resources_;
    std::map<std::string, ObjectPtr, std::less<>> templates_;
    std::map<std::string, std::vector<LayoutProblem>, std::less<>> template_problems_;
    std::vector<std::string> loading_;
};

// A scene file: the layout files of its panels, attached under the root in order, and its
// settings for the game to read.
//     {"layouts": ["Title", "Home"], "settings": {...}}
struct SceneResult {
    std::vector<ObjectPtr> panels;
    std::shared_ptr<nlohmann::json const> settings;  // never null; an empty object when absent
    std::vector<LayoutProblem> problems;

    bool ok() const { return problems.empty(); }
    std::string report() const;
};

SceneResult loadScene(std::filesystem::path const& scene_file, LayoutLoader& loader);

// A scene read a layout at a time, so that a boot screen can show progress while the game
// scene builds across frames: call step() once a frame until done().
class SceneLoading {
public:
    SceneLoading(std::filesystem::path scene_file, LayoutLoader& loader);

    // Reads the scene file on the first call, then builds one layout per call.
    void step();
    bool done() const { return started_ && next_ >= names_.size(); }
    // 0 before the first step, 1 when done; the share of layouts built in between.
    float progress() const;
    SceneResult& result() { return result_; }

private:
    std::filesystem::path file_;
    LayoutLoader& loader_;
    std::vector<std::string> names_;
    size_t next_ = 0;
    bool started_ = false;
    SceneResult result_;
};

}
