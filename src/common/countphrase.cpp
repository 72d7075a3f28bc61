#include "countphrase.h"

namespace taksor {

namespace {

// 1, 2 or 3: the singular, the form for a few, the form for many.
int FormOf(std::int32_t n) {
    // Only the last three decimal digits decide the form.
    const std::int64_t last3 = (n < 0 ? -std::int64_t(n) : std::int64_t(n)) % 1000;
    const int h = static_cast<int>(last3 / 100), t = static_cast<int>(last3 / 10 % 10), u = static_cast<int>(last3 % 10);
    if (h == 0 && t == 0 && u == 0) return 3;
    if (h == 0 && t == 0 && u == 1) return 1;
    if (u >= 2 && u <= 4 && t != 1) return 2;
    return 3;
}

} // namespace

const std::string& CountForm(std::int32_t n, const std::string& one, const std::string& few, const std::string& many) {
    const int form = FormOf(n);
    return form == 1 ? one : form == 2 ? few : many;
}

std::string CountPhrase(std::int32_t n, const std::string& noun) {
    const int form = FormOf(n);

    const std::string kOw = "\xF3w"; // "ów" in code page 1250
    if (noun == "plik" || noun == "katalog") {
        return form == 1 ? noun : form == 2 ? noun + "i" : noun + kOw;
    }
    if (noun == "jednostka") {
        return form == 1 ? noun : form == 2 ? noun.substr(0, noun.size() - 1) + "i" : noun.substr(0, noun.size() - 2) + "ek";
    }
    if (noun == "rekord") {
        return form == 1 ? noun : form == 2 ? noun + "y" : noun + kOw;
    }
    return noun;
}

} // namespace taksor
