#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/text/TextEngine.h"

namespace qm {

struct SpanStyle {
    float font_size = 0;                // canvas units, before clamping to what fonts allow
    Color color;
    bool bold = false;
    bool italic = false;

    friend bool operator==(SpanStyle const&, SpanStyle const&) = default;
};

// Markup resolved into shown text and the style of each byte of it.
struct StyledText {
    struct Run {
        size_t begin = 0;               // byte offsets into text
        size_t end = 0;
        SpanStyle style;
    };

    // Valid UTF-8; "\n" is the only control character left (every other line break is
    // turned into it, tabs into spaces, other controls are dropped).
    std::string text;
    std::vector<Run> runs;              // cover text in order, none empty, neighbours differ
    SpanStyle end_style;                // style in force after the last byte (an empty last line)
};

StyledText parseRichText(std::string_view markup, TextStyle const& base);

}
