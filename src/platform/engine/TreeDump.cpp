/*
 * Turns an object tree into text by a depth-first walk that appends to one string. Opacity is
 * multiplied on the way down, starting from the effective alpha of the top object's parent, so a
 * dumped subtree still reflects the groups above it. Numbers and label text go through helpers
 * that give them one fixed form.
 */
#include "platform/engine/TreeDump.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Label.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/text/TextEngine.h"

namespace qm {

namespace {

std::string number(float value)
{
    // Rounding comes before the whole-number test, so 2.96 becomes 3 and prints as "3", while 2.94
    // prints as "2.9".
    double rounded = std::round(static_cast<double>(value) * 10) / 10;
    if (rounded == 0)
        rounded = 0;  // no "-0"
    char buffer[32];
    if (rounded == std::floor(rounded))
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", rounded);
    return buffer;
}

std::string quoted(std::string const& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

void dump(Object const& object, float parent_alpha, DumpOptions const& options, bool listed, std::string& out)
{
    // Returning here skips the children too, even those that are active themselves.
    if (!object.activeSelf() && !options.include_inactive)
        return;
    float alpha = parent_alpha;
    if (auto* group = object.get<OpacityGroup>())
        alpha *= group->alpha;
    if (listed) {
        Rect r = object.worldRect();
        char a[16];
        std::snprintf(a, sizeof a, "%.2f", static_cast<double>(alpha));
        out += object.path();
        out += object.activeSelf() ? " [on]" : " [off]";
        out += " a=";
        out += a;
        out += " (" + number(r.x) + "," + number(r.y) + " " + number(r.w) + "x" + number(r.h) + ")";
        if (auto* label = object.get<Label>())
            out += " " + quoted(plainText(label->text()));
        out += '\n';
    }
    for (auto const& child : object.children())
        dump(*child, alpha, options, true, out);
}

}

std::string dumpTree(Object const& top, DumpOptions options)
{
    float alpha = top.parent() ? effectiveAlpha(*top.parent()) : 1;
    std::string out;
    // An engine root has no parent; it is walked, but its own line is left out.
    bool is_engine_root = !top.parent() && top.engine() != nullptr;
    dump(top, alpha, options, !is_engine_root, out);
    return out;
}

}
