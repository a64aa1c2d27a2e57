/*
 * Turns markup into plain UTF-8 text plus style runs in one left-to-right pass. At a '<' the
 * parser first tries to read a tag, which changes the style state and yields no text; if that
 * fails, the '<' is copied like other characters and the scan goes on right behind it. Copied
 * characters are cleaned up and appended with the style then in force. A parser serves one string,
 * because its result is moved out at the end.
 */
#include "platform/text/RichText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include <unicode/utf8.h>

#include "platform/base/FloatText.h"

namespace qm {
namespace {

// Longer than any well-formed tag; a '<' with no '>' this close is plain text.
constexpr size_t kMaxTagLength = 32;

// Handles ASCII letters alone and ignores the locale, so bytes of multi-byte UTF-8 characters pass
// through unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return lower(x) == lower(y);
    });
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA".
std::optional<Color> parseHexColor(std::string_view v)
{
    if (v.empty() || v[0] != '#')
        return std::nullopt;
    v.remove_prefix(1);
    // Alpha starts at 255, so the forms without alpha digits come out opaque.
    std::array<int, 4> channels{0, 0, 0, 255};
    bool short_form = v.size() == 3 || v.size() == 4;
    if (!short_form && v.size() != 6 && v.size() != 8)
        return std::nullopt;
    size_t digits = short_form ? 1 : 2;
    for (size_t i = 0; i * digits < v.size(); ++i) {
        int value = 0;
        for (size_t k = 0; k < digits; ++k) {
            int d = hexDigit(v[i * digits + k]);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + d;
        }
        // Multiplying by 17 doubles a single digit: in "#F80", F becomes 255 and 8 becomes 136,
        // which is 0x88.
        channels[i] = short_form ? value * 17 : value;
    }
    return Color{channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

std::optional<Color> parseColor(std::string_view v)
{
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    if (auto hex = parseHexColor(v))
        return hex;
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named names[] = {
        {"black", {0, 0, 0, 1}},        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},          {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},    {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (auto const& named : names)
        if (equalsIgnoreCase(v, named.name))
            return named.color;
    return std::nullopt;
}

// Digits with an optional fraction, then an optional '%'.
std::optional<float> parseSize(std::string_view v, float base_size)
{
    bool percent = !v.empty() && v.back() == '%';
    if (percent)
        v.remove_suffix(1);
    size_t dot = v.find('.');
    std::string_view whole = v.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : v.substr(dot + 1);
    auto all_digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Checked before the conversion so that signs, exponents, "5." and ".5" are refused whatever
    // floatFromText accepts.
    if (whole.empty() || !all_digits(whole) || (dot != std::string_view::npos && (fraction.empty() || !all_digits(fraction))))
        return std::nullopt;
    std::optional<float> const value = floatFromText(v);
    if (!value)
        return std::nullopt;
    // The percentage refers to the label's size, not the enclosing tag's: with a base of 24, "50%"
    // gives 12 even inside a size=40 tag.
    return percent ? base_size * *value / 100.0f : *value;
}

// Sizes and colours are stacks because a closer must bring back the enclosing value; bold and
// italic need just a nesting depth. The base style is held by reference and must outlive the
// parser.
class Parser {
public:
    explicit Parser(TextStyle const& base) : base_(base) {}

    StyledText run(std::string_view markup)
    {
        size_t i = 0;
        while (i < markup.size()) {
            if (markup[i] == '<' && applyTag(markup, i))
                continue;
            i = appendCodePoint(markup, i);
        }
        // Read after the last tag, so a tag at the very end counts although no run shows it; must
        // happen before out_ is moved from.
        out_.end_style = current();
        return std::move(out_);
    }

private:
    SpanStyle current() const
    {
        return SpanStyle{
            sizes_.empty() ? base_.font_size : sizes_.back(),
            colors_.empty() ? base_.color : colors_.back(),
            base_.bold || bold_depth_ > 0,
            base_.italic || italic_depth_ > 0,
        };
    }

    // A well-formed tag at markup[i] changes the style and moves i past it.
    bool applyTag(std::string_view markup, size_t& i)
    {
        // Stopping at a second '<' lets the first one be shown as text while the second still gets
        // its own try as a tag. The length limit leaves at most 31 characters between the
        // brackets.
        size_t close = markup.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || markup[close] != '>' || close - i > kMaxTagLength)
            return false;
        std::string_view tag = markup.substr(i + 1, close - i - 1);
        if (!applyTagBody(tag))
            return false;
        i = close + 1;
        return true;
    }

    bool applyTagBody(std::string_view tag)
    {
        if (equalsIgnoreCase(tag, "b")) {
            ++bold_depth_;
        } else if (equalsIgnoreCase(tag, "i")) {
            ++italic_depth_;
        } else if (equalsIgnoreCase(tag, "/b")) {
            // Held at zero so that a stray closer does not cancel the next opener.
            bold_depth_ = std::max(0, bold_depth_ - 1);
        } else if (equalsIgnoreCase(tag, "/i")) {
            italic_depth_ = std::max(0, italic_depth_ - 1);
        } else if (equalsIgnoreCase(tag, "/size")) {
            popIfAny(sizes_);
        } else if (equalsIgnoreCase(tag, "/color")) {
            popIfAny(colors_);
        } else {
            return applyValueTag(tag);
        }
        return true;
    }

    bool applyValueTag(std::string_view tag)
    {
        if (startsWithIgnoreCase(tag, "size=")) {
            auto size = parseSize(tag.substr(5), base_.font_size);
            if (size)
                sizes_.push_back(*size);
            return size.has_value();
        }
        if (startsWithIgnoreCase(tag, "color=")) {
            auto color = parseColor(tag.substr(6));
            if (color)
                colors_.push_back(*color);
            return color.has_value();
        }
        return false;
    }

    template <typename Stack>
    static void popIfAny(Stack& stack)
    {
        if (!stack.empty())
            stack.pop_back();
    }

    // Copies one code point, mending what would upset measuring and line breaking.
    size_t appendCodePoint(std::string_view markup, size_t i)
    {
        int32_t at = static_cast<int32_t>(i);
        int32_t length = static_cast<int32_t>(std::min(markup.size(), size_t{INT32_MAX}));
        UChar32 c = 0;
        // The macro moves `at` past the sequence and sets c negative for ill-formed bytes.
        U8_NEXT(markup.data(), at, length, c);
        size_t next = static_cast<size_t>(at);
        if (c == '\r') {
            // "\r\n" counts as one line break, so its second half is swallowed here.
            if (next < markup.size() && markup[next] == '\n')
                ++next;
            c = '\n';
        } else if (c == 0x85 || c == 0x2028 || c == 0x2029 || c == 0x0B || c == 0x0C) {
            c = '\n';
        } else if (c == '\t') {
            c = ' ';
        } else if (c < 0) {
            // Must come before the control test below, which negative values would also match and
            // which drops the character.
            c = 0xFFFD;
        } else if ((c < 0x20 && c != '\n') || c == 0x7F) {
            return next;
        }
        char bytes[U8_MAX_LENGTH];
        int32_t n = 0;
        U8_APPEND_UNSAFE(bytes, n, c);
        append(std::string_view(bytes, static_cast<size_t>(n)));
        return next;
    }

    // Merging by style rather than by tag keeps neighbouring runs different: after an opener and
    // closer with nothing between, the old run simply goes on. Text grows nowhere else, so the
    // last run ends where the new bytes begin.
    void append(std::string_view bytes)
    {
        SpanStyle style = current();
        size_t begin = out_.text.size();
        out_.text.append(bytes);
        if (!out_.runs.empty() && out_.runs.back().style == style)
            out_.runs.back().end = out_.text.size();
        else
            out_.runs.push_back({begin, out_.text.size(), style});
    }

    TextStyle const& base_;
    StyledText out_;
    std::vector<float> sizes_;
    std::vector<Color> colors_;
    int bold_depth_ = 0;
    int italic_depth_ = 0;
};

}

StyledText parseRichText(std::string_view markup, TextStyle const& base)
{
    return Parser(base).run(markup);
}

std::string plainText(std::string_view markup)
{
    // The style affects the runs alone, which are thrown away, so a default one gives the same
    // text as any other.
    return parseRichText(markup, TextStyle{}).text;
}

}
