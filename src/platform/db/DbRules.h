#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qm {

// The access rules of the hosted database, read from its own rules file, for the backends of our
// own (the embedded database, the tests' loopback server) to enforce the same rules.
//
// Only the part of the rules language that our rules file uses is known: `.read`, `.write` and
// `.validate` as true, false or an expression of `||`, `&&`, `!`, parentheses, `true`, `false`,
// `$name.matches(/regex/)` and `newData.exists()`, `newData.isString()`, `newData.hasChildren()`;
// literal keys and one `$name` wildcard a level. A file using anything else is refused when it
// is read, so what runs here is never a guess at rules it does not understand.
//
// As the hosted database: a read or write is allowed when a `.read` or `.write` at the location or
// at one above it is true; `.validate` is checked at every location of a non-null value written,
// and never for a delete. Where the hosted database would evaluate `newData` above the written
// location (against the stored value merged with the change) the evaluator does not know it, and
// a rule whose result depends on it refuses the request.
class DbRules {
public:
    struct Node;

    // Rules that allow nothing.
    DbRules();
    ~DbRules();
    DbRules(DbRules&&) noexcept;
    DbRules& operator=(DbRules&&) noexcept;

    // The rules of a rules file's text, or what is wrong with it.
    static std::variant<DbRules, std::string> parse(std::string_view text);

    bool canRead(std::string_view path) const;
    // Whether `value` may be written at `path` (null deletes).
    bool canWrite(std::string_view path, nlohmann::json const& value) const;

private:
    std::unique_ptr<Node> root_;
};

}
