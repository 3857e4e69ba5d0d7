#include "platform/loopback/http_answer.h"

namespace guide::loopback {

Answer NotFoundAnswer(unsigned version) {
    Answer answer(http::status::not_found, version);
    answer.keep_alive(false);
    answer.content_length(0);
    return answer;
}

Answer FileAnswer(const Route& route, ServedBody body, unsigned version, bool keepAlive) {
    Answer answer(http::status::ok, version);
    answer.set(http::field::content_type, body.mediaType);
    answer.set(http::field::cache_control, route.publicAddress ? "no-cache" : "no-store");
    answer.set("X-Content-Type-Options", "nosniff");
    // Nothing of ours is for another site's page to embed, nor our addresses for it to read
    // from a referrer.
    answer.set("Cross-Origin-Resource-Policy", "same-origin");
    answer.set("Referrer-Policy", "no-referrer");
    answer.keep_alive(keepAlive);
    const auto length = body.bytes.size();
    if (!route.headOnly) answer.body() = std::move(body.bytes);
    answer.content_length(length);
    return answer;
}

}  // namespace guide::loopback
