/*
 * Orders two texts by up to four comparisons, each reached only when the ones before it tie: the
 * folded texts without hyphens, the number of hyphens, letter case, and last the raw bytes, so
 * only identical texts count as equal.
 */
#include "framework/utils/TextCollation.h"

#include <algorithm>
#include <string>

namespace Nubo {
namespace {

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Primary(std::string_view text) {
    std::string folded;
    for (const char c : text)
        if (c != '-') folded += Fold(c);
    return folded;
}

// Lower case before upper case at the first place the texts differ in case only.
int CaseOrder(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const bool aUpper = a[i] >= 'A' && a[i] <= 'Z';
        const bool bUpper = b[i] >= 'A' && b[i] <= 'Z';
        if (aUpper != bUpper) return aUpper ? 1 : -1;
    }
    return 0;
}

} // namespace

bool CultureLess(std::string_view a, std::string_view b) {
    if (const int primary = Primary(a).compare(Primary(b)); primary != 0) return primary < 0;
    const auto hyphens = [](std::string_view text) { return std::count(text.begin(), text.end(), '-'); };
    // "co-op" and "coop" both reduce to "coop" above, so their counts of 1 and 0 decide and "coop"
    // comes first.
    if (hyphens(a) != hyphens(b)) return hyphens(a) < hyphens(b);
    if (const int cases = CaseOrder(a, b); cases != 0) return cases < 0;
    return a < b;
}

} // namespace Nubo
