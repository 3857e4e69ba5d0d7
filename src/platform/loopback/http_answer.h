#pragma once

#include "platform/loopback/beast.h"
#include "platform/loopback/request_route.h"
#include "platform/loopback/served_set.h"

namespace guide::loopback {

using Answer = http::response<http::string_body>;

// The one refusal: 404 with an empty body and nothing else, whatever was wrong; the
// connection ends after it.
Answer NotFoundAnswer(unsigned version);

// A served file, labelled with its type. The secret's files are kept in no cache; the
// player's public files may be, though asked again each time.
Answer FileAnswer(const Route& route, ServedBody body, unsigned version, bool keepAlive);

}  // namespace guide::loopback
