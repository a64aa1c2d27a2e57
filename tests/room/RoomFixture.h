#pragma once

#include "content/Str.h"
#include "data/SaveData.h"
#include "platform/base/Log.h"
#include "platform/engine/Image.h"
#include "platform/headless/Harness.h"
#include "room/MainCharacter.h"
#include "room/RoomBehaviours.h"
#include "room/UtilKisekae.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

// The room stage of the room screens, built from its real layout in a headless engine over the
// built pictures, with the four objects every composition fills.
struct RoomStage {
    Harness harness;
    Object* room = nullptr;

    RoomStage() : harness(HarnessOptions{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr, {}})
    {
        registerRoomBehaviours(harness.behaviours());
        room = &harness.load("Room/Stage");
        host().bind();
        guest().bind();
    }

    MainCharacter& host() const { return room->require<MainCharacter>("Chara"); }
    MainCharacter& guest() const { return room->require<MainCharacter>("Guest"); }
    SubCharacter& friendDisplay() const { return room->require<SubCharacter>("Friend"); }
    RawImage& background() const { return room->require<RawImage>("Bg"); }

    void compose(Str const& str, StringGrid const& kisekae, int chara) const
    {
        Util::kisekaeRoom(str, kisekae, chara, {host(), guest(), friendDisplay(), *room, background()});
    }

    // The sprite an image below the stage shows, or "hidden" when it or a parent is off.
    std::string shown(std::string_view path) const
    {
        Object& object = room->require(path);
        if (!object.activeInHierarchy())
            return "hidden";
        return object.need<Image>().sprite();
    }
};

// Every warning and error logged while it lives.
class LogLines {
public:
    LogLines()
    {
        log::setStderrEnabled(false);
        id_ = log::addSink([this](log::Level, std::string_view line) {
            std::lock_guard const lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~LogLines()
    {
        log::removeSink(id_);
        log::setStderrEnabled(true);
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard const lock(mutex_);
        return lines_;
    }

private:
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}
