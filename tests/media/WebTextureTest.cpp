/*
 * Serves a small PNG and a plain text from a loopback server and checks that getTexture turns the
 * first into a texture and refuses the second.
 */
#include <gtest/gtest.h>

#include <thread>

#include "../services/LoopbackServer.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/WebTexture.h"
#include "platform/services/MainThreadQueue.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

TEST(WebTexture, PicturesAreDecodedAndAnythingElseIsRefused)
{
    // 2 x 3 pixels of 4 bytes make 24, and the largest value, 230, still fits a byte. All bytes
    // differ, so swapped rows or channels would show.
    Texture picture(2, 3);
    for (int i = 0; i < 24; ++i)
        picture.pixels()[i] = static_cast<uint8_t>(i * 10);
    auto png = encodePng(picture).value();
    std::string png_bytes(png.begin(), png.end());

    test::LoopbackServer server;
    server.server.Get("/news.png", [&](auto const&, auto& res) { res.set_content(png_bytes, "image/png"); });
    server.server.Get("/news.txt", [](auto const&, auto& res) { res.set_content("text", "text/plain"); });
    server.start();

    MainThreadQueue queue;
    WebClient client(queue);
    auto fetch = [&](std::string const& url) {
        std::optional<WebResponse> got;
        getTexture(client, url, 5s, 100000, [&](WebResponse r) { got = std::move(r); });
        // The answer is delivered through drain(). About 10 s of polling outlasts the 5 s limit
        // given to the request.
        for (int i = 0; i < 10000 && !got; ++i) {
            queue.drain();
            std::this_thread::sleep_for(1ms);
        }
        return got.value_or(WebResponse{});
    };
    auto response = fetch(server.url("/news.png"));
    ASSERT_EQ(response.status, WebStatus::Ok) << response.message;
    ASSERT_NE(response.texture, nullptr);
    EXPECT_EQ(response.texture->height(), 3);
    EXPECT_TRUE(std::equal(picture.pixels(), picture.pixels() + 24, response.texture->pixels()));
    // A decoded picture is handed over as a texture only, without its encoded bytes.
    EXPECT_TRUE(response.body.empty());
    auto text = fetch(server.url("/news.txt"));
    EXPECT_EQ(text.status, WebStatus::BadContent);
    EXPECT_EQ(text.texture, nullptr);
}

}
}
