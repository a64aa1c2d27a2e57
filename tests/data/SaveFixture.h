/*
 * Provides tests with a SaveData over memory stores and collects the log lines and events it
 * produces. restart builds the record but leaves init to the test, so the stores can be filled
 * first. The stores outlive each record, so a later one reads what an earlier one saved.
 */
#pragma once

#include "data/SaveData.h"
#include "platform/base/Log.h"
#include "platform/services/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qm::testing {

// A protected store whose writes can be made to fail.
class FlakyProtectedStore final : public ProtectedStore {
public:
    std::optional<std::string> get(std::string_view key) override { return inner.get(key); }
    // A failing call returns false before it reaches the inner store, while reads go on working.
    bool set(std::string_view key, std::string_view secret) override { return !fails && inner.set(key, secret); }
    bool erase(std::string_view key) override { return !fails && inner.erase(key); }

    MemoryProtectedStore inner;
    bool fails = false;
};

struct Event {
    std::string view, name, value;
    bool operator==(const Event&) const = default;
};

// A record over memory stores, with every log line and analytics event it produced.
class SaveFixture : public ::testing::Test {
protected:
    SaveFixture()
    {
        log::setStderrEnabled(false);
        sink_ = log::addSink([this](log::Level level, std::string_view line) {
            (level == log::Level::Error ? errors : lines).emplace_back(line);
        });
    }
    ~SaveFixture() override
    {
        // The sink holds a pointer to this fixture, so it must go before the lists do.
        log::removeSink(sink_);
        log::setStderrEnabled(true);
    }

    SavePlatform platform()
    {
        return {"Other",
            [this] {
                char id[40];
                // The counter makes each identifier different, and its 36 characters fit the
                // buffer.
                std::snprintf(id, sizeof id, "%08x-9d4a-4e7b-a1c3-5f6e7d8c9b0a", static_cast<unsigned>(uuids++));
                return std::string(id);
            },
            [this](std::string_view view, std::string_view name, std::string_view value) {
                events.push_back({std::string(view), std::string(name), std::string(value)});
            }};
    }

    // A fresh record over the same stores, as at the next start.
    SaveData& restart()
    {
        // Destroys the previous record, so references from an earlier restart become invalid.
        save = std::make_unique<SaveData>(store, secrets, platform());
        return *save;
    }

    std::string stored(std::string_view key) const { return store.get(key).value_or("<absent>"); }

    MemoryPreferenceStore store;
    FlakyProtectedStore secrets;
    std::unique_ptr<SaveData> save;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
    std::vector<Event> events;
    int uuids = 0;

private:
    int sink_ = 0;
};

}
