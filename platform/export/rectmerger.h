// Runs of pixels merged row by row into rectangles, for the exporter's
// shapes: a run with the same ends (and value) as one in the row just above
// extends that one downwards.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

// An inclusive rectangle of pixels.
struct Box {
    int64_t x1, y1, x2, y2;
};

class RectMerger {
public:
    // Runs must come in rows from top to bottom, left to right within a row.
    void Run(int64_t y, int64_t x1, int64_t x2, uint8_t value = 0) {
        if (y != row_)
            NextRow(y);
        const Key key{x1, x2, value};
        auto above = above_.find(key);
        if (above != above_.end()) {
            Box box = above->second;
            box.y2 = y;
            above_.erase(above);
            here_.emplace(key, box);
        } else {
            here_.emplace(key, Box{x1, y, x2, y});
        }
    }
    // The rectangles, each with its value.
    std::vector<std::pair<Box, uint8_t>> Finish() {
        Close(above_);
        Close(here_);
        return std::move(done_);
    }

private:
    using Key = std::tuple<int64_t, int64_t, uint8_t>;
    void Close(std::map<Key, Box>& open) {
        for (const auto& [key, box] : open)
            done_.emplace_back(box, std::get<2>(key));
        open.clear();
    }
    void NextRow(int64_t y) {
        Close(above_); // not continued in the row that was just finished
        above_ = std::move(here_);
        here_.clear();
        if (y != row_ + 1)
            Close(above_);
        row_ = y;
    }
    int64_t row_ = INT64_MIN / 2;
    std::map<Key, Box> above_, here_;
    std::vector<std::pair<Box, uint8_t>> done_;
};

} // namespace platform
