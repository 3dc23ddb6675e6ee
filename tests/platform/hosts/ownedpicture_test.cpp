// The owned picture: it follows the pictures a host receives by copying their
// changed rows, gathers those rows for a host that shows it now and then, and
// owns its pixels and text cells. And the row sets it is built on.
#include "platform/hosts/ownedpicture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace platform;

// A small picture whose pixel at (x, y) is `fill` + y.
struct Source {
    // The pixels get their full size before the picture takes their address, because a later
    // growth could move them. The picture points into this object's own pixels and text, so a
    // copied Source would still show those of the one it was copied from.
    Source(int width, int height, uint8_t fill) : pixels(static_cast<size_t>(width) * height) {
        picture.mode = VideoMode::Graphics;
        picture.width = width;
        picture.height = height;
        // All pixels of a row are alike, so one pixel is enough to tell which row of which source
        // it came from.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(fill + y);
        picture.pixels = pixels.data();
        picture.text = &text;
        picture.changed_rows = RowSet::All(height);
    }
    std::vector<uint8_t> pixels;
    TextScreen text;
    Picture picture;
};

// The first pixel of every row.
std::vector<uint8_t> RowStarts(const Picture& picture) {
    // Reads through the picture's pointer, so the picture must have pixels. One value per row
    // suffices for pictures made by Source.
    std::vector<uint8_t> starts;
    for (int y = 0; y < picture.height; ++y)
        starts.push_back(picture.pixels[static_cast<size_t>(y) * picture.width]);
    return starts;
}

// Builds a set from single rows, in any order, for comparison with the rows an owned picture has
// gathered.
RowSet Rows(std::initializer_list<int> rows) {
    RowSet set;
    for (int row : rows)
        set.Add(row);
    return set;
}

TEST(OwnedPicture, OwnsACopyOfPixelsTextAndSettings) {
    Source source(4, 3, 10);
    source.text.Write('Q');
    source.picture.palette[0] = 9;
    source.picture.cursor_column = 2;
    OwnedPicture owned;
    owned.Update(source.picture);
    // The source is wiped after the update. A view that still pointed into it would show zeros and
    // an empty cell instead of 10, 11, 12 and the Q.
    source.pixels.assign(source.pixels.size(), 0);
    source.text.Clear();
    const Picture view = owned.View();
    EXPECT_EQ(view.mode, VideoMode::Graphics);
    EXPECT_EQ(view.width, 4);
    EXPECT_EQ(view.palette[0], 9);
    EXPECT_EQ(view.cursor_column, 2);
    EXPECT_EQ(RowStarts(view), (std::vector<uint8_t>{10, 11, 12}));
    ASSERT_NE(view.text, nullptr);
    EXPECT_EQ(view.text->At(1, 1).ch, 'Q');
    EXPECT_EQ(view.changed_rows, RowSet::All(3));
}

TEST(OwnedPicture, CopiesOnlyTheChangedRowsAndGathersThem) {
    // The fills lie 40 apart, so each value names its source: 51 is row 1 of the second picture,
    // 12 is row 2 of the first.
    Source first(4, 6, 10), second(4, 6, 50);
    OwnedPicture owned;
    owned.Update(first.picture);
    // The first update marks all rows as changed; without clearing them the gathered set below
    // could not be told from a full one.
    owned.ClearChangedRows();
    second.picture.changed_rows = Rows({1, 4});
    owned.Update(second.picture);
    EXPECT_EQ(RowStarts(owned.View()), (std::vector<uint8_t>{10, 51, 12, 13, 54, 15}))
        << "the other rows are unchanged, so they are not copied";
    // Not cleared since the update before, so row 5 joins rows 1 and 4 instead of replacing them.
    second.picture.changed_rows = Rows({5});
    owned.Update(second.picture);
    EXPECT_EQ(owned.changed_rows(), Rows({1, 4, 5})) << "gathered until cleared";
    owned.ClearChangedRows();
    EXPECT_TRUE(owned.View().changed_rows.Empty());
}

// When the rows of the picture before do not fit or are missing, the changed
// rows cannot say what to copy.
TEST(OwnedPicture, ANewSizeOrModeOrAPictureWithoutPixelsMeansACopyOfAll) {
    enum class Before { NewSize, NewMode, NoPixels };
    for (const Before before : {Before::NewSize, Before::NewMode, Before::NoPixels}) {
        SCOPED_TRACE(before == Before::NewSize ? "new size" : before == Before::NewMode ? "new mode" : "no pixels");
        Source first(4, 6, 10);
        OwnedPicture owned;
        owned.Update(first.picture);
        owned.ClearChangedRows();
        // This case takes an update in between: a picture of the same size and mode but without
        // pixels. The rows owned before are gone then, so the next picture must be copied whole
        // although its size and mode match.
        if (before == Before::NoPixels) {
            Picture without = first.picture;
            without.pixels = nullptr;
            without.changed_rows = Rows({0});
            owned.Update(without);
            EXPECT_FALSE(owned.has_pixels());
            EXPECT_EQ(owned.View().pixels, nullptr);
        }
        // One row more in the case of a new size. The fill of 30 differs from the first picture's
        // 10, so a row left over from before would show.
        Source next(4, before == Before::NewSize ? 7 : 6, 30);
        if (before == Before::NewMode)
            next.picture.mode = VideoMode::Text;
        // Only row 2 is named. That all rows match afterwards, and all are reported as changed,
        // shows that the named rows were set aside.
        next.picture.changed_rows = Rows({2});
        owned.Update(next.picture);
        ASSERT_TRUE(owned.has_pixels());
        EXPECT_EQ(RowStarts(owned.View()), RowStarts(next.picture)) << "copied whole";
        EXPECT_EQ(owned.changed_rows(), RowSet::All(next.picture.height));
    }
}

TEST(OwnedPicture, ACopyPointsIntoItself) {
    Source first(2, 2, 10), second(2, 2, 40);
    OwnedPicture owned;
    owned.Update(first.picture);
    // If the copy kept the pointers of the original, the update that follows would change its
    // pixels from 10, 11 to 40, 41.
    const OwnedPicture copy = owned;
    owned.Update(second.picture);
    EXPECT_EQ(RowStarts(copy.View()), (std::vector<uint8_t>{10, 11}));
    EXPECT_NE(copy.View().pixels, owned.View().pixels);
    EXPECT_NE(copy.View().text, owned.View().text);
}

TEST(OwnedPicture, AssignTakesThePictureWhole) {
    Source first(3, 4, 10), second(3, 4, 20);
    OwnedPicture owned;
    owned.Update(first.picture);
    // Update would have taken row 1 alone and given 10, 21, 12, 13. Assign ignores the named rows
    // and reports all four as changed.
    second.picture.changed_rows = Rows({1});
    owned.Assign(second.picture);
    EXPECT_EQ(RowStarts(owned.View()), (std::vector<uint8_t>{20, 21, 22, 23}));
    EXPECT_EQ(owned.changed_rows(), RowSet::All(4));
}

TEST(RowSet, RunsAndBounds) {
    RowSet rows;
    EXPECT_TRUE(rows.Empty());
    // An empty set has no first or last row, and -1 stands for that.
    EXPECT_EQ(rows.First(), -1);
    EXPECT_EQ(rows.Last(), -1);
    rows.AddRange(3, 5);
    rows.Add(9);
    rows.AddRange(478, 600); // clipped to the tallest picture
    // A row below zero is ignored, so the count is 3 (rows 3 to 5) + 1 (row 9) + 2 (rows 478 and
    // 479) = 6.
    rows.Add(-1);
    EXPECT_EQ(rows.Count(), 6);
    EXPECT_EQ(rows.First(), 3);
    EXPECT_EQ(rows.Last(), 479);
    std::vector<std::pair<int, int>> runs;
    // Runs come in ascending order with both ends included, so a single row is {9, 9}.
    rows.ForEachRun([&](int first, int last) { runs.emplace_back(first, last); });
    EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{3, 5}, {9, 9}, {478, 479}}));
    EXPECT_EQ(RowSet::All(400).Count(), 400);
    // All(400) holds rows 0 to 399.
    EXPECT_FALSE(RowSet::All(400).Has(400));
}

} // namespace
