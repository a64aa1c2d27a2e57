/*
 * Turns database calls into HTTP requests and the answers into DbResult values. A call first
 * checks the address and its arguments; a refusal runs the callback at once on the caller's
 * thread, while a sent request completes later on the web client's worker. url() builds the target
 * and resultOf() maps the transport outcome, after which a body must still parse as database JSON,
 * except for an empty answer to a write. The reply callbacks do not capture the object, so they
 * touch none of its fields.
 */
#include "platform/db/RestDatabase.h"

#include "platform/base/Log.h"
#include "platform/services/WebClient.h"

namespace qm {
namespace {

// Cuts in a fixed order: scheme, path, user part, port, so "me@localhost:9000/x" gives
// "localhost". The path goes before the user part, or an '@' inside the path would be taken for
// the end of a user name.
std::string_view hostOf(std::string_view address)
{
    size_t const scheme = address.find("://");
    std::string_view rest = scheme == std::string_view::npos ? address : address.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t const at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    // The colons of an IPv6 host must not be read as a port, so "[::1]:80" gives "[::1]". Without
    // a closing bracket, npos + 1 wraps to 0 and the host is empty, which addressProblem refuses.
    if (rest.starts_with('['))
        return rest.substr(0, rest.find(']') + 1);
    return rest.substr(0, rest.find(':'));
}

bool isLoopback(std::string_view host)
{
    if (host == "localhost" || host == "[::1]")
        return true;
    // The prefix alone is not enough: "127.example" is a host name and fails on its letters.
    return host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

// The server's own words from an error answer ({"error": "..."}), shortened and without control
// characters; empty when there are none.
std::string serverError(std::string const& body)
{
    // With exceptions turned off, text that is not JSON yields a discarded value, for which
    // is_object() is false.
    nlohmann::json const answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object() || !answer.contains("error") || !answer["error"].is_string())
        return {};
    std::string text;
    // Where char is signed, bytes of 0x80 and above are negative; without the cast, UTF-8 text
    // would be replaced by spaces.
    for (char c : answer["error"].get<std::string>().substr(0, 200))
        text += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return text;
}

DbResult resultOf(WebResponse const& response)
{
    switch (response.status) {
    case WebStatus::Ok: return {};
    case WebStatus::Timeout: return {DbStatus::Timeout, response.message};
    case WebStatus::TooLarge: return {DbStatus::BadAnswer, response.message};
    case WebStatus::Canceled: return {DbStatus::Canceled, response.message};
    case WebStatus::BadUrl: return {DbStatus::Unavailable, response.message};
    case WebStatus::NetworkError:
    case WebStatus::BadContent: return {DbStatus::NetworkError, response.message};
    case WebStatus::HttpError: break;
    }
    // Only HttpError gets here. The code picks the status, so 403 becomes Denied and 500 falls
    // through to ServerError.
    std::string message = response.message;
    if (std::string const said = serverError(response.body); !said.empty())
        message += ": " + said;
    long const code = response.http_code;
    if (code == 400)
        return {DbStatus::BadRequest, message};
    if (code == 401 || code == 403)
        return {DbStatus::Denied, message};
    if (code == 404)
        return {DbStatus::Unavailable, message};
    return {DbStatus::ServerError, message};
}

}

RestDatabase::RestDatabase(WebClient& web, std::string address, std::string token, Limits limits)
    : web_(web), address_(std::move(address)), token_(std::move(token)), limits_(limits)
{
    // url() puts a slash before every path segment, so one left at the end here would be doubled.
    while (address_.ends_with('/'))
        address_.pop_back();
}

std::optional<std::string> RestDatabase::addressProblem(std::string_view address)
{
    if (address.starts_with("https://") && !hostOf(address).empty())
        return std::nullopt;
    if (address.starts_with("http://") && isLoopback(hostOf(address)))
        return std::nullopt;
    return "the database address must be https (plain http only on this machine)";
}

std::string RestDatabase::url(std::string_view path, std::string_view query) const
{
    std::string out = address_;
    size_t start = 0;
    // Each segment is encoded by itself so that the separating slashes survive: "a/b" with
    // "print=silent" ends in "/a/b.json?print=silent". Setting start to size + 1 ends the loop,
    // and an empty path still makes one pass, giving "/.json".
    do {
        size_t const end = path.find('/', start);
        out += '/';
        out += percentEncode(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = end == std::string_view::npos ? path.size() + 1 : end + 1;
    } while (start <= path.size());
    out += ".json?";
    out += query;
    if (!token_.empty())
        out += "&auth=" + percentEncode(token_);
    return out;
}

void RestDatabase::checkServices(Done done)
{
    // Nothing is sent: an acceptable address is reported as success without contacting the server.
    if (auto problem = addressProblem(address_))
        return done({DbStatus::Unavailable, *problem});
    done({});
}

void RestDatabase::updateChildren(std::string path, nlohmann::json children, Done done)
{
    if (auto problem = addressProblem(address_))
        return done({DbStatus::Unavailable, *problem});
    if (auto problem = dbPathProblem(path))
        return done({DbStatus::BadRequest, *problem});
    if (!children.is_object())
        return done({DbStatus::BadRequest, "the children are not an object"});
    WebRequest request;
    request.method = "PATCH";
    request.url = url(path, "print=silent");
    request.body = children.dump();
    request.headers = {"Content-Type: application/json"};
    request.timeout = limits_.timeout;
    request.max_bytes = limits_.max_answer_bytes;
    // Only address_ has passed addressProblem, and the URL carries the token, so a redirect to
    // another place is not followed.
    request.follow_redirects = false;
    web_.send(std::move(request),
        [done = std::move(done)](WebResponse response) {
            DbResult result = resultOf(response);
            // A silent write answers with nothing; anything else that is not JSON did not come from
            // the database (a portal page, a proxy), so the write cannot be taken as done.
            std::string problem;
            if (result.ok() && !response.body.empty() && !parseDbJson(response.body, problem)) {
                log::error("Online database: an answer to a write is refused: " + problem);
                result = {DbStatus::BadAnswer, problem};
            }
            done(std::move(result));
        },
        WebDelivery::Worker);
}

void RestDatabase::getOrderedByKey(std::string path, Got done)
{
    if (auto problem = addressProblem(address_))
        return done({DbStatus::Unavailable, *problem}, {});
    if (auto problem = dbPathProblem(path))
        return done({DbStatus::BadRequest, *problem}, {});
    WebRequest request;
    // The quotes belong to the parameter's value, which is a JSON string, so they are encoded
    // along with the rest.
    request.url = url(path, "orderBy=" + percentEncode("\"$key\""));
    request.timeout = limits_.timeout;
    request.max_bytes = limits_.max_answer_bytes;
    request.follow_redirects = false;
    // The snapshot is named after the last segment: "a/b" gives "b", and a path without a slash is
    // used whole.
    size_t const slash = path.rfind('/');
    std::string key = slash == std::string::npos ? path : path.substr(slash + 1);
    web_.send(std::move(request),
        [done = std::move(done), key = std::move(key)](WebResponse response) {
            DbResult result = resultOf(response);
            if (!result.ok())
                return done(std::move(result), {});
            std::string problem;
            // Unlike a write, a read gives an empty body no exemption; it goes through the parser
            // too.
            std::optional<nlohmann::json> value = parseDbJson(response.body, problem);
            if (!value) {
                log::error("Online database: an answer to a read is refused: " + problem);
                return done({DbStatus::BadAnswer, problem}, {});
            }
            done({}, DbSnapshot(key, std::move(*value)));
        },
        WebDelivery::Worker);
}

}
