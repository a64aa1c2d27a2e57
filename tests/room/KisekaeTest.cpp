/*
 * Composes a character's room from an outfit record and item lists, then checks which pictures
 * appear, where they lie and what is logged. A record is one row of sixteen text columns per
 * character; the helpers below build small item lists and a dressed record, and a test changes
 * single columns before it hands both to a RoomStage and looks objects up by path. Most
 * composition tests reuse one stage, so each case must also undo what the one before it drew.
 * Separate tests cover the lookups by item name, id and photo number, and the last one compares a
 * whole room built from the real lists with a stored text.
 */
#include "RoomFixture.h"
#include "../engine/ExpectedFile.h"

#include "content/TextParse.h"
#include "platform/services/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace qm {
namespace {

using test::LogLines;
using test::RoomStage;

// Eleven columns. In the rows below PARA1 is the category, PARA4 the picture name and PARA5 a
// stacking number for accessories or a size letter for pets and interiors. A row with a comma too
// few would shift these.
constexpr std::string_view header = "ID,JP,ENG,JP2,ENG2,PARA1,PARA2,PARA3,PARA4,PARA5,PARA6\n";

// Sends the text through the same list parser that content uses, with the header added, so a
// mistyped fixture row is reported here and not as a puzzling picture mismatch later.
StrList rows(std::string_view csv)
{
    std::vector<std::string> problems;
    StrList list = Str::parseList(std::string(header) + std::string(csv), "fixture", problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return list;
}

// A few rows of each list, with the pictures of the sample art. Accessory 205 is no accessory,
// only a tops; accessories 202 and 203 share a stacking number.
Str const& fixture()
{
    // Built on first use and then shared by the tests, so it is const. A test that needs other
    // rows changes a copy.
    static Str const str = [] {
        Str s;
        // Id 201 occurs in six categories on purpose: an item is found by id and category
        // together, and a lookup by id alone would give the wrong picture.
        s.ItemYuzuki = rows(
            "201,,,,,アウター,0,,yuzuki-outer-1,,\n"
            "201,,,,,トップス,0,,yuzuki-tops-1,,\n"
            "205,,,,,トップス,0,,yuzuki-tops-2,,\n"
            "201,,,,,ボトムス,0,,yuzuki-bottoms-1,,\n"
            "201,,,,,シューズ,0,,yuzuki-shoes-1,,\n"
            "201,,,,,アクセサリー,0,,yuzuki-acces-1,3,\n"
            "202,,,,,アクセサリー,0,,yuzuki-acces-2,1,\n"
            "203,,,,,アクセサリー,0,,yuzuki-acces-3,1,\n"
            "yuzuki-face-2,,,,,表情パーツ,0,,yuzuki-face-2,,\n"
            "201,,,,,セットアップ,0,,yuzuki-setup-1,,\n");
        s.ItemTokiwa = rows(
            "301,,,,,トップス,0,,tokiwa-tops-1,,\n"
            "301,,,,,ボトムス,0,,tokiwa-bottoms-1,,\n");
        s.ItemPet = rows(
            "401,,,,,ペット,0,,item-pets-1,S,\n"
            "404,,,,,ペット,0,,item-pets-4,L,\n");
        s.ItemInterior = rows(
            "601,,,,,インテリア,0,kashi_sub_007,item-cake-1,T,\n"
            "604,,,,,インテリア,0,,item-sofa-1,L,\n");
        // The second picture name carries .png while the expected sprite is sub-kon-b, so the
        // ending has to go before the suffix is added.
        s.ItemFriend = rows(
            "501,,,,,サブキャラ,0,,sub-komachi,,\n"
            "9,,,,,サブキャラ,0,,sub-kon.png,,\n");
        s.ItemKabegami = rows("119,,,,,壁紙,0,,bg-9.png,,\n");
        return s;
    }();
    return str;
}

// Yuzuki (1) dressed from the fixture, in an empty room; Tokiwa (3) in its tops and bottoms.
StringGrid records(std::map<int, std::string> const& yuzuki = {})
{
    // One row for each of eight characters, stored at character number minus one. "non" marks a
    // column with nothing in it.
    StringGrid grid(8, StringList(16, "non"));
    // Columns used by the tests: 0 outer, 1 tops, 2 bottoms, 3 shoes, 4 three accessories joined
    // by dots, 5 face part, 7 wallpaper, 8 large item, 9 six item slots, 14 visitor and 15 setup.
    grid[0] = {"201", "201", "201", "201", "201.202.non", "yuzuki-face-2", "non", "119", "non",
               "non.non.non.non.non.non", "non", "non", "non", "non", "non", "non"};
    grid[2][1] = grid[2][2] = "301";
    grid[2][5] = "non";
    // Keys must lie between 0 and 15, since the index is not checked.
    for (auto const& [column, value] : yuzuki)
        grid[0][static_cast<size_t>(column)] = value;
    return grid;
}

// Gives the path without a layer ending, so callers add -f for front or -b for back to the name.
std::string item(std::string_view key, std::string_view name) { return "Novel/Item/" + std::string(key) + "/" + std::string(name); }

struct Shown {
    std::string path;
    std::string sprite;  // "hidden" when not shown
};

// Only the listed paths are checked, so a case names just the objects its rule touches.
struct Case {
    std::string_view what;
    std::map<int, std::string> columns;  // changed columns of Yuzuki's record
    std::vector<Shown> expected;
};

// Three accessory groups with four layers each give the twelve paths, from Chara/Acces1_f to
// Chara/Acces3_b2.
std::vector<Shown> accessoriesHidden()
{
    std::vector<Shown> all;
    for (std::string_view group : {"Acces1", "Acces2", "Acces3"})
        for (std::string_view layer : {"_f", "_f2", "_b", "_b2"})
            all.push_back({"Chara/" + std::string(group) + std::string(layer), "hidden"});
    return all;
}

// Covers which sprite an object shows for a given column value; positions and sizes are left to
// the next test.
TEST(Kisekae, DrawsEveryColumnByThePartsRules)
{
    std::string const pets = "Novel/Item/item/pet/";
    std::string const interiors = "Novel/Item/item/interior/";
    // Accessories are sorted by stacking number before they fill Acces1 to Acces3. For 201.202.non
    // the numbers are 3 and 1, so 202 goes to Acces1 and 201 to Acces2. For 203.202.non both are 1
    // and the order stays. For 201.205.non the unknown 205 counts as 0 and takes Acces1 without a
    // picture, 201 follows, and the non stays last instead of sorting to the front. In column 9
    // the first three entries are pet slots written with P and the last three interior slots
    // written with T.
    std::vector<Case> const cases = {
        {"a plain outfit: every group in its own layers, the body and face part shown",
         {},
         {{"Chara/Body", "Novel/Item/body/body_yuzuki"}, {"Chara/Face", item("yuzuki", "yuzuki-face-2-f")},
          {"Chara/Outer_f", item("yuzuki", "yuzuki-outer-1-f")}, {"Chara/Outer_b", item("yuzuki", "yuzuki-outer-1-b")},
          {"Chara/Outer_f2", "hidden"}, {"Chara/Tops_f", item("yuzuki", "yuzuki-tops-1-f")},
          {"Chara/Bottoms_f", item("yuzuki", "yuzuki-bottoms-1-f")}, {"Chara/Shoes_f", item("yuzuki", "yuzuki-shoes-1-f")},
          {"Guest/Body", "hidden"}, {"Friend", "hidden"}, {"ItemL", "hidden"}}},
        {"accessories non.non.non hide all twelve accessory pictures", {{4, "non.non.non"}}, accessoriesHidden()},
        {"stacking 3 before 1: the second entry is drawn first",
         {{4, "201.202.non"}},
         {{"Chara/Acces1_f", item("yuzuki", "yuzuki-acces-2-f")}, {"Chara/Acces2_f", item("yuzuki", "yuzuki-acces-1-f")},
          {"Chara/Acces3_f", "hidden"}}},
        {"equal stacking numbers keep the wearing order",
         {{4, "203.202.non"}},
         {{"Chara/Acces1_f", item("yuzuki", "yuzuki-acces-3-f")}, {"Chara/Acces2_f", item("yuzuki", "yuzuki-acces-2-f")}}},
        {"an id that is no accessory stacks at 0, first, and shows nothing",
         {{4, "201.205.non"}},
         {{"Chara/Acces1_f", "hidden"}, {"Chara/Acces2_f", item("yuzuki", "yuzuki-acces-1-f")}, {"Chara/Acces3_f", "hidden"}}},
        {"a setup fills the tops and blanks the bottoms",
         {{15, "201"}},
         {{"Chara/Tops_f", item("yuzuki", "yuzuki-setup-1-f")}, {"Chara/Bottoms_f", "hidden"}, {"Chara/Bottoms_b", "hidden"},
          {"Chara/Outer_f", item("yuzuki", "yuzuki-outer-1-f")}}},
        {"visitor 3: main character 3 in its own outfit", {{14, "3"}},
         {{"Guest/Body", "Novel/Item/body/body_tokiwa"}, {"Guest/Tops_f", item("tokiwa", "tokiwa-tops-1-f")},
          {"Guest/Face", "hidden"}, {"Friend", "hidden"}}},
        {"visitor 0 is looked up as a friend and has none", {{14, "0"}}, {{"Guest/Body", "hidden"}, {"Friend", "hidden"}}},
        {"visitor 9 is a friend id", {{14, "9"}},
         {{"Friend", "Novel/Item/friends/sub-kon-b"}, {"Guest/Body", "hidden"}}},
        {"a friend visitor", {{14, "501"}}, {{"Friend", "Novel/Item/friends/sub-komachi-b"}}},
        {"a large pet", {{8, "P404"}}, {{"ItemL", pets + "item-pets-4-b"}}},
        {"a large interior", {{8, "I604"}}, {{"ItemL", interiors + "item-sofa-1-b"}}},
        {"a large pet without a row", {{8, "P999"}}, {{"ItemL", "hidden"}}},
        {"a large item of another letter is not drawn", {{8, "X604"}}, {{"ItemL", "hidden"}}},
        {"pets in slots 0 and 2, the middle interior",
         {{9, "P401.non.P401.non.T601.non"}},
         {{"ItemS/0", pets + "item-pets-1-b"}, {"ItemS/1", "hidden"}, {"ItemS/2", pets + "item-pets-1-b"},
          {"ItemT/3", "hidden"}, {"ItemT/4", interiors + "item-cake-1-b"}, {"ItemT/5", "hidden"}}},
        {"slots of the wrong letter or without a row are not drawn",
         {{9, "T601.P999.non.P401.T999.non"}},
         {{"ItemS/0", "hidden"}, {"ItemS/1", "hidden"}, {"ItemT/3", "hidden"}, {"ItemT/4", "hidden"}}},
    };
    // One stage for every case, as a room screen recomposes for the next character: nothing of
    // an earlier composition may stay.
    RoomStage const stage;
    // Some cases name items that do not exist, which is logged. The messages are not checked here
    // but in the damaged-record test.
    LogLines const silence;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the character number, so 1 draws row 0 of the record grid.
        stage.compose(fixture(), records(c.columns), 1);
        for (Shown const& s : c.expected)
            EXPECT_EQ(stage.shown(s.path), s.sprite) << s.path;
    }
}

// Positions are local to the parent. When a visitor moves Chara aside, its body and clothes
// therefore keep their own offsets and move along with it.
TEST(Kisekae, PlacesTheBodyTheVisitorAndTheLargeItem)
{
    struct Placed {
        std::string_view what;
        std::map<int, std::string> columns;
        std::string_view path;
        Vec2 local, size, pivot;
    };
    // The order matters on the shared stage: the visitor cases move the host to 187, and the
    // unknown visitor after them must bring it back to 0. The large pet and the large interior use
    // the same object with different pivots, so the pivot has to be set along with position and
    // size.
    std::vector<Placed> const cases = {
        {"the body at its room offset and size", {}, "Chara/Body", {40, 0}, {322, 1071}, {0.5f, 0.5f}},
        {"every layer lies over the body", {}, "Chara/Shoes_b2", {40, 0}, {322, 1071}, {0.5f, 0.5f}},
        {"nobody visits: the host in the middle", {}, "Chara", {0, 0}, {750, 1334}, {0.5f, 0.5f}},
        {"a main character visits: the host moves aside", {{14, "3"}}, "Chara", {187, 0}, {750, 1334}, {0.5f, 0.5f}},
        {"the visitor's body at its own offset and size", {{14, "3"}}, "Guest/Body", {24, 12}, {421, 1118}, {0.5f, 0.5f}},
        {"a friend visits full-screen, the host aside", {{14, "501"}}, "Chara", {187, 0}, {750, 1334}, {0.5f, 0.5f}},
        {"an unknown visitor leaves the host in the middle", {{14, "0"}}, "Chara", {0, 0}, {750, 1334}, {0.5f, 0.5f}},
        {"a large pet hangs from its top edge", {{8, "P404"}}, "ItemL", {0, 427}, {512, 1024}, {0.5f, 1.0f}},
        {"a large interior sits centred", {{8, "I604"}}, "ItemL", {0, -305}, {768, 768}, {0.5f, 0.5f}},
        {"an interior slot takes its picture's size", {{9, "non.non.non.T601.non.non"}}, "ItemT/3", {-250, -220}, {220, 220},
         {0.5f, 0.5f}},
    };
    RoomStage const stage;
    LogLines const silence;
    for (Placed const& c : cases) {
        SCOPED_TRACE(c.what);
        stage.compose(fixture(), records(c.columns), 1);
        Object& object = stage.room->require(c.path);
        EXPECT_EQ(object.localPosition(), c.local);
        EXPECT_EQ(object.size(), c.size);
        EXPECT_EQ(object.rect().pivot, c.pivot);
    }
    // The friend display is made full-screen whatever the template says.
    stage.room->require("Friend").setSize({10, 10});
    stage.compose(fixture(), records({{14, "501"}}), 1);
    // The size was set to 10 by 10 just before, so this holds only if composing sets the size
    // itself and does not rely on the template.
    EXPECT_EQ(stage.room->require("Friend").size(), (Vec2{750, 1334}));
}

// The wallpaper is judged by whether a texture is present, not by which one it is.
TEST(Kisekae, ShowsTheWallpaperOfItsRowOrNone)
{
    RoomStage const stage;
    LogLines const silence;
    // 119 comes first because it has a row: 118, which has none, must then clear a texture that is
    // already there. The empty id counts as no wallpaper too.
    for (auto const& [id, textured] : {std::pair{"119", true}, std::pair{"118", false}, std::pair{"", false}}) {
        SCOPED_TRACE(id);
        stage.compose(fixture(), records({{7, id}}), 1);
        EXPECT_EQ(stage.background().texture != nullptr, textured);
    }
    // With no wallpaper rows at all the room shows none either.
    Str bare = fixture();
    // Works on a copy, so the shared fixture keeps its wallpaper. The record still asks for 119.
    bare.ItemKabegami.clear();
    stage.compose(bare, records(), 1);
    EXPECT_EQ(stage.background().texture, nullptr);
}

// A broken record must not stop the drawing: good columns still show, and each faulty column gives
// one log line.
TEST(Kisekae, ADamagedRecordDrawsWhatItCanAndLogsEachColumnOnce)
{
    struct Damage {
        std::string_view what;
        // Replaces the character's whole row, so unlike the column changes above it can also be
        // too short.
        StringList row;
        std::vector<Shown> expected;
        std::vector<std::string_view> logged;  // one line each, naming the character and the column
    };
    // The nine-column row has columns 0 to 8, so these are drawn and column 9 is reported as the
    // first one missing, in one line and not one for each of the seven absent columns. In the
    // second case the list "202" has no dots: its single entry is still worn as the first
    // accessory, and the slot list "P401" likewise fills slot 0. The empty row still shows the
    // body, which comes from the character number and not from a column.
    std::vector<Damage> const cases = {
        {"a row of nine columns",
         {"201", "201", "201", "201", "202.non.non", "yuzuki-face-2", "non", "119", "P404"},
         {{"Chara/Tops_f", item("yuzuki", "yuzuki-tops-1-f")}, {"Chara/Acces1_f", item("yuzuki", "yuzuki-acces-2-f")},
          {"ItemL", "Novel/Item/item/pet/item-pets-4-b"}, {"ItemS/0", "hidden"}, {"ItemT/5", "hidden"}},
         {"Outfit of yuzuki, column 9: the record has 9 of 16 columns"}},
        {"short lists and ids without rows",
         {"999", "201", "201", "201", "202", "yuzuki-face-9", "non", "119", "Q1", "P401", "non", "non", "non", "non", "non", "non"},
         {{"Chara/Outer_f", "hidden"}, {"Chara/Tops_f", item("yuzuki", "yuzuki-tops-1-f")},
          {"Chara/Acces1_f", item("yuzuki", "yuzuki-acces-2-f")}, {"Chara/Acces2_f", "hidden"}, {"Chara/Face", "hidden"},
          {"ItemL", "hidden"}, {"ItemS/0", "Novel/Item/item/pet/item-pets-1-b"}, {"ItemS/1", "hidden"}},
         {"Outfit of yuzuki, column 0: no アウター 999", "Outfit of yuzuki, column 4: the accessory list \"202\" has 1 entries",
          "Outfit of yuzuki, column 5: no 表情パーツ yuzuki-face-9", "Outfit of yuzuki, column 8: \"Q1\" is no room item",
          "Outfit of yuzuki, column 9: the slot list \"P401\" has 1 entries instead of 6"}},
        {"no row at all", {}, {{"Chara/Body", "Novel/Item/body/body_yuzuki"}, {"Chara/Tops_f", "hidden"}},
         {"Outfit of yuzuki, column 0: the record has 0 of 16 columns"}},
    };
    for (Damage const& c : cases) {
        SCOPED_TRACE(c.what);
        StringGrid kisekae = records();
        kisekae[0] = c.row;
        // Kept for the comparison at the end of the loop.
        StringGrid const before = kisekae;
        // Stage and log are new for each case, unlike in the tests above, because the lines are
        // counted per case.
        RoomStage const stage;
        LogLines const log;
        stage.compose(fixture(), kisekae, 1);
        for (Shown const& s : c.expected)
            EXPECT_EQ(stage.shown(s.path), s.sprite) << s.path;
        auto const lines = log.lines();
        for (std::string_view expected : c.logged) {
            // Compares only the start of a line, so a message may carry more detail after it.
            auto const count = std::count_if(lines.begin(), lines.end(),
                                             [&](std::string const& line) { return line.starts_with(expected); });
            EXPECT_EQ(count, 1) << expected;
        }
        // Wallpaper 119 has a row; nothing else may be logged.
        EXPECT_EQ(lines.size(), c.logged.size());
        EXPECT_EQ(kisekae, before) << "composition never writes a repaired record";
    }
}

// Entries count from 0, and an index past the end or below zero gives "non", the same as an unused
// place. That is how a short accessory list can be read like a full one.
TEST(Kisekae, AccessoryEntriesPastTheEndAreNon)
{
    struct Entry {
        int n;
        std::string_view list;
        std::string_view expected;
    };
    // The last entry shows that an empty piece between two dots is returned as it is and not
    // turned into "non". Likewise entry 0 of an empty list is the empty text, since the list then
    // consists of one empty piece.
    for (Entry const& e : std::vector<Entry>{{1, "201.202.203", "202"}, {2, "201.202", "non"}, {0, "", ""},
                                             {3, "a.b.c", "non"}, {-1, "a.b.c", "non"}, {1, "a..c", ""}}) {
        EXPECT_EQ(Util::getAccessoriesStr(e.n, e.list), e.expected) << e.n << " of " << e.list;
    }
}

TEST(Kisekae, BodySizesByCharacter)
{
    EXPECT_EQ(Util::getCharaImageSize(1), (Vec2{322, 1071}));
    // Characters run from 1 to 8, so 8 is the upper end, and the numbers just outside the range
    // get the full-screen size of 750 by 1334.
    EXPECT_EQ(Util::getCharaImageSize(8), (Vec2{299, 1109}));
    for (int other : {0, 9, -1})
        EXPECT_EQ(Util::getCharaImageSize(other), (Vec2{750, 1334}));
}

TEST(Kisekae, FindsTheItemOfASideStorySetByItsImageName)
{
    // A copy, because rows are added and lists replaced below.
    Str str = fixture();
    // Appended, so the search has to get past the earlier rows of the same list. The lists set
    // below are replaced outright.
    str.ItemYuzuki.push_back(rows("202,,,,,セットアップ,500,kashi_sub_003,yuzuki-setup-2.png,,\n").front());
    str.ItemPet = rows("402,,,,,ペット,200,kami_sub_007,item-pets-2,S,\n");
    str.ItemFriend = rows("505,,,,,サブキャラ,250,shitate_sub_007,sub-shiori,,\n");
    str.ItemKabegami = rows("120,,,,,壁紙,250,,bg-10,,\n");
    // owner is the character number, or -1 for an item that belongs to no single character. pass
    // is the resource path of the shop picture.
    struct Search {
        std::string_view name;
        std::string_view id;  // empty: nothing found
        int owner;
        std::string_view pass;
    };
    // The ending .png may be missing from the searched name, and the path then still follows the
    // row's spelling. Wallpapers have no Shop folder in their path. "r-10", "sub" and "cake" are
    // parts of existing names and must not match. item-sofa-1 has a row but isn't found; unlike
    // item-cake-1, its PARA3 names no story.
    std::vector<Search> const cases = {
        {"yuzuki-setup-2.png", "202", 1, "Novel/Item/yuzuki/Shop/yuzuki-setup-2.png"},
        {"yuzuki-setup-2", "202", 1, "Novel/Item/yuzuki/Shop/yuzuki-setup-2.png"},
        {"yuzuki-setup-3", "", 0, ""},
        {"item-pets-2", "402", -1, "Novel/Item/item/pet/Shop/item-pets-2"},
        {"item-cake-1", "601", -1, "Novel/Item/item/interior/Shop/item-cake-1"},
        {"sub-shiori", "505", -1, "Novel/Item/friends/Shop/sub-shiori"},
        {"bg-10", "120", -1, "Novel/Item/bg/bg-10"},
        {"r-10", "", 0, ""},
        {"sub", "", 0, ""},
        {"cake", "", 0, ""},
        {"item-sofa-1", "", 0, ""},
        {"", "", 0, ""},
    };
    for (Search const& c : cases) {
        auto const hit = Util::getSerchSetItem(str, c.name);
        // Ends the case before the checks below, which read the result.
        if (c.id.empty()) {
            EXPECT_FALSE(hit) << c.name;
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->item.ID, c.id) << c.name;
        EXPECT_EQ(hit->owner_id, c.owner) << c.name;
        EXPECT_EQ(hit->pass, c.pass) << c.name;
    }
}

// Works from the id text alone, without item lists. The type is the record column the item belongs
// in: 0 for an outer, 4 for an accessory, 15 for a setup.
TEST(Kisekae, ReleasedItemIdsNameOwnerAndKind)
{
    struct Release {
        std::string_view id;
        std::optional<int32_t> owner, type;
    };
    // Owner and type are found independently: yuzuki-hat-1 has an owner but no known type, and a
    // side story such as kami_sub_004 has an owner only. An owner of -1 means a shared item, while
    // an empty owner means that the id was not recognised. Underscores separate the parts as well
    // as hyphens do.
    std::vector<Release> const cases = {
        {"yuzuki-outer-1", 1, 0}, {"kyoma-setup-2", 8, 15}, {"tokiwa-face-3", 3, 5}, {"kuzuha_acces_1", 4, 4},
        {"bg-3", -1, 7}, {"r_1", -1, 7}, {"sub-kon", -1, 14}, {"item-pets-1", -1, 9}, {"item-cake-2", -1, 8},
        {"kami_sub_004", 3, std::nullopt}, {"nobody_sub_004", std::nullopt, std::nullopt},
        {"yuzuki-hat-1", 1, std::nullopt}, {"hat", std::nullopt, std::nullopt},
    };
    for (Release const& c : cases) {
        auto const target = Util::getReleaseTarget(c.id);
        EXPECT_EQ(target.owner_id, c.owner) << c.id;
        EXPECT_EQ(target.type, c.type) << c.id;
    }
}

// The id becomes a file name, so one that could leave the folder or name another file in it gives
// no path.
TEST(Kisekae, PhotoPathsStayInTheDataFolder)
{
    DataFolder const data("/tmp/qm-data");
    EXPECT_EQ(Util::GetScreenShotPath(data, "12"), std::filesystem::path("/tmp/qm-data/12.png"));
    // "12.png" is refused too, because callers pass the bare number and the ending is added here.
    for (std::string_view bad : {"", "../12", "1/2", "Image", "12.png"})
        EXPECT_FALSE(Util::GetScreenShotPath(data, bad)) << bad;
}

}
}

namespace qm {
namespace {

// What the player sees, back to front: every shown picture with its world rectangle.
void dumpShown(Object const& object, std::string const& path, std::string& out)
{
    // Leaves out the whole branch, since a child of an inactive object is not seen even if it is
    // active itself.
    if (!object.activeSelf())
        return;
    Rect const r = object.worldRect();
    auto line = [&](std::string_view what) {
        char rect[96];
        // Rounds to whole units, so tiny floating-point differences do not change the text that is
        // compared with the stored file.
        std::snprintf(rect, sizeof rect, " (%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.w, r.h);
        out += path + " " + std::string(what) + rect + "\n";
    };
    // An object without a picture adds no line, but its children are still visited.
    if (auto const* image = object.get<Image>(); image && image->hasPicture())
        line(image->sprite());
    if (auto const* raw = object.get<RawImage>(); raw && raw->texture)
        line("texture");
    // The parent is written before its children and these in their stored order, which is the
    // drawing order, so a changed order shows up as a difference.
    for (auto const& child : object.children())
        dumpShown(*child, path + "/" + child->name(), out);
}

TEST(KisekaePicture, AFullyDressedCharacterWithAVisitorInItsRoom)
{
    Str str;
    // loadFolder returns the problems it met, so an empty result means that the real lists loaded.
    ASSERT_TRUE(str.loadFolder(QM_SOURCE_DIR "/assets/content/Str").empty());
    // Only the first row is replaced below. The visitor, character 3, wears what the default
    // record gives it.
    StringGrid kisekae = defaultKisekae();
    // Outer, tops, bottoms, shoes, three accessories worn out of stacking order, a face part,
    // a wallpaper, a large interior, pets in slots 0 and 2 and the middle interior, visitor 3.
    kisekae[0] = {"202", "203", "204", "202", "205.201.203", "yuzuki-face-2", "non", "111", "I604",
                  "P401.non.P403.non.T601.non", "non", "non", "non", "non", "3", "non"};
    RoomStage const stage;
    LogLines const log;
    stage.compose(str, kisekae, 1);
    // A missing item or a short list would be logged, so silence shows that the ids in this record
    // were found in the real lists.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    std::string dump;
    dumpShown(*stage.room, "Room", dump);
    // Any change in a sprite, a rectangle, the order or the visibility of a picture shows as a
    // text difference, including objects that no single case above names.
    test::expectMatchesFile(dump, QM_SOURCE_DIR "/tests/room/expected/full_room_yuzuki.txt");
}

}
}
