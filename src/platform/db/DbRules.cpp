/*
 * Turns the JSON text of a rules file into a tree of nodes and answers from that tree whether a
 * path may be read or written. DbRules::parse builds the nodes, and ExprParser turns each string
 * rule into an Expr, so a rule that cannot be understood fails at load and not at a request.
 * canRead and canWrite walk from the root along the keys of the path, binding wildcard names as
 * they descend, and evaluate the rules they pass. Evaluation has three values, and a request
 * passes a rule when the result is True, so Unknown refuses.
 */
#include "platform/db/DbRules.h"

#include <cctype>
#include <regex>
#include <vector>

namespace qm {
namespace {

// A rule's result when part of what it reads is not known (newData above the written location).
enum class Truth { False, True, Unknown };

// Borrows both members, so it must not outlive the map or the value it was made from.
struct Context {
    std::map<std::string, std::string, std::less<>> const& variables;
    nlohmann::json const* new_data;  // null: not known here
};

// An empty object counts as absent, like null, so writing {} is treated as a delete; "", 0 and
// false do exist.
bool exists(nlohmann::json const& value) { return !value.is_null() && !(value.is_object() && value.empty()); }

// One node of a parsed rule. Not has one operand, And and Or have two or more, and the other kinds
// have none. A new node is the constant false until the parser fills it in, so a bare node grants
// nothing.
struct Expr {
    enum class Kind { Constant, Not, And, Or, Matches, NewDataExists, NewDataIsString, NewDataHasChildren };
    Kind kind = Kind::Constant;
    bool constant = false;
    std::vector<std::unique_ptr<Expr>> operands;
    std::string variable;
    std::regex pattern;

    Truth eval(Context const& context) const
    {
        // Gives Unknown without running the test when there is no newData, so the three newData
        // kinds cannot dereference null.
        auto const known = [&context](auto test) {
            if (!context.new_data)
                return Truth::Unknown;
            return test(*context.new_data) ? Truth::True : Truth::False;
        };
        switch (kind) {
        case Kind::Constant: return constant ? Truth::True : Truth::False;
        case Kind::Not: {
            // Unknown stays Unknown when negated; turning it into True would let !newData.exists()
            // grant access above the written location.
            Truth const inner = operands.front()->eval(context);
            return inner == Truth::Unknown ? inner : (inner == Truth::True ? Truth::False : Truth::True);
        }
        case Kind::And:
        case Kind::Or: {
            // One False settles an And and one True settles an Or, whatever the other operands
            // are. So "true || newData.exists()" is True even without newData, while "false ||
            // newData.exists()" stays Unknown.
            Truth const decisive = kind == Kind::And ? Truth::False : Truth::True;
            bool unknown = false;
            for (auto const& operand : operands) {
                Truth const value = operand->eval(context);
                if (value == decisive)
                    return decisive;
                unknown = unknown || value == Truth::Unknown;
            }
            return unknown ? Truth::Unknown : (kind == Kind::And ? Truth::True : Truth::False);
        }
        case Kind::Matches: {
            auto const found = context.variables.find(variable);
            // The search is not anchored: /ab/ also matches "xaby", so a rule that means the whole
            // key needs ^ and $. A name that no wildcard on the way down has bound gives False.
            return found != context.variables.end() && std::regex_search(found->second, pattern) ? Truth::True
                                                                                                    : Truth::False;
        }
        case Kind::NewDataExists: return known([](nlohmann::json const& v) { return exists(v); });
        case Kind::NewDataIsString: return known([](nlohmann::json const& v) { return v.is_string(); });
        case Kind::NewDataHasChildren: return known([](nlohmann::json const& v) { return v.is_object() && !v.empty(); });
        }
        return Truth::False;
    }
};

// Reads one rule expression; throws std::runtime_error naming what it does not know.
class ExprParser {
public:
    explicit ExprParser(std::string_view text) : text_(text) {}

    // Requires the whole text to be used up; without the check, "true false" would be accepted as
    // "true".
    std::unique_ptr<Expr> parseAll()
    {
        auto expr = parseOr();
        skipBlanks();
        if (at_ != text_.size())
            fail("unexpected text");
        return expr;
    }

private:
    // Quotes at most 30 characters from the current position, so the message shows where parsing
    // stopped.
    [[noreturn]] void fail(std::string const& what) const
    {
        throw std::runtime_error(what + " at \"" + std::string(text_.substr(at_, 30)) + "\"");
    }
    void skipBlanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n'))
            ++at_;
    }
    // Consumes the token if it comes next. Blanks before it are skipped even when it does not
    // match, but blanks inside it are not allowed, so "( )" is no match for "()".
    bool take(std::string_view token)
    {
        skipBlanks();
        if (!text_.substr(at_).starts_with(token))
            return false;
        at_ += token.size();
        return true;
    }
    std::string name()
    {
        skipBlanks();
        size_t const start = at_;
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_' || text_[at_] == '$'))
            ++at_;
        if (at_ == start)
            fail("a name expected");
        return std::string(text_.substr(start, at_ - start));
    }
    // Parses a chain of operands of the next tighter level. A single operand is returned as it is,
    // and "a || b || c" becomes one Or with three operands instead of nested pairs.
    std::unique_ptr<Expr> joined(Expr::Kind kind, std::string_view token, std::unique_ptr<Expr> (ExprParser::*next)())
    {
        auto first = (this->*next)();
        if (!take(token))
            return first;
        auto expr = std::make_unique<Expr>();
        expr->kind = kind;
        expr->operands.push_back(std::move(first));
        do
            expr->operands.push_back((this->*next)());
        while (take(token));
        return expr;
    }
    // Precedence comes from the call order: parseOr asks parseAnd for its operands, and parseAnd
    // asks parseUnary. So "a || b && c" is read as a || (b && c), and "!a && b" as (!a) && b.
    std::unique_ptr<Expr> parseOr() { return joined(Expr::Kind::Or, "||", &ExprParser::parseAnd); }
    std::unique_ptr<Expr> parseAnd() { return joined(Expr::Kind::And, "&&", &ExprParser::parseUnary); }
    std::unique_ptr<Expr> parseUnary()
    {
        if (take("!")) {
            auto expr = std::make_unique<Expr>();
            expr->kind = Expr::Kind::Not;
            expr->operands.push_back(parseUnary());
            return expr;
        }
        if (take("(")) {
            auto expr = parseOr();
            if (!take(")"))
                fail("\")\" expected");
            return expr;
        }
        auto expr = std::make_unique<Expr>();
        std::string const word = name();
        if (word == "true" || word == "false") {
            expr->constant = word == "true";
            return expr;
        }
        if (word.starts_with('$')) {
            if (!take(".matches(/"))
                fail("only $name.matches(/regex/) is known");
            // The regex ends at the first "/)", so a pattern cannot contain those two characters
            // in a row.
            size_t const end = text_.find("/)", at_);
            if (end == std::string_view::npos)
                fail("an unterminated regex");
            expr->kind = Expr::Kind::Matches;
            expr->variable = word;
            // Compiled once here and reused by every evaluation. A malformed pattern throws
            // std::regex_error, which DbRules::parse reports like the parser's own errors.
            expr->pattern = std::regex(std::string(text_.substr(at_, end - at_)), std::regex::ECMAScript);
            at_ = end + 2;
            return expr;
        }
        // A bare newData without a call falls through to the "is not known" failure below.
        if (word == "newData" && take(".")) {
            std::string const method = name();
            if (!take("()"))
                fail("a call expected");
            if (method == "exists")
                expr->kind = Expr::Kind::NewDataExists;
            else if (method == "isString")
                expr->kind = Expr::Kind::NewDataIsString;
            else if (method == "hasChildren")
                expr->kind = Expr::Kind::NewDataHasChildren;
            else
                fail("newData." + method + " is not known");
            return expr;
        }
        fail("\"" + word + "\" is not known");
    }

    std::string_view text_;
    size_t at_ = 0;
};

// Accepts a JSON boolean as well as a string, so true and "true" give the same constant node.
std::unique_ptr<Expr> parseRule(nlohmann::json const& value)
{
    if (value.is_boolean()) {
        auto expr = std::make_unique<Expr>();
        expr->constant = value.get<bool>();
        return expr;
    }
    if (!value.is_string())
        throw std::runtime_error("a rule is neither true, false nor an expression");
    return ExprParser(value.get_ref<std::string const&>()).parseAll();
}

// Splits at each slash: "a/b" gives "a" and "b", and an empty path gives no keys, which means the
// root. A trailing slash adds no empty key, but "a//b" has one in the middle. The views point into
// the caller's text, which must outlive them.
std::vector<std::string_view> keysOf(std::string_view path)
{
    std::vector<std::string_view> keys;
    while (!path.empty()) {
        size_t const slash = path.find('/');
        keys.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return keys;
}

}

struct DbRules::Node {
    std::unique_ptr<Expr> read, write, validate;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> children;
    std::string wildcard;  // "$name", or empty
    std::unique_ptr<Node> wildcard_node;

    static std::unique_ptr<Node> parse(nlohmann::json const& value, int depth)
    {
        if (!value.is_object())
            throw std::runtime_error("a rules location is not an object");
        // The root has depth 0, so 32 levels below it are accepted and the 33rd is refused, which
        // also bounds this recursion.
        if (depth > 32)
            throw std::runtime_error("the rules are deeper than the database");
        auto node = std::make_unique<Node>();
        for (auto const& [key, child] : value.items()) {
            if (key == ".read")
                node->read = parseRule(child);
            else if (key == ".write")
                node->write = parseRule(child);
            else if (key == ".validate")
                node->validate = parseRule(child);
            else if (key.starts_with('.'))
                throw std::runtime_error("the rule " + key + " is not known");
            else if (key.starts_with('$')) {
                // A key that matches no literal child must lead to one node and bind one name, so
                // a second wildcard would be ambiguous.
                if (node->wildcard_node)
                    throw std::runtime_error("two wildcards at one location");
                node->wildcard = key;
                node->wildcard_node = parse(child, depth + 1);
            } else {
                node->children.emplace(key, parse(child, depth + 1));
            }
        }
        return node;
    }

    // The location below for `key`, binding a wildcard; null when the rules say nothing there.
    Node const* below(std::string_view key, std::map<std::string, std::string, std::less<>>& variables) const
    {
        // A literal child wins over the wildcard, and then no variable is bound.
        if (auto const found = children.find(key); found != children.end())
            return found->second.get();
        if (!wildcard_node)
            return nullptr;
        variables[wildcard] = std::string(key);
        return wildcard_node.get();
    }

    // Whether every `.validate` at and below this location holds for `value`. Walks only as deep
    // as the rules go, so the value's own depth costs nothing.
    bool valid(nlohmann::json const& value, std::map<std::string, std::string, std::less<>> variables) const
    {
        // Null and {} skip the rules here and below, so a .validate does not make a child
        // mandatory by itself; a parent's rule has to demand it.
        if (!exists(value))
            return true;
        if (validate && validate->eval({variables, &value}) != Truth::True)
            return false;
        if (!value.is_object())
            return true;
        for (auto const& [key, child] : value.items()) {
            // Each child gets its own copy, so the key bound for one sibling does not reach the
            // next.
            auto bound = variables;
            if (Node const* node = below(key, bound); node && !node->valid(child, std::move(bound)))
                return false;
        }
        return true;
    }
};

// The empty root node has no rules, so every read and write is refused.
DbRules::DbRules() : root_(std::make_unique<Node>()) {}
// The destructor and moves are defined here because unique_ptr needs the complete Node to destroy
// it. A moved-from object has no root and must not be queried until it is assigned again.
DbRules::~DbRules() = default;
DbRules::DbRules(DbRules&&) noexcept = default;
DbRules& DbRules::operator=(DbRules&&) noexcept = default;

std::variant<DbRules, std::string> DbRules::parse(std::string_view text)
{
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and is refused by the next check.
    nlohmann::json const file = nlohmann::json::parse(text, nullptr, false);
    if (!file.is_object() || file.size() != 1 || !file.contains("rules"))
        return std::string("a rules file is one object with the single member \"rules\"");
    DbRules rules;
    try {
        rules.root_ = Node::parse(file["rules"], 0);
    } catch (std::exception const& e) {
        return std::string(e.what());
    }
    return rules;
}

bool DbRules::canRead(std::string_view path) const
{
    std::map<std::string, std::string, std::less<>> variables;
    Node const* node = root_.get();
    // Tests each location before stepping below it, so for "a/b" the root and "a" are tested here
    // and "b" after the loop. The first True ends the walk, since a deeper rule cannot take a
    // grant back.
    for (std::string_view key : keysOf(path)) {
        if (node->read && node->read->eval({variables, nullptr}) == Truth::True)
            return true;
        node = node->below(key, variables);
        if (!node)
            return false;
    }
    return node->read && node->read->eval({variables, nullptr}) == Truth::True;
}

bool DbRules::canWrite(std::string_view path, nlohmann::json const& value) const
{
    std::map<std::string, std::string, std::less<>> variables;
    Node const* node = root_.get();
    bool granted = false;
    // Unlike canRead, a grant does not end this walk, because a .validate further down may still
    // refuse the write.
    for (std::string_view key : keysOf(path)) {
        Context const above{variables, nullptr};
        granted = granted || (node->write && node->write->eval(above) == Truth::True);
        // The stored value merged with the change is not known here: a validation that depends on
        // it refuses.
        if (exists(value) && node->validate && node->validate->eval(above) != Truth::True)
            return false;
        node = node->below(key, variables);
        // The rules say nothing from here on, so no validation is left and the grants found above
        // decide.
        if (!node)
            return granted;
    }
    // At the written location newData is the value itself, so rules that were Unknown higher up
    // can be decided here. valid() then covers this location and those below; the loop covered the
    // ones above.
    granted = granted || (node->write && node->write->eval({variables, &value}) == Truth::True);
    return granted && node->valid(value, variables);
}

}
