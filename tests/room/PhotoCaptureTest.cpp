// The room's photos: the crop to the design aspect, the scale to 540 x 960 and the gallery's
// file name.

#include "room/PhotoCapture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// A capture whose every pixel tells where it came from: red the column, green the row (mod 256).
TexturePtr numbered(int width, int height)
{
    auto picture = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->setPixel(x, y, {static_cast<float>(x % 256) / 255, static_cast<float>(y % 256) / 255, 0, 1});
    return picture;
}

TEST(PhotoCaptureTest, ACaptureIsCroppedToTheDesignAspectAroundItsCentre)
{
    struct Case {
        int width, height;
        int crop_x, crop_y, crop_width, crop_height;
    };
    for (Case const& c : {Case{1080, 2400, 0, 240, 1080, 1920}, Case{1536, 2048, 192, 0, 1152, 2048},
             Case{750, 1334, 0, 0, 750, 1334}, Case{375, 667, 0, 0, 375, 667}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        TexturePtr const capture = numbered(c.width, c.height);
        TexturePtr const crop = Util::getCenterClippedTexture(*capture);
        ASSERT_EQ(crop->width(), c.crop_width);
        ASSERT_EQ(crop->height(), c.crop_height);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{c.crop_width - 1, c.crop_height - 1}, std::pair{c.crop_width / 2, 7}})
            EXPECT_EQ(crop->getPixel(x, y), capture->getPixel(c.crop_x + x, c.crop_y + y)) << x << "," << y;
    }
}

TEST(PhotoCaptureTest, ThePhotoIs540By960SampledAtTheLowerLeftCornerOfEachPixel)
{
    // Left half red, right half blue, a green floor: the scale keeps where things are.
    auto crop = std::make_shared<Texture>(750, 1334);
    for (int y = 0; y < 1334; ++y)
        for (int x = 0; x < 750; ++x)
            crop->setPixel(x, y, y >= 1331 ? Color{0, 1, 0, 1} : x < 375 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    TexturePtr const photo = Util::ScaleTexture(*crop, Util::kPhotoWidth, Util::kPhotoHeight);
    ASSERT_EQ(photo->width(), 540);
    ASSERT_EQ(photo->height(), 960);
    EXPECT_EQ(photo->getPixel(10, 480), (Color{1, 0, 0, 1}));
    EXPECT_EQ(photo->getPixel(530, 480), (Color{0, 0, 1, 1}));
    // The bottom row samples the source's bottom edge.
    EXPECT_EQ(photo->getPixel(10, 959), (Color{0, 1, 0, 1}));
    EXPECT_EQ(photo->getPixel(530, 958), (Color{0, 1, 0, 1}));
    EXPECT_EQ(photo->getPixel(10, 0), (Color{1, 0, 0, 1}));
    // A flat picture stays flat.
    auto grey = std::make_shared<Texture>(1080, 1920);
    for (int y = 0; y < 1920; ++y)
        for (int x = 0; x < 1080; ++x)
            grey->setPixel(x, y, {0.5f, 0.5f, 0.5f, 1});
    TexturePtr const flat = Util::ScaleTexture(*grey, 540, 960);
    EXPECT_EQ(flat->getPixel(539, 0), grey->getPixel(0, 0));
}

TEST(PhotoCaptureTest, TheGalleryNameWritesTheWholeDateAndTimeZeroPadded)
{
    auto const at = [](int year, int month, int day, int hour, int minute, int second) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        return Util::galleryFileName(local);
    };
    EXPECT_EQ(at(2024, 3, 5, 9, 7, 2), "Qmere_img_20240305090702_.png");
    EXPECT_EQ(at(2026, 12, 25, 23, 59, 59), "Qmere_img_20261225235959_.png");
    // Once 2027-1-14 and 2027-11-4 were one name.
    EXPECT_NE(at(2027, 1, 14, 0, 0, 0), at(2027, 11, 4, 0, 0, 0));
}

}
}
