/*
 * Chains an image decode onto a web GET: the raw body goes in, and either a texture or a
 * BadContent status comes out.
 */
#include "platform/media/WebTexture.h"

#include "platform/media/ImageCodec.h"

namespace qm {

void getTexture(WebClient& client, std::string url, std::chrono::milliseconds timeout, size_t max_bytes,
    WebClient::Completion done)
{
    client.get(std::move(url), timeout, max_bytes, std::move(done), [](WebResponse& response) {
        std::string error;
        response.texture =
            decodeImage(std::span(reinterpret_cast<uint8_t const*>(response.body.data()), response.body.size()), &error);
        if (!response.texture) {
            response.status = WebStatus::BadContent;
            response.message = "the answer is not a picture: " + error;
        }
        // The encoded body is dropped on success and failure alike.
        response.body = {};
    });
}

}
