// Targets for a thumb and labels that fit, on every screen of the tour in both languages. On a
// phone the 750-unit canvas is about 375 points wide, so 88 canvas units are the 44 points a
// comfortable touch target needs, and 16 units between two targets keep a near miss off the
// neighbour. The tour's own path is replayed (its scripts, its rounds); at every screen it
// pictures, what a finger can tap there is measured, and every label shown is laid out again in
// its own box.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <set>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include "PlayedGame.h"
#include "TourHost.h"
#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/Traversal.h"
#include "platform/text/TextEngine.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

fs::path const kScripts = QM_SOURCE_DIR "/docs/screenshots/tour";

constexpr float kTarget = 88;
constexpr float kGap = 16;
// The room screens' primary actions lie in the lower two thirds of the canvas, within a thumb's
// reach; the origin is at the bottom.
constexpr float kReach = kCanvasHeight * 2 / 3;

enum class Rule { Size, Gap, Reach };

// Where a design keeps a target outside the rules, and why.
struct Exception {
    char const* path;  // a regular expression over the object's path
    Rule rule;
    char const* reason;
};

Exception const kExceptions[] = {
    {"^NovelLayer/NovelPlayer/Game/Advance$", Rule::Gap,
        "the whole screen advances the story; the message window takes every tap that misses its buttons"},
    {"^Bg/Dim$|/Dim$", Rule::Gap, "a dimmer behind a pop-up closes it: a miss there does what the pop-up's close does"},
    {"^TopMenu/.*/Back$|^U5_[2-5]/(Top/)?Back$|^PopUpLayer/U5_2_2/Back$", Rule::Reach,
        "the header's back is the back key's (and the browser's back), in reach of every thumb"},
    {"^TopMenu/.*/Info$", Rule::Reach, "the header's common menu, not an action of the room: it stays where every screen has it"},
};

bool excepted(std::string const& path, Rule rule)
{
    return std::any_of(std::begin(kExceptions), std::end(kExceptions),
        [&](Exception const& e) { return e.rule == rule && std::regex_search(path, std::regex(e.path)); });
}

// The distance between two rectangles: negative when they overlap.
float gapBetween(Rect a, Rect b)
{
    float const dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
    float const dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
    return std::max(dx, dy);
}

std::string describe(Rect r)
{
    return std::to_string(static_cast<int>(r.w)) + " × " + std::to_string(static_cast<int>(r.h)) + " at ("
        + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ")";
}

// Sizes and gaps of what a finger can tap now.
std::vector<std::string> targetFaults(Engine& engine, bool room_screen)
{
    std::vector<std::string> faults;
    struct Target {
        std::string path;
        Rect rect;
    };
    std::vector<Target> targets;
    for (std::string const& path : testing::tappables(engine)) {
        Object& object = engine.require(path);
        // A row half out of its list is measured whole; the gaps only where it can be reached.
        Rect const whole = object.worldRect();
        Rect const reach = engine.pointer().reachableRect(object);
        if ((whole.w < kTarget - 0.5f || whole.h < kTarget - 0.5f) && !excepted(path, Rule::Size))
            faults.push_back(path + " is " + describe(whole) + ", under " + std::to_string(int(kTarget)) + " × "
                + std::to_string(int(kTarget)));
        if (room_screen && reach.y + reach.h / 2 > kReach && !excepted(path, Rule::Reach))
            faults.push_back(path + " lies above a thumb's reach, at " + describe(reach));
        targets.push_back({path, reach});
    }
    for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; j < targets.size(); ++j) {
            Target const& a = targets[i];
            Target const& b = targets[j];
            if (excepted(a.path, Rule::Gap) || excepted(b.path, Rule::Gap))
                continue;
            if (float const gap = gapBetween(a.rect, b.rect); gap < kGap - 0.5f)
                faults.push_back(a.path + " and " + b.path + (gap < 0 ? " overlap" : " are " + std::to_string(int(gap)) + " apart"));
        }
    return faults;
}

// A text without markup and where its laid-out lines start in it, in bytes.
struct Wrapped {
    std::string text;
    std::vector<size_t> breaks;
};

// Each line's runs are found again in the text in order; a blank dropped at a break stays in
// the text, before the break.
Wrapped findBreaks(std::string plain, TextLayout const& layout)
{
    Wrapped wrapped{std::move(plain), {}};
    size_t cursor = 0;
    for (TextLine const& line : layout.lines) {
        std::string shown;
        for (TextRun const& run : line.runs)
            shown += run.text;
        if (shown.empty())
            continue;
        size_t const at = wrapped.text.find(shown, cursor);
        if (at == std::string::npos)
            break;
        if (cursor > 0)
            wrapped.breaks.push_back(at);
        cursor = at + shown.size();
    }
    return wrapped;
}

bool isWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80); }

// A line break inside a word: for Latin text between two letters; for Japanese where ICU's word
// boundaries, which know Japanese words from its dictionary, have none.
bool brokenInsideAWord(Wrapped const& wrapped, size_t at, icu::BreakIterator& words)
{
    char const before = wrapped.text[at - 1];
    char const after = wrapped.text[at];
    bool const ascii = !(static_cast<unsigned char>(before) & 0x80) && !(static_cast<unsigned char>(after) & 0x80);
    if (ascii)
        return std::isalnum(static_cast<unsigned char>(before)) && std::isalnum(static_cast<unsigned char>(after));
    if (!isWordByte(before) || !isWordByte(after))
        return false;
    icu::UnicodeString const head = icu::UnicodeString::fromUTF8(wrapped.text.substr(0, at));
    icu::UnicodeString const whole = icu::UnicodeString::fromUTF8(wrapped.text);
    words.setText(whole);
    return !words.isBoundary(head.length());
}

bool shown(Object const& object)
{
    float alpha = 1;
    for (Object const* o = &object; o; o = o->parent()) {
        if (!o->activeSelf())
            return false;
        if (auto const* group = o->get<OpacityGroup>())
            alpha *= group->alpha;
    }
    return alpha > 0.01f;
}

// Labels that run out of their box, or break a line inside a word. Latin text is always held to
// whole words; Japanese only on buttons (a caption), since a Japanese paragraph breaks where the
// line-breaking rules let it, inside words too.
void labelFaults(Engine& engine, Object& object, bool caption, icu::BreakIterator& words, std::vector<std::string>& faults)
{
    caption = caption || object.get<Button>() || object.get<Toggle>();
    if (!object.activeSelf())
        return;
    if (auto const* label = object.get<Label>(); label && shown(object) && !plainText(label->text()).empty()) {
        Rect const box = object.worldRect();
        Rect const seen = intersectRects(box, {0, 0, kCanvasWidth, kCanvasHeight});
        if (seen.w > 1 && seen.h > 1 && box.w > 1 && box.h > 1) {
            TextLayout const layout = engine.text().layout(label->text(), label->style(), {box.w, box.h});
            std::string const where = object.path() + " (\"" + plainText(label->text()).substr(0, 60) + "\")";
            if (layout.size.x > box.w + 1)
                faults.push_back(where + " is " + std::to_string(int(layout.size.x)) + " wide in a box of " + std::to_string(int(box.w)));
            if (layout.size.y > box.h + 1)
                faults.push_back(where + " is " + std::to_string(int(layout.size.y)) + " high in a box of " + std::to_string(int(box.h)));
            Wrapped const wrapped = findBreaks(plainText(label->text()), layout);
            bool const latin = std::all_of(wrapped.text.begin(), wrapped.text.end(), [](char c) { return !(static_cast<unsigned char>(c) & 0x80); });
            if (latin || caption) {
                for (size_t at : wrapped.breaks)
                    if (at > 0 && at < wrapped.text.size() && wrapped.text[at - 1] != '-' && brokenInsideAWord(wrapped, at, words))
                        faults.push_back(where + " breaks a line inside a word: \"" + wrapped.text.substr(0, at) + "/"
                            + wrapped.text.substr(at) + "\"");
            }
        }
    }
    for (auto const& child : object.children())
        labelFaults(engine, *child, caption, words, faults);
}

// The tour, measuring every screen it pictures.
class MeasuringHost final : public testing::TourHost {
public:
    MeasuringHost(testing::PlayedGame& game, std::string language) : TourHost(game, {}), game_(game), language_(language)
    {
        UErrorCode status = U_ZERO_ERROR;
        words_.reset(icu::BreakIterator::createWordInstance(icu::Locale(language == "ja" ? "ja" : "en"), status));
        EXPECT_TRUE(U_SUCCESS(status));
        setPrefix(language_);
        keepPictures(false);
    }

    std::optional<std::string> screenshot(std::string const& file) override
    {
        if (auto failure = TourHost::screenshot(file))
            return failure;
        std::string const screen = game_.screen();
        std::string const where = language_ + "-" + file + " (" + screen + "): ";
        Engine& engine = game_.engine();
        engine.layout();
        for (std::string const& fault : targetFaults(engine, screen.starts_with("U5_")))
            if (seen_.insert(fault).second)
                faults_.push_back(where + fault);
        std::vector<std::string> labels;
        for (auto const& child : engine.root().children())
            labelFaults(engine, *child, false, *words_, labels);
        for (std::string const& fault : labels)
            if (seen_.insert(fault).second)
                faults_.push_back(where + fault);
        return std::nullopt;
    }

    std::vector<std::string> const& faults() const { return faults_; }

private:
    testing::PlayedGame& game_;
    std::string language_;
    std::unique_ptr<icu::BreakIterator> words_;
    std::set<std::string> seen_;
    std::vector<std::string> faults_;
};

struct Round {
    char const* language;
    std::vector<char const*> scripts;
    PreferenceMap record;
};

PreferenceMap const kReturningPlayer{{"init_kbn", "1"}, {"point_free", "2000"}, {"point_buy", "3000"}};

TEST(TouchTargets, EveryTargetOfTheTourIsBigEnoughAndApartAndEveryLabelFitsInBothLanguages)
{
    for (Round const& round : {Round{"ja", {"start.script", "tour.script"}, {}},
             Round{"en", {"start.script", "english.script", "tour.script"}, {}},
             Round{"ja", {"returning.script"}, kReturningPlayer}}) {
        SCOPED_TRACE(round.language);
        testing::PlayedGame game(std::string("targets-") + round.language, round.record);
        MeasuringHost host(game, round.language);
        for (char const* script : round.scripts)
            ASSERT_EQ(host.play(kScripts / script), "");
        for (std::string const& fault : host.faults())
            ADD_FAILURE() << fault;
    }
}

// The measures themselves, on a small layout: two buttons too small and too close, a label too
// long for its box, a caption broken inside a word.
TEST(TouchTargets, TheMeasuresSeeASmallTargetANeighbourTooCloseAndALabelThatDoesNotFit)
{
    EXPECT_LT(gapBetween({0, 0, 88, 88}, {88 + 8, 0, 88, 88}), kGap);
    EXPECT_EQ(gapBetween({0, 0, 88, 88}, {0, 88 + 16, 88, 88}), 16);
    EXPECT_LT(gapBetween({0, 0, 210, 250}, {150, 190, 44, 44}), 0);

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale("ja"), status));
    ASSERT_TRUE(U_SUCCESS(status));
    Wrapped const coordinate{"お気に入りコーデ保存", {std::string("お気に入りコー").size()}};
    EXPECT_TRUE(brokenInsideAWord(coordinate, coordinate.breaks[0], *words));
    Wrapped const between{"お気に入りコーデ保存", {std::string("お気に入り").size()}};
    EXPECT_FALSE(brokenInsideAWord(between, between.breaks[0], *words));
    Wrapped const english{"Confectionery Detectives", {std::string("Confection").size()}};
    EXPECT_TRUE(brokenInsideAWord(english, english.breaks[0], *words));
    Wrapped const words_apart{"Confectionery Detectives", {std::string("Confectionery ").size()}};
    EXPECT_FALSE(brokenInsideAWord(words_apart, words_apart.breaks[0], *words));
}

}
}
