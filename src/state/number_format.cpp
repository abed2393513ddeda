// The big-number format. Whole numbers up to 999, thousands with three
// decimals and "A" up to 999,999, and above that a leading group and three
// digits of the unit below it, with the leading unit's name. All in doubles:
// amounts reach 9.9e80, far past any integer type.
#include <fmt/format.h>

#include <cmath>

#include "state/data_manager.h"

namespace {
constexpr double kWholeLimit = 999;
constexpr double kThousandsLimit = 999999;
constexpr double kThousand = 1000;
constexpr double kLastGroup = 999;  // a group of three digits
// Quotients of large doubles land a hair below the whole number they stand
// for (9.9e80 / 1e78 gives 989.99...); this much is taken as that whole number.
constexpr double kNudge = 1e-12;

double groups(double amount, double size) {
    return std::floor(amount / size * (1 + kNudge));
}

std::string whole(double x) {
    std::string s = fmt::format("{:.0f}", x);
    return s == "-0" ? "0" : s;
}
}  // namespace

std::string DataManager::ReturnNumber2Char(double heart) {
    scoreString.clear();
    if (std::isnan(heart)) heart = 0;
    if (heart <= kThousandsLimit) {
        if (heart > kWholeLimit) {
            // Three decimals, and no integer digit when it is 0: 999.4 shows as ".999A".
            std::string s = fmt::format("{:.3f}", heart / kThousand);
            if (s.rfind("0.", 0) == 0) s.erase(0, 1);
            scoreString = s + "A";
        } else {
            scoreString = whole(heart);
        }
        return scoreString;
    }
    if (std::isinf(heart)) heart = save::kMaxAmount;
    double shown = 0;
    int lead = -1;
    for (int i = static_cast<int>(currencies.size()) - 1; i >= 0; --i) {
        double size = currencies[static_cast<size_t>(i)].scoreSize;
        if (!(size > 0)) continue;
        double q = groups(heart - shown, size);
        shown += q * size;
        if (std::trunc(shown) != 0) {
            lead = i;
            scoreString += whole(q) + ".";
            break;
        }
    }
    if (lead < 0) {
        // No unit fits: the whole number rather than nothing.
        scoreString = whole(heart);
        return scoreString;
    }
    if (lead > 0) {
        double size = currencies[static_cast<size_t>(lead - 1)].scoreSize;
        double q = size > 0 ? std::clamp(groups(heart - shown, size), 0.0, kLastGroup) : 0;
        scoreString += fmt::format("{:03.0f}", q) + ".";
    }
    const std::string& name = currencies[static_cast<size_t>(lead)].scoreName;
    scoreString += name;
    // The point before the unit name goes.
    std::string pointName = "." + name;
    for (size_t at = scoreString.find(pointName); at != std::string::npos;
         at = scoreString.find(pointName, at))
        scoreString.erase(at, 1);
    return scoreString;
}
