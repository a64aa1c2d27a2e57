/*
 * Serves a JSON tree out of SQLite by storing each leaf as a row under its slash-separated path
 * and rebuilding objects from those rows on a read. Requests are checked on the caller's thread
 * and then posted to the Worker's thread, where the first one opens the file, creates the tables
 * and writes the seed. Statement and Tree report failures by throwing, and the request handlers
 * turn those into a DbResult passed to the callback. The connection, the Tree and the opening
 * error belong to the Worker and are used on its thread, so they need no lock. Subtrees are found
 * by path range, which depends on the byte order of "/" and "0".
 */
#include "platform/db/EmbeddedDatabase.h"

#include "platform/base/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/SerialWorker.h"

#include <sqlite3.h>


namespace qm {
namespace {

// Checked with >= against the number of keys above a value, so a stored leaf can have at most 31
// keys in its path.
constexpr int kMaxDepth = 32;
// 10,485,760 bytes, counted in the UTF-8 string and not in characters; a text of exactly this size
// is accepted.
constexpr size_t kMaxText = 10u << 20;

// One prepared statement; every value reaches SQL as a bound parameter.
class Statement {
public:
    // When preparing fails the destructor does not run, but SQLite then leaves the statement null,
    // so there is nothing to finalize.
    Statement(sqlite3* db, char const* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(Statement const&) = delete;
    Statement& operator=(Statement const&) = delete;

    // Indexes start at 1 here but at 0 in column(). SQLITE_TRANSIENT makes SQLite copy the text,
    // which is needed because callers pass temporaries such as path + "/" that are gone before
    // step() runs.
    Statement& bind(int index, std::string const& text)
    {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while there is a row.
    bool step()
    {
        int const status = sqlite3_step(statement_);
        if (status == SQLITE_ROW)
            return true;
        // Anything but a row or the end is an error, including a lock still held by another
        // connection after the busy timeout.
        if (status != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(statement_)));
        return false;
    }
    // For statements that return no rows: one step completes them, and the reset ends their use of
    // the database.
    void run()
    {
        step();
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    std::string column(int index) const
    {
        auto const* text = reinterpret_cast<char const*>(sqlite3_column_text(statement_, index));
        // The text is fetched before its size so that the size is that of the UTF-8 form. Copying
        // by size keeps embedded zero bytes, and the copy is needed because SQLite's pointer is
        // valid only until the next step. SQL NULL becomes an empty string.
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, index))) : std::string();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

void execute(sqlite3* db, char const* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is allocated by SQLite, so it is copied before sqlite3_free releases it.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// Children of the root get no leading slash: "" and "a" give "a", while "a" and "b" give "a/b".
std::string joinPath(std::string const& parent, std::string const& key) { return parent.empty() ? key : parent + "/" + key; }

// Why the value cannot be written under a key of its own, or nothing.
std::optional<std::string> valueProblem(nlohmann::json const& value, int depth)
{
    // depth is the number of keys leading to this value. For the path "a/b" and the children {"c":
    // 1}, the object is checked at 2 and the number at 3.
    if (depth >= kMaxDepth)
        return "the tree would be deeper than " + std::to_string(kMaxDepth);
    if (value.is_string() && value.get_ref<std::string const&>().size() > kMaxText)
        return "a text is longer than 10 MB";
    if (!value.is_object())
        return std::nullopt;
    for (auto const& [key, child] : value.items()) {
        // A slash inside a key would be stored as two levels: {"a/b": 1} and {"a": {"b": 1}} would
        // share the row "a/b".
        if (key.empty() || key.find('/') != std::string::npos)
            return "a key is empty or holds \"/\"";
        if (auto problem = dbPathProblem(key))
            return problem;
        if (auto problem = valueProblem(child, depth + 1))
            return problem;
    }
    return std::nullopt;
}

// The root "" has depth 0, "a" has 1 and "a/b" has 2.
int depthOf(std::string const& path)
{
    return path.empty() ? 0 : 1 + static_cast<int>(std::count(path.begin(), path.end(), '/'));
}

// The tree is kept as its leaves: one row per value that is not an object, under its full path.
class Tree {
public:
    explicit Tree(sqlite3* db) : db_(db)
    {
        // Paths compare byte by byte, and without a rowid the table itself is ordered by path, so
        // a subtree is one contiguous range. The meta table holds the client's own notes apart
        // from the tree.
        execute(db_, "CREATE TABLE IF NOT EXISTS tree (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
                     "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;");
    }

    // A row too deep for a snapshot (written by something other than this client) is left out,
    // with one log line for the read.
    nlohmann::json read(std::string const& path)
    {
        // Stays null when no row matches, so a missing path reads as null and not as an error.
        nlohmann::json value;
        size_t left_out = 0;
        std::string first_problem;
        auto place = [&](std::string const& leaf_path, std::string_view relative, std::string const& text) {
            std::string problem;
            int const depth = depthOf(leaf_path);
            std::optional<nlohmann::json> leaf;
            if (depth > kDbMaxDepth)
                problem = "its path is deeper than " + std::to_string(kDbMaxDepth) + " keys";
            else
                leaf = parseDbJson(text, problem, kDbMaxDepth - depth);
            if (!leaf) {
                if (left_out++ == 0)
                    first_problem = leaf_path.substr(0, 80) + (leaf_path.size() > 80 ? "…" : "") + ": " + problem;
                return;
            }
            // Walks from the result's root, and operator[] turns a null into an object and adds
            // the key where needed. It would throw on a value that is already a leaf, so no path
            // may be both a leaf and the parent of other rows; updateChildren keeps that rule.
            nlohmann::json* at = &value;
            while (!relative.empty()) {
                size_t const slash = relative.find('/');
                std::string const key(relative.substr(0, slash));
                at = &(*at)[key];
                relative = slash == std::string_view::npos ? std::string_view{} : relative.substr(slash + 1);
            }
            *at = std::move(*leaf);
        };
        // The root needs a query of its own, since the range below would run from "/" to "0" and
        // miss ordinary paths.
        if (path.empty()) {
            Statement all(db_, "SELECT path, value FROM tree ORDER BY path");
            while (all.step()) {
                std::string const leaf_path = all.column(0);
                place(leaf_path, leaf_path, all.column(1));
            }
        } else {
            // "0" is the byte right after "/", so the range from "a/" up to "a0" holds exactly the
            // paths that begin with "a/". It takes in "a/b" but neither "ab" nor "a-b"; the row
            // "a" itself comes from the equality.
            Statement below(db_, "SELECT path, value FROM tree WHERE path = ?1 OR (path >= ?2 AND path < ?3) ORDER BY path");
            below.bind(1, path).bind(2, path + "/").bind(3, path + "0");
            while (below.step()) {
                std::string const leaf_path = below.column(0);
                // For the path "a/b" the row "a/b/c" gives "c". The row "a/b" itself is shorter
                // than the offset, 3 against 4, and substr would throw without the min; it gives
                // "" and becomes the whole result.
                place(leaf_path, std::string_view(leaf_path).substr(std::min(leaf_path.size(), path.size() + 1)),
                    below.column(1));
            }
        }
        if (left_out > 0)
            log::error("Embedded online database: " + std::to_string(left_out) + " unreadable row(s) left out of a read, the first " +
                first_problem);
        return value;
    }

    // Replaces each named child; one transaction, so a failure writes nothing.
    void updateChildren(std::string const& path, nlohmann::json const& children)
    {
        // Takes the write lock at once, so waiting for another writer happens before anything is
        // changed. It stands outside the try because there is nothing to roll back if it fails.
        execute(db_, "BEGIN IMMEDIATE");
        try {
            for (auto const& [key, value] : children.items()) {
                std::string const child = joinPath(path, key);
                // The old subtree goes first, so the child is replaced and not merged: writing
                // {"c": 1} over {"d": 2} leaves no "d". A null child is just erased, and children
                // not named keep their rows.
                erase(child);
                if (!value.is_null())
                    writeLeaves(child, value);
            }
            // A value written below a leaf replaces the leaf.
            for (std::string ancestor = path; !ancestor.empty();) {
                // For the path "a/b" this visits "a/b" and then "a". It must follow the writes,
                // because the leaf is dropped only if rows now exist below it; an update that
                // merely deletes leaves an ancestor's leaf alone.
                Statement(db_, "DELETE FROM tree WHERE path = ?1 AND EXISTS (SELECT 1 FROM tree WHERE path >= ?2 AND path < ?3)")
                    .bind(1, ancestor).bind(2, ancestor + "/").bind(3, ancestor + "0").run();
                size_t const slash = ancestor.rfind('/');
                ancestor = slash == std::string::npos ? std::string() : ancestor.substr(0, slash);
            }
            execute(db_, "COMMIT");
        } catch (...) {
            // Also reached when COMMIT fails, which can leave the transaction open and would make
            // the next BEGIN fail.
            execute(db_, "ROLLBACK");
            throw;
        }
    }

    std::optional<std::string> meta(std::string const& key)
    {
        Statement select(db_, "SELECT value FROM meta WHERE key = ?1");
        select.bind(1, key);
        // No row gives nullopt, which a caller can tell apart from a stored empty text.
        if (select.step())
            return select.column(0);
        return std::nullopt;
    }
    void setMeta(std::string const& key, std::string const& value)
    {
        Statement(db_, "INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)").bind(1, key).bind(2, value).run();
    }

private:
    // Removes the leaf at the path and all rows below it, using the same range as read(). It is
    // called inside the transaction of updateChildren.
    void erase(std::string const& path)
    {
        Statement(db_, "DELETE FROM tree WHERE path = ?1 OR (path >= ?2 AND path < ?3)")
            .bind(1, path).bind(2, path + "/").bind(3, path + "0").run();
    }
    void writeLeaves(std::string const& path, nlohmann::json const& value)
    {
        // Objects have no row of their own, so an empty object or one holding only nulls stores
        // nothing and later reads as absent.
        if (value.is_object()) {
            for (auto const& [key, child] : value.items())
                if (!child.is_null())
                    writeLeaves(joinPath(path, key), child);
            return;
        }
        // Arrays are kept as the hosted database keeps them: as objects keyed by index.
        if (value.is_array()) {
            // Nulls are skipped without renumbering: ["x", null, "y"] under "a" becomes "a/0" and
            // "a/2", and reads back as an object with the keys "0" and "2".
            for (size_t i = 0; i < value.size(); ++i)
                if (!value[i].is_null())
                    writeLeaves(joinPath(path, std::to_string(i)), value[i]);
            return;
        }
        // The value is stored as JSON text, so the string "1" and the number 1 stay distinct.
        // dump() throws on invalid UTF-8, which rolls the whole update back.
        Statement(db_, "INSERT OR REPLACE INTO tree (path, value) VALUES (?1, ?2)").bind(1, path).bind(2, value.dump()).run();
    }

    sqlite3* db_;
};

}

// Owns the connection and everything the requests share. The constructor just stores the paths;
// nothing is opened until a request calls open().
struct EmbeddedDatabase::Worker {
    Worker(std::optional<std::filesystem::path> database_file, std::optional<std::filesystem::path> seed_file)
        : file(std::move(database_file)), seed(std::move(seed_file))
    {
    }

    ~Worker()
    {
        // The thread is stopped first because requests use tree and db, and the tree goes before
        // the connection it borrows.
        thread.stop();
        tree.reset();
        if (db)
            sqlite3_close(db);
    }

    // The tree, opened at the first request; null with `open_error` set when it cannot be.
    Tree* open()
    {
        // A failed opening is remembered and not tried again by this object; later requests get
        // the same error.
        if (tree || !open_error.empty())
            return tree.get();
        try {
            openFile();
            tree = std::make_unique<Tree>(db);
            writeSeed();
        } catch (std::exception const& e) {
            // A failure in writeSeed lands here too, but by then tree is set, so it is still
            // returned and requests are served without the new seed.
            open_error = e.what();
            log::error("Embedded online database: " + open_error);
        }
        return tree.get();
    }

    void openFile()
    {
        std::string const name = file ? file->string() : std::string(":memory:");
        // SQLite would open a pipe in the file's place blocking, and write through a link.
        std::error_code ec;
        // symlink_status looks at the link itself and not its target, so a link counts as not
        // regular. A missing file, or the in-memory case with its default status, does not count
        // as existing and skips this step.
        if (auto const found = file ? std::filesystem::symlink_status(*file, ec) : std::filesystem::file_status();
            std::filesystem::exists(found) && !std::filesystem::is_regular_file(found)) {
            std::string error;
            std::filesystem::path const aside = setFileAside(*file, error);
            if (aside.empty())
                throw std::runtime_error("cannot set " + name + ", which is not a regular file, aside: " + error);
            log::error("Embedded online database: " + name + " is not a regular file; kept as " + aside.string());
        }
        // Runs at most twice: a damaged file is set aside on the first attempt and a new one is
        // made on the second. Any other failure throws.
        for (int attempt = 0;; ++attempt) {
            int const status = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
            if (status == SQLITE_OK) {
                // Another profile's game may be writing the same file at this moment.
                sqlite3_busy_timeout(db, 3000);
                // Reading the schema is the first use of the file: a file that is not a database fails here.
                int const check = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr);
                if (check == SQLITE_OK)
                    return;
                // Errors such as a lock or missing permissions do not show damage, so they leave
                // the file where it is.
                if ((check == SQLITE_NOTADB || check == SQLITE_CORRUPT) && file && attempt == 0) {
                    sqlite3_close(db);
                    db = nullptr;
                    std::string error;
                    std::filesystem::path const aside = setFileAside(*file, error);
                    if (aside.empty())
                        throw std::runtime_error("cannot set the damaged " + name + " aside: " + error);
                    log::error("Embedded online database: " + name + " is damaged; kept as " + aside.string());
                    continue;
                }
            }
            // The message is copied before closing because it belongs to the connection. SQLite
            // usually hands out a handle even when opening fails, so it must be closed, and
            // clearing db keeps the destructor from closing it again.
            std::string message = db ? sqlite3_errmsg(db) : "cannot open";
            sqlite3_close(db);
            db = nullptr;
            throw std::runtime_error("cannot open " + name + ": " + message);
        }
    }

    void writeSeed()
    {
        if (!seed)
            return;
        // An unreadable or invalid seed is logged and skipped, and the tree stays usable with what
        // it already holds.
        FileRead const read = readWholeFile(*seed);
        if (read.status != FileRead::Status::Ok) {
            log::error("Embedded online database: cannot read the seed " + seed->string() + ": " + read.error);
            return;
        }
        // Compares the whole text byte for byte, so even a change in whitespace writes the seed
        // again.
        if (tree->meta("seed") == read.bytes)
            return;
        nlohmann::json const parsed = nlohmann::json::parse(read.bytes, nullptr, false);
        if (!parsed.is_object() || valueProblem(parsed, 0)) {
            log::error("Embedded online database: the seed " + seed->string() + " is not a JSON tree");
            return;
        }
        // Each top-level key in the seed replaces the stored one entirely. A key that has been
        // dropped from the seed keeps its old rows.
        tree->updateChildren("", parsed);
        // Recorded after the tree is written, in a separate transaction: if the process ends in
        // between, the seed is written again at the next opening.
        tree->setMeta("seed", read.bytes);
    }

    std::optional<std::filesystem::path> file;
    std::optional<std::filesystem::path> seed;
    sqlite3* db = nullptr;
    std::unique_ptr<Tree> tree;
    std::string open_error;

    // Last, so that it is there for every request and only it touches the file.
    SerialWorker thread;
};

namespace {

DbResult canceled() { return {DbStatus::Canceled, "the online database was closed"}; }

}

EmbeddedDatabase::EmbeddedDatabase(std::optional<std::filesystem::path> file, std::optional<std::filesystem::path> seed)
    : worker_(std::make_unique<Worker>(std::move(file), std::move(seed)))
{
}

EmbeddedDatabase::~EmbeddedDatabase() = default;

// Opens the database if no request has done so yet, so the answer reflects a real attempt and not
// just the configuration.
void EmbeddedDatabase::checkServices(Done done)
{
    worker_->thread.post([this, done = std::move(done)](bool was_canceled) {
        if (was_canceled)
            return done(canceled());
        if (!worker_->open())
            return done({DbStatus::Unavailable, worker_->open_error});
        done({});
    });
}

void EmbeddedDatabase::updateChildren(std::string path, nlohmann::json children, Done done)
{
    // Invalid requests complete right here on the caller's thread, before this call returns and
    // possibly ahead of requests queued earlier.
    if (auto problem = dbPathProblem(path))
        return done({DbStatus::BadRequest, *problem});
    if (!children.is_object())
        return done({DbStatus::BadRequest, "the children are not an object"});
    // Starts from the depth of the path, so the limit applies to the full path of each leaf and
    // not just to the nesting of the children.
    if (auto problem = valueProblem(children, depthOf(path)))
        return done({DbStatus::BadRequest, *problem});
    worker_->thread.post([this, path = std::move(path), children = std::move(children), done = std::move(done)](bool was_canceled) {
        if (was_canceled)
            return done(canceled());
        Tree* tree = worker_->open();
        if (!tree)
            return done({DbStatus::Unavailable, worker_->open_error});
        try {
            tree->updateChildren(path, children);
        } catch (std::exception const& e) {
            // The tree has already rolled back by now, so a ServerError means that none of the
            // children were written.
            return done({DbStatus::ServerError, e.what()});
        }
        done({});
    });
}

void EmbeddedDatabase::getOrderedByKey(std::string path, Got done)
{
    if (auto problem = dbPathProblem(path))
        return done({DbStatus::BadRequest, *problem}, {});
    worker_->thread.post([this, path = std::move(path), done = std::move(done)](bool was_canceled) {
        if (was_canceled)
            return done(canceled(), {});
        Tree* tree = worker_->open();
        if (!tree)
            return done({DbStatus::Unavailable, worker_->open_error}, {});
        nlohmann::json value;
        try {
            value = tree->read(path);
        } catch (std::exception const& e) {
            return done({DbStatus::ServerError, e.what()}, {});
        }
        // The snapshot is named by the last key of the path: "a/b" gives "b", and the root keeps
        // the empty name.
        size_t const slash = path.rfind('/');
        done({}, DbSnapshot(slash == std::string::npos ? path : path.substr(slash + 1), std::move(value)));
    });
}

}
