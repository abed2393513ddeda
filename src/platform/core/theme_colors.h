// Named colours of the theme, usable wherever data gives a colour.
#pragma once

#include <map>
#include <string>

#include "platform/core/math.h"

namespace qe {
std::map<std::string, Color, std::less<>>& themeColors();
}
