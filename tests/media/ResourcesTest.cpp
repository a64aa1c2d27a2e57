/*
 * Exercises Resources and the picture codec on real files. For each test the ResourcesTest fixture
 * writes a small tree of pictures, a book, texts and links into a temporary folder, and the tests
 * then ask a Resources built on that root for paths without extension. PictureBudgetTest adds five
 * equal pictures and a byte budget, and watches through weak pointers which ones survive. The last
 * test round-trips pictures through the codec alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <map>

#include "../services/LogCapture.h"
#include "../services/TempFolder.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/Resources.h"

namespace qm {
namespace {

// Byte i is (i * 37 + 11) mod 256, so the first pixel is 11, 48, 85 with alpha 122, and byte 7
// wraps from 270 to 14. As 37 is odd, the 24 bytes of a 3 x 2 picture all differ, and a swapped
// channel, row or column shows up.
Texture gradient(int w, int h)
{
    Texture t(w, h);
    for (int i = 0; i < w * h * 4; ++i)
        t.pixels()[i] = static_cast<uint8_t>(i * 37 + 11);
    return t;
}

// The sizes are compared first because std::equal takes only the start of b and would read past a
// smaller picture.
bool samePixels(Texture const& a, Texture const& b)
{
    return a.width() == b.width() && a.height() == b.height() &&
        std::equal(a.pixels(), a.pixels() + a.width() * a.height() * 4, b.pixels());
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = folder / "resources";
        std::filesystem::create_directories(root / "Novel/Item/yuzuki/Shop");
        std::filesystem::create_directories(root / "Novel/Texture/BG");
        std::filesystem::create_directories(root / "Novel/Story/kashi");
        std::filesystem::create_directories(root / "Str");
        std::filesystem::create_directories(folder / "outside");
        ASSERT_TRUE(writePngFile(gradient(3, 2), root / "Novel/Item/yuzuki/Shop/201.png"));
        // These two pictures lie outside the root but do exist: "../outside" plus ".png" names
        // one, the Escape link leads to the other. A null answer for them therefore means refused,
        // not merely absent.
        ASSERT_TRUE(writePngFile(gradient(3, 2), folder / "outside/secret.png"));
        ASSERT_TRUE(writePngFile(gradient(3, 2), folder / "outside.png"));
        // The length is given because the content holds a zero byte; without it the string would
        // end after "BOOK".
        test::writeFile(root / "Novel/Story/kashi/kashi_main.book", std::string("BOOK\0\x01", 6));
        test::writeFile(root / "Str/CHARA_LIST.csv", "");
        test::writeFile(root / "Terms.txt", "\xEF\xBB\xBF利用規約");
        test::writeFile(root / "Novel/Item/broken.png", "not a picture");
        // One link leads out of the root and must find nothing; the next points back inside and
        // must work.
        std::filesystem::create_directory_symlink(folder / "outside", root / "Novel/Escape");
        std::filesystem::create_symlink(root / "Novel/Item/yuzuki/Shop/201.png", root / "Novel/Item/alias.png");

        // A JPEG only, to show the search order falls through to it.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        ASSERT_EQ(IMG_SaveJPG(s, (root / "Novel/Texture/BG/119.jpg").c_str(), 90), 0);
        SDL_FreeSurface(s);
    }

    test::TempFolder folder;
    std::filesystem::path root;
    test::LogCapture log;
};

TEST_F(ResourcesTest, PathsThatLeaveTheRootOrDoNotExistAreNotFound)
{
    Resources resources(root);
    struct Case {
        std::string path;
        bool found;
    };
    // Each refused path that climbs, doubles a slash or starts with one would reach a real picture
    // if it were resolved leniently. "Novel/Item/../Item" even stays inside the root and is
    // refused all the same. The explicit length 31 is 26 characters, a zero byte and ".png": cut
    // at the zero, the path would name the existing 201.
    Case const cases[] = {
        {"Novel/Item/yuzuki/Shop/201", true},
        {"Novel/Item/alias", true},
        {"Novel/Texture/BG/119", true},
        {"Novel/Item/yuzuki/Shop/202", false},
        {"Novel/Texture/BG/", false},
        {"", false},
        {"../outside", false},
        {"Novel/../../outside", false},
        {"Novel/Item/../Item/yuzuki/Shop/201", false},
        {"./Novel/Item/yuzuki/Shop/201", false},
        {"Novel//Item/yuzuki/Shop/201", false},
        {(folder / "outside").string(), false},
        {"/Novel/Item/yuzuki/Shop/201", false},
        {"Novel\\..\\..\\outside", false},
        {"..\\outside", false},
        {std::string("Novel/Item/yuzuki/Shop/201\0.png", 31), false},
        {"Novel/Escape/secret", false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(resources.texture(c.path) != nullptr, c.found) << c.path;
        EXPECT_EQ(resources.locate(c.path, "png").has_value() || resources.locate(c.path, "jpg").has_value(), c.found)
            << c.path;
    }
    // The extension is held to the same rule as the path: one that carries separators and dots
    // finds nothing.
    EXPECT_EQ(resources.bytes("Novel/Story/kashi/kashi_main", "../kashi/kashi_main.book"), nullptr);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(ResourcesTest, TexturesDecodeFromPngAndJpeg)
{
    Resources resources(root);
    auto png = resources.texture("Novel/Item/yuzuki/Shop/201");
    ASSERT_NE(png, nullptr);
    EXPECT_TRUE(samePixels(*png, gradient(3, 2)));
    auto jpg = resources.texture("Novel/Texture/BG/119");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->width(), 4);
    // JPEG is lossy, so the colour may be off by up to 3, whereas the PNG above must match
    // exactly. The format has no alpha, which comes out as 255.
    EXPECT_NEAR(jpg->pixels()[0], 200, 3);
    EXPECT_EQ(jpg->pixels()[3], 255);

    EXPECT_EQ(resources.texture("Novel/Item/broken"), nullptr);
    EXPECT_EQ(resources.texture("Novel/Item/broken"), nullptr);
    ASSERT_EQ(log.errors().size(), 1u) << "a broken picture is reported once";
    EXPECT_THAT(log.errors()[0], ::testing::HasSubstr("Novel/Item/broken.png"));
}

TEST_F(ResourcesTest, BooksAndTextsByExtension)
{
    Resources resources(root);
    auto book = resources.bytes("Novel/Story/kashi/kashi_main", "book");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(*book, (std::vector<uint8_t>{'B', 'O', 'O', 'K', 0, 1}));
    // The dot before the extension is optional, and comparing the pointers shows that both
    // spellings reach the same cached object.
    EXPECT_EQ(resources.bytes("Novel/Story/kashi/kashi_main", ".book"), book);
    auto terms = resources.text("Terms", "txt");
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(*terms, "利用規約");
    auto empty = resources.text("Str/CHARA_LIST", "csv");
    // An empty file gives an empty string, which callers can tell from the null of a missing one.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(*empty, "");
    EXPECT_EQ(resources.text("Terms", "csv"), nullptr);
    EXPECT_EQ(resources.text("Novel/Story/kashi", ""), nullptr) << "a folder is no resource";
}

// Four entries are cached: picture 201 and the book are held, picture 119 and the terms are
// dropped at once. The first unload takes those two. After both resets and one lookup that finds
// nothing, the second takes three: the picture, the book and the remembered miss.
TEST_F(ResourcesTest, CacheKeepsResultsUntilNobodyHoldsThem)
{
    Resources resources(root);
    auto held = resources.texture("Novel/Item/yuzuki/Shop/201");
    EXPECT_EQ(resources.texture("Novel/Item/yuzuki/Shop/201"), held);
    resources.texture("Novel/Texture/BG/119");
    auto book = resources.bytes("Novel/Story/kashi/kashi_main", "book");
    resources.text("Terms", "txt");
    EXPECT_EQ(resources.cachedCount(), 4u);

    EXPECT_EQ(resources.unloadUnused(), 2u);
    EXPECT_EQ(resources.cachedCount(), 2u);
    EXPECT_EQ(resources.texture("Novel/Item/yuzuki/Shop/201"), held);

    held.reset();
    book.reset();
    EXPECT_EQ(resources.texture("Novel/Item/none"), nullptr);
    EXPECT_EQ(resources.unloadUnused(), 3u) << "misses go too";
    EXPECT_EQ(resources.cachedCount(), 0u);
}

// Pictures of 10 x 10 (400 bytes decoded) named A to E, in a cache with room for three.
class PictureBudgetTest : public ResourcesTest {
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        std::filesystem::create_directories(root / "P");
        for (char name : std::string("ABCDE"))
            ASSERT_TRUE(writePngFile(gradient(10, 10), root / "P" / (std::string(1, name) + ".png")));
        // Built here and not as a plain member because root is only set by the base SetUp. Three
        // pictures of 10 * 10 * 4 bytes make the budget 1200.
        resources.emplace(root, 3 * 400);
    }
    std::optional<Resources> resources;
    // Weak, so that watching a picture does not count as holding it.
    std::map<char, std::weak_ptr<Texture>> seen;
    TexturePtr load(char name)
    {
        auto texture = resources->texture(std::string("P/") + name);
        seen[name] = texture;
        return texture;
    }
    // Lists the pictures still alive, whether the cache or the test holds them. The map is sorted,
    // so the names come out alphabetically whatever the order of loading.
    std::string cached()
    {
        std::string names;
        for (auto const& [name, texture] : seen)
            if (!texture.expired())
                names += name;
        return names;
    }
};

TEST_F(PictureBudgetTest, PicturesPastTheBudgetGoLeastRecentlyUsedFirstUnlessHeld)
{
    auto held = load('A');
    load('B');
    load('C');
    EXPECT_EQ(resources->pictureBytes(), 1200u);
    // Makes C the oldest picture that nobody holds. D then brings the total to 1600 bytes, and C
    // goes although A was loaded before it.
    load('B');
    load('D');
    EXPECT_EQ(cached(), "ABD") << "C was used least recently; A is held";
    held.reset();
    load('E');
    EXPECT_EQ(cached(), "BDE");
    EXPECT_EQ(resources->pictureBytes(), 1200u);
    auto const a = load('A');
    EXPECT_TRUE(a && a->width() == 10) << "a picture that went is decoded again";
}

TEST_F(PictureBudgetTest, PrefetchedPicturesAreTheOnesLoadedAndHeldWhileKept)
{
    std::vector<Resources::Prefetched> chapter;
    for (char name : std::string("ABCD"))
        chapter.push_back(resources->prefetch(std::string("P/") + name));
    auto missing = resources->prefetch("P/none");
    auto broken = resources->prefetch("Novel/Item/broken");
    // The prefetched picture and the loaded one are the same object, not two decodings.
    EXPECT_EQ(load('A'), chapter[0].get());
    EXPECT_EQ(missing.get(), nullptr);
    EXPECT_EQ(broken.get(), nullptr);
    EXPECT_EQ(resources->texture("Novel/Item/broken"), nullptr);
    // A copy, so that begin and end below belong to one vector. The broken picture was asked for
    // by prefetch and by texture, yet is reported once.
    auto const errors = log.errors();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](std::string const& e) { return e.find("cannot decode the picture Novel/Item/broken") != std::string::npos; }),
              1);
    resources->trim();
    EXPECT_EQ(resources->pictureBytes(), 1600u) << "all four are held past the budget";
    for (char name : std::string("BCD"))
        EXPECT_EQ(load(name), chapter[static_cast<size_t>(name - 'A')].get());

    chapter.clear();
    std::vector<std::string> const paths{"P/A", "P/B", "P/C", "P/D"};
    auto shown = load('C');
    auto kept = load('D');
    // A and B are held by nobody now that the handles are cleared, so they go at once; C and D
    // outlive the call through shown and kept.
    resources->release(paths);
    EXPECT_EQ(cached(), "CD") << "released at once where only the cache held them";
    kept = load('D');  // asked for again after its release: it stays
    shown.reset();
    kept.reset();
    // C goes although C and D together take 800 of the 1200 bytes: its release is remembered until
    // the last holder lets go.
    resources->trim();
    EXPECT_EQ(cached(), "D") << "C went once nobody held it";
}

TEST_F(ResourcesTest, MissingRootFindsNothing)
{
    Resources resources(folder / "no-such-root");
    EXPECT_EQ(resources.texture("Novel/Item/yuzuki/Shop/201"), nullptr);
}

TEST(ImageCodec, PngKeepsEveryChannelOfStraightAlpha)
{
    test::TempFolder folder;
    Texture t = gradient(7, 5);
    t.pixels()[0] = 255;  // a fully transparent pixel keeps its colour
    t.pixels()[1] = 10;
    t.pixels()[2] = 20;
    t.pixels()[3] = 0;
    auto png = encodePng(t);
    ASSERT_TRUE(png.has_value());
    auto decoded = decodeImage(*png);
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(samePixels(*decoded, t));

    ASSERT_TRUE(writePngFile(t, folder / "7.png"));
    auto read = readImageFile(folder / "7.png");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(samePixels(*read, t));

    std::string error;
    // Half a PNG must give null with a reason, not a partly filled picture.
    EXPECT_EQ(decodeImage(std::span(png->data(), png->size() / 2), &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readImageFile(folder / "8.png", &error), nullptr);
    // The writer does not create the folder it is asked to write into.
    EXPECT_FALSE(writePngFile(t, folder / "missing" / "7.png", &error));

    // The encoder accepts a row of 16385 pixels, only 65540 bytes, while the decoder refuses it
    // with its own message.
    auto wide = encodePng(Texture(16385, 1));
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(decodeImage(*wide, &error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("too large"));
}

}
}
