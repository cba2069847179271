#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The p-th percentile (0 to 100) of the values by the nearest rank: the smallest value that at
// least p percent of the values do not exceed. 0 without values.
inline double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}
