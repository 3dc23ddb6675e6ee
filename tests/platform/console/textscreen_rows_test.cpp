// Which rows of the text screen count as changed after which operations: the
// machine turns them into the pixel rows it reports to a host, so a row left
// out would leave stale text in a window.
#include "platform/console/textscreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using platform::Cell;
using platform::TextScreen;

// Asks the screen row by row what changed after a remembered version and compares the answer with
// an expected set. A test reads version() first, changes the screen, then collects the rows, so
// the version must be taken before the change. The screen does not keep track of its readers: each
// holds its own number, and asking does not reset anything for the others.
std::set<int> RowsChangedSince(const TextScreen& screen, uint64_t version) {
    std::set<int> rows;
    for (int row = 1; row <= platform::kTextRows; ++row)
        if (screen.RowChangedSince(row, version))
            rows.insert(row);
    return rows;
}

std::set<int> AllRows() {
    std::set<int> rows;
    for (int row = 1; row <= platform::kTextRows; ++row)
        rows.insert(row);
    return rows;
}

TEST(TextScreenRows, EachChangeMarksTheRowsItTouched) {
    struct Case {
        const char* what;
        int column, row; // where the cursor stands before the change
        std::function<void(TextScreen&)> change;
        std::set<int> rows;
    };
    // Columns and rows count from 1. In the wrapping case x fills column 80 of row 3 and y lands
    // in column 1 of row 4, hence two rows. Scrolling moves the contents of the whole screen, so
    // all 25 rows count even if they were blank.
    const Case cases[] = {
        {"a character marks its row", 5, 3, [](TextScreen& s) { s.Write('x'); }, {3}},
        {"wrapping marks both rows", 80, 3, [](TextScreen& s) { s.Write('x'), s.Write('y'); }, {3, 4}},
        {"CR, LF and BS move the cursor only",
         5,
         3,
         [](TextScreen& s) { s.Write('\r'), s.Write('\n'), s.Write('\b'); },
         {}},
        {"a line feed on the last row scrolls every row", 1, 25, [](TextScreen& s) { s.Write('\n'); }, AllRows()},
        {"the last cell scrolls after it is written", 80, 25, [](TextScreen& s) { s.Write('x'); }, AllRows()},
        {"moving the cursor changes no cell", 5, 3, [](TextScreen& s) { s.MoveCursor(10, 20); }, {}},
        {"a new attribute changes no cell", 5, 3, [](TextScreen& s) { s.SetAttribute(0x1E); }, {}},
        {"ClearToEndOfLine marks its row", 40, 7, [](TextScreen& s) { s.ClearToEndOfLine(); }, {7}},
        {"Clear marks every row", 40, 7, [](TextScreen& s) { s.Clear(); }, AllRows()},
        {"Set marks the cell's row",
         40,
         7,
         [](TextScreen& s) {
             // The cursor stands in row 7, so the expected 25 shows that Set marks the row it is
             // given and not the cursor's.
             s.Set(1, 25, Cell{'z', 0x07});
         },
         {25}},
        {"a rewritten cell counts although it looks the same",
         1,
         1,
         [](TextScreen& s) { s.Set(1, 1, s.At(1, 1)); },
         {1}},
    };
    for (const Case& c : cases) {
        TextScreen screen;
        // Placed before the version is read, so that setting up the cursor cannot count as part of
        // the change under test.
        screen.MoveCursor(c.column, c.row);
        const uint64_t before = screen.version();
        c.change(screen);
        EXPECT_EQ(RowsChangedSince(screen, before), c.rows) << c.what;
        // The version must move exactly when some row is marked. A reader may therefore compare
        // versions first and skip the rows if they are equal.
        EXPECT_EQ(screen.version() != before, !c.rows.empty()) << c.what;
    }
}

TEST(TextScreenRows, EveryReaderCountsFromItsOwnVersion) {
    TextScreen screen;
    const uint64_t first = screen.version();
    screen.MoveCursor(1, 2);
    screen.Write('a');
    const uint64_t second = screen.version();
    screen.MoveCursor(1, 5);
    screen.Write('b');
    // The older version sees both writes. The later one was taken after row 2 was written, so row
    // 2 no longer counts for it.
    EXPECT_EQ(RowsChangedSince(screen, first), (std::set<int>{2, 5}));
    EXPECT_EQ(RowsChangedSince(screen, second), (std::set<int>{5}));
    // A change made at the very version asked for is not newer than it, so a reader that is up to
    // date gets no rows.
    EXPECT_EQ(RowsChangedSince(screen, screen.version()), (std::set<int>{}));
}

} // namespace
