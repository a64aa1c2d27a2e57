/*
 * Performs one HTTP request with Emscripten's synchronous fetch and turns the outcome into a
 * WebResponse. The address is checked first, then headers, method, timeout and body are packed
 * into the fetch attributes, and the finished transfer is sorted into network error, timeout, too
 * large, HTTP error or success.
 */
#include "platform/services/FetchTransfer.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/services/SystemServices.h"

namespace qm {

WebResponse fetchNow(WebRequest const& request)
{
    WebResponse response;
    if (!hasUrlScheme(request.url, "http://") && !hasUrlScheme(request.url, "https://")) {
        response.status = WebStatus::BadUrl;
        response.message = "not an http or https address";
        return response;
    }
    // "Name: value" lines become fetch's list of names and values.
    std::vector<std::string> parts;
    // For "Accept: text/html" the colon is at 6 and the value starts at 8. A line without a colon
    // is skipped, and "X-Empty:" yields an empty value.
    for (std::string const& header : request.headers) {
        size_t const colon = header.find(':');
        if (colon == std::string::npos)
            continue;
        parts.push_back(header.substr(0, colon));
        size_t const value = header.find_first_not_of(' ', colon + 1);
        parts.push_back(value == std::string::npos ? std::string() : header.substr(value));
    }
    std::vector<char const*> headers;
    // The pointers are taken only once `parts` is complete, since growing that vector could move
    // its strings. The null pointer added last marks the end of the list.
    for (std::string const& part : parts)
        headers.push_back(part.c_str());
    headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The copy stops one byte short of the array, and attr_init has zeroed it, so the method stays
    // terminated even when cut.
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    // At least 1 ms: a negative count would otherwise become a huge unsigned number.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max<long long>(1, request.timeout.count()));
    attr.requestHeaders = headers.data();
    if (request.method != "GET") {
        attr.requestData = request.body.data();
        attr.requestDataSize = request.body.size();
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!fetch) {
        response.message = "cannot start a transfer";
        return response;
    }
    response.http_code = fetch->status;
    // The message says what failed, never which address: addresses can carry tokens.
    if (fetch->status == 0) {
        // Status 0 means no HTTP answer arrived. readyState 4 is a finished request, reported as a
        // network error; a lower state is reported as a timeout.
        response.status = WebStatus::NetworkError;
        response.message = fetch->readyState == 4 ? "no connection" : "no answer within " +
            std::to_string(request.timeout.count()) + " ms";
        if (fetch->readyState != 4)
            response.status = WebStatus::Timeout;
    } else if (fetch->numBytes > request.max_bytes) {
        // The limit is inclusive: an answer of exactly max_bytes is accepted. A longer one keeps
        // its http_code but its body is not copied.
        response.status = WebStatus::TooLarge;
        response.message = "the answer is longer than " + std::to_string(request.max_bytes) + " bytes";
    } else {
        // The body is copied before the status is judged, so an HTTP error carries its body too,
        // and before the close below releases fetch->data.
        response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        if (!isSuccessCode(fetch->status)) {
            response.status = WebStatus::HttpError;
            response.message = httpErrorMessage(fetch->status);
        } else {
            response.status = WebStatus::Ok;
        }
    }
    emscripten_fetch_close(fetch);
    return response;
}

}
