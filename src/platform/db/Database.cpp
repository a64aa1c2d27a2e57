/*
 * Holds the parts of the database interface that need no connection: reading answers, ordering
 * keys, checking paths and forwarding requests. parseDbJson turns text into a tree of limited
 * depth, and DbSnapshot walks such a tree by value, each child holding its own copy. DbReference
 * only builds a path and passes it on; it does not check it with dbPathProblem.
 */
#include "platform/db/Database.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace qm {
namespace {

// A key in the canonical form of a 32-bit integer: no sign but "-", no leading zero, no "-0".
std::optional<int32_t> integerKey(std::string_view key)
{
    // The sign is set aside so that the leading-zero test also refuses "-05".
    std::string_view digits = key.starts_with('-') ? key.substr(1) : key;
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0') || key == "-0")
        return std::nullopt;
    int32_t value = 0;
    auto const [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    // A number out of range, such as 2147483648, or one with text after it, such as "12a", is no
    // integer key and sorts as a string.
    if (error != std::errc{} || end != key.data() + key.size())
        return std::nullopt;
    return value;
}

}

std::string_view dbStatusName(DbStatus status)
{
    switch (status) {
    case DbStatus::Ok: return "ok";
    case DbStatus::Unavailable: return "unavailable";
    case DbStatus::BadRequest: return "bad request";
    case DbStatus::Denied: return "denied";
    case DbStatus::ServerError: return "server error";
    case DbStatus::BadAnswer: return "bad answer";
    case DbStatus::Timeout: return "timeout";
    case DbStatus::NetworkError: return "network error";
    case DbStatus::Canceled: return "canceled";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown";
}

bool DbSnapshot::exists() const
{
    if (value_.is_null())
        return false;
    // false, 0 and an empty string count as existing.
    return !value_.is_object() || !value_.empty();
}

bool DbSnapshot::hasChild(std::string_view key) const { return child(key).exists(); }

// The key is looked up as it stands, so "a/b" is one key here and not a path. A missing child
// still carries the key asked for, with a null value.
DbSnapshot DbSnapshot::child(std::string_view key) const
{
    if (!value_.is_object())
        return DbSnapshot(std::string(key), nullptr);
    auto const found = value_.find(key);
    if (found == value_.end())
        return DbSnapshot(std::string(key), nullptr);
    return DbSnapshot(std::string(key), *found);
}

std::vector<DbSnapshot> DbSnapshot::children() const
{
    std::vector<DbSnapshot> out;
    if (!value_.is_object())
        return out;
    out.reserve(value_.size());
    for (auto const& [key, value] : value_.items())
        if (!value.is_null())
            out.emplace_back(key, value);
    // The JSON object iterates in string order, which puts "10" before "9"; the database's order
    // puts 9 first.
    std::sort(out.begin(), out.end(), [](DbSnapshot const& a, DbSnapshot const& b) { return dbKeyLess(a.key(), b.key()); });
    return out;
}

std::optional<std::string> DbSnapshot::text() const
{
    if (!value_.is_string())
        return std::nullopt;
    return value_.get<std::string>();
}

std::optional<nlohmann::json> parseDbJson(std::string_view text, std::string& problem, int max_depth)
{
    bool too_deep = false;
    // `depth` counts the objects and arrays around the one that starts.
    auto const limit = [&too_deep, max_depth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The outermost object or array starts at depth 0, so with a limit of 64 the 64th level
        // passes and the 65th, at depth 64, is refused.
        if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
            depth >= max_depth)
            too_deep = true;
        // Once the limit is passed everything that follows is discarded too, so no deeper tree is
        // built.
        return !too_deep;
    };
    // The last argument turns exceptions off: malformed text comes back as a discarded value.
    nlohmann::json value = nlohmann::json::parse(text, limit, false);
    // Tested before is_discarded, because a tree refused for its depth is discarded as well and
    // would be reported as not JSON.
    if (too_deep) {
        problem = "the answer is nested deeper than " + std::to_string(max_depth) + " levels";
        return std::nullopt;
    }
    if (value.is_discarded()) {
        problem = "the answer is not JSON";
        return std::nullopt;
    }
    return value;
}

bool dbKeyLess(std::string_view a, std::string_view b)
{
    auto const ia = integerKey(a);
    auto const ib = integerKey(b);
    if (ia && ib)
        return *ia < *ib;
    // When just one key is an integer, that one comes first: "-1", "2", "10", then "010" and "a".
    // Equal integers always have equal text, so two different keys never tie.
    if (ia || ib)
        return ia.has_value();
    return a < b;
}

std::optional<std::string> dbPathProblem(std::string_view path)
{
    if (path.empty())
        return std::nullopt;
    size_t start = 0;
    for (;;) {
        size_t const end = path.find('/', start);
        std::string_view const key = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Catches "/a", "a//b" and also "a/", where the last round starts at the end of the path
        // and finds an empty key.
        if (key.empty())
            return "a path has an empty key";
        if (key.size() > 768)
            return "a key is longer than 768 bytes";
        // Read as unsigned so that UTF-8 bytes from 0x80 up are not taken for negative values
        // below 0x20. Whether they form valid UTF-8 is not checked here.
        for (unsigned char c : key) {
            if (c < 0x20 || c == 0x7f)
                return "a key holds a control character";
            if (c == '.' || c == '$' || c == '#' || c == '[' || c == ']')
                return std::string("a key holds \"") + static_cast<char>(c) + "\"";
        }
        if (end == std::string_view::npos)
            return std::nullopt;
        start = end + 1;
    }
}

DbReference DbReference::child(std::string_view relative) const
{
    DbReference out = *this;
    // The separator goes in only between two non-empty parts: "a" and "b/c" give "a/b/c", and an
    // empty relative path gives the same location.
    if (!out.path_.empty() && !relative.empty())
        out.path_ += '/';
    out.path_ += relative;
    return out;
}

void DbReference::updateChildren(nlohmann::json children, Database::Done done) const
{
    if (!database_) {
        // Runs on the caller's thread before this call returns, so the caller must not hold a lock
        // that done takes.
        done({DbStatus::Unavailable, "the online database has not started"});
        return;
    }
    database_->updateChildren(path_, std::move(children), std::move(done));
}

void DbReference::getOrderedByKey(Database::Got done) const
{
    if (!database_) {
        done({DbStatus::Unavailable, "the online database has not started"}, DbSnapshot());
        return;
    }
    database_->getOrderedByKey(path_, std::move(done));
}

}
