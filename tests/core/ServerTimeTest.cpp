#include <gtest/gtest.h>

#include "core/ServerTime.h"
#include "platform/base/Log.h"

namespace qm {
namespace {

struct Case {
    char const* answer;
    char const* stored_before;
    char const* stored_after;
};

TEST(ServerTime, KeepsTheHighestAcceptedAnswer)
{
    log::setStderrEnabled(false);
    Case const cases[] = {
        {"1766489000", "1000000", "1766488960"},          // ten digits: accepted, float-truncated
        {"176648900", "1000000", "1000000"},              // nine: refused
        {"176648900012345678901", "1000000", "1000000"},  // 21: refused
        {"1766489000.000000000", "1000000", "1766488960"},  // 20: accepted
        {"12345678901234567890", "1000000", "1000000"},     // beyond 64 bits: refused
        {"-1766489000", "1000000", "1000000"},            // a sign first: refused
        {"2026/12/23 11:00", "1000000", "1000000"},       // digit first, not a number
        {"1766489000\n", "1000000", "1766488960"},        // a trailing line break, as servers send
        {"", "1000000", "1000000"},                       // no answer
        {"1000000000", "1766488960", "1766488960"},       // smaller than stored: unchanged
        {"1766489000", "1766488960", "1766488960"},       // equal after truncation: unchanged
        {"1766489000", "garbage", "garbage"},             // stored value not a number
    };
    for (auto const& c : cases) {
        std::string last_time = c.stored_before;
        keepServerTime(c.answer, last_time);
        EXPECT_EQ(last_time, c.stored_after) << '"' << c.answer << '"';
    }
    log::setStderrEnabled(true);
}

TEST(ServerTime, WritesTheNewValueOrTheUnchangedMark)
{
    std::vector<std::string> lines;
    log::setStderrEnabled(false);
    int id = log::addSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    std::string last_time = "1000000";
    EXPECT_TRUE(keepServerTime("1766489000", last_time));
    EXPECT_FALSE(keepServerTime("1766489000", last_time));
    log::removeSink(id);
    log::setStderrEnabled(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"1766488960", "kkkkkk"}));
}

}
}
