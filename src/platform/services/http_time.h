// The time in the "Date" header of a web server's answer to a plain GET.
#pragma once

#include <chrono>
#include <string>

#include "platform/services/clock.h"

namespace qe {

// The whole request, connection included, gives up after timeout; the body
// is read and dropped.
NetworkTime fetchHttpDate(const std::string& url,
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

// A header date in any form HTTP allows ("Sun, 01 Mar 2026 09:00:00 GMT").
std::optional<WallTime> parseHttpDate(const std::string& text);

}  // namespace qe
