#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <optional>

// Where the row `id`, of time `at`, stands in `rows`: a list kept newest first by `time`, equal
// times the larger id first, as the reloads order the lists of sales and tickets. Found by its
// time; a list out of that order (times stored in another form) only makes that look miss, and
// the row is then looked for along the list.
template <typename Rows, typename Time>
std::optional<size_t> newestFirstPosition(const Rows& rows, Time time, qint64 at, qint64 id)
{
    const auto it = std::partition_point(rows.begin(), rows.end(), [&](const auto& row) {
        const qint64 t = time(row);
        return t > at || (t == at && row.id.value_or(0) > id);
    });
    if (it != rows.end() && it->id == id)
        return size_t(it - rows.begin());
    for (size_t i = 0; i < size_t(rows.size()); ++i)
        if (rows[i].id == id)
            return i;
    return std::nullopt;
}
