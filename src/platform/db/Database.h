#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// What a request to the online database came to.
enum class DbStatus {
    Ok,
    Unavailable,   // the client did not start, or the database is not there (no such database)
    BadRequest,    // a path or key the database refuses, or a request it cannot read
    Denied,        // the access token is missing, wrong or expired, or a rule refused the request
    ServerError,   // the database failed
    BadAnswer,     // the answer was not JSON, or longer than the client accepts
    Timeout,       // no answer in time
    NetworkError,  // no connection
    Canceled,      // the client was closed before the answer came
};

struct DbResult {
    DbStatus status = DbStatus::Ok;
    std::string message;  // what went wrong, for the log; never a token or an address

    bool ok() const { return status == DbStatus::Ok; }
};

std::string_view dbStatusName(DbStatus status);

// The value at one location of the tree as the database answered it, with its children.
class DbSnapshot {
public:
    DbSnapshot() = default;
    DbSnapshot(std::string key, nlohmann::json value) : key_(std::move(key)), value_(std::move(value)) {}

    // The last key of the location; empty at the root.
    std::string const& key() const { return key_; }
    // Whether anything is there (the tree holds no nulls and no empty objects).
    bool exists() const;
    nlohmann::json const& value() const { return value_; }
    bool hasChild(std::string_view key) const;
    // The child under key; one that does not exist when there is none.
    DbSnapshot child(std::string_view key) const;
    // The children in the database's key order: keys that read as 32-bit integers first, by
    // value, then the others as strings. Empty unless the value is an object.
    std::vector<DbSnapshot> children() const;
    // The value when it is a string.
    std::optional<std::string> text() const;

private:
    std::string key_;
    nlohmann::json value_;
};

// How deeply an answer or a stored value may nest objects and arrays: far deeper than anything
// the game writes (the database itself refuses writes past 32 levels), and shallow enough that
// copying or walking a tree can never exhaust the stack.
inline constexpr int kDbMaxDepth = 64;

// An answer or a stored value read as JSON, or nothing with `problem` set when it is not JSON or
// nests deeper than `max_depth`. The check is made while parsing, so no tree deeper than that is
// ever built.
std::optional<nlohmann::json> parseDbJson(std::string_view text, std::string& problem, int max_depth = kDbMaxDepth);

// The database's order of two keys (see DbSnapshot::children).
bool dbKeyLess(std::string_view a, std::string_view b);

// A path of the tree: keys separated by "/", no empty key. Keys are at most 768 bytes of UTF-8
// with no ". $ # [ ] /" and no control characters. The empty path is the root. Says what is wrong,
// or nothing when the path is good.
std::optional<std::string> dbPathProblem(std::string_view path);

// A JSON-tree database. Requests may be made from any thread. Completions run on the client's
// own thread (never the main thread), or before the call returns when the answer is known at once
// (a path the database would refuse, a client that did not start): they must only hand their
// result on.
class Database {
public:
    using Done = std::function<void(DbResult)>;
    using Got = std::function<void(DbResult, DbSnapshot)>;

    virtual ~Database() = default;

    // Checks that what the client needs is there (and opens it); every request waits for it.
    virtual void checkServices(Done done) = 0;
    // Replaces, under path, each child named in `children` (a JSON object) by its value, and
    // leaves the other children; a null value deletes its child.
    virtual void updateChildren(std::string path, nlohmann::json children, Done done) = 0;
    // The value at path, once, its children ordered by key; a path with nothing there gives a
    // snapshot that does not exist.
    virtual void getOrderedByKey(std::string path, Got done) = 0;
};

// A location of a database: the root, or a child path below it.
class DbReference {
public:
    DbReference() = default;
    explicit DbReference(Database& database) : database_(&database) {}

    bool valid() const { return database_ != nullptr; }
    std::string const& path() const { return path_; }
    // The location `relative` (one key or several separated by "/") below this one.
    DbReference child(std::string_view relative) const;

    // As Database; a reference without a database completes at once with Unavailable.
    void updateChildren(nlohmann::json children, Database::Done done) const;
    void getOrderedByKey(Database::Got done) const;

private:
    Database* database_ = nullptr;
    std::string path_;
};

}
