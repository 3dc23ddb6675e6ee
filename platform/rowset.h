// A set of pixel rows of a picture, 0 being the top row. The machine tells a
// host with it which rows of a picture changed since the picture before, so
// that a host can convert and upload only those.
#pragma once

#include <bitset>

namespace platform {

class RowSet {
public:
    // The tallest picture: the 640x480 graphics mode.
    static constexpr int kMaxRows = 480;

    // Rows 0 .. height - 1.
    static RowSet All(int height) {
        RowSet set;
        set.AddRange(0, height - 1);
        return set;
    }

    // Rows outside 0 .. kMaxRows - 1 are ignored.
    void Add(int row) {
        if (row >= 0 && row < kMaxRows)
            rows_.set(static_cast<size_t>(row));
    }
    // Rows first .. last, both included.
    void AddRange(int first, int last) {
        first = first < 0 ? 0 : first;
        last = last < kMaxRows ? last : kMaxRows - 1;
        if (first > last)
            return;
        // A block of ones, shifted into place: a few word operations, not one per row.
        std::bitset<kMaxRows> range;
        range.set();
        range >>= static_cast<size_t>(kMaxRows - (last - first + 1));
        range <<= static_cast<size_t>(first);
        rows_ |= range;
    }
    void Add(const RowSet& other) { rows_ |= other.rows_; }
    void Clear() { rows_.reset(); }

    bool Has(int row) const { return row >= 0 && row < kMaxRows && rows_.test(static_cast<size_t>(row)); }
    bool Empty() const { return rows_.none(); }
    int Count() const { return static_cast<int>(rows_.count()); }
    // The top and the bottom row of the set; -1 when it is empty.
    int First() const {
        for (int row = 0; row < kMaxRows; ++row)
            if (Has(row))
                return row;
        return -1;
    }
    int Last() const {
        for (int row = kMaxRows - 1; row >= 0; --row)
            if (Has(row))
                return row;
        return -1;
    }

    // Calls visit(first, last) for every run of adjacent rows, top first, so
    // that a host can copy each run as one block.
    template <class Visit>
    void ForEachRun(Visit visit) const {
        int row = 0;
        while (row < kMaxRows) {
            if (!Has(row)) {
                ++row;
                continue;
            }
            const int first = row;
            while (row + 1 < kMaxRows && Has(row + 1))
                ++row;
            visit(first, row);
            ++row;
        }
    }

    bool operator==(const RowSet&) const = default;

private:
    std::bitset<kMaxRows> rows_;
};

} // namespace platform
