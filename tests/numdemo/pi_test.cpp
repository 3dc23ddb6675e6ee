// pistab and piunstab under the headless host: the whole table screen is
// compared, and only Esc ends the wait beside it.
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::Padded;
using testsupport::RunHeadless;
using testsupport::Screen;

// The header rows with the texts of the right-hand column beside them.
constexpr const char* kRow1 = "       n │   PI-Näherung │       sin(αn)         Berechnung von PI :";
constexpr const char* kRow2 = "─────────┼───────────────┼────────────────────   Approximation des Kreises";
// Kept apart from the header rows because it stands beside the first line of values, the one for n
// = 6.
constexpr const char* kRow3Tail = "         durch eingeschr. n-Ecke";

// The whole screen of a table: the header rows, the rows up to n = 49152 on
// which both recurrences agree, then `later_rows`.
std::string TableScreen(std::initializer_list<std::string_view> later_rows) {
    // Each row doubles n, and the middle column is n / 2 times the sine: for n = 12 that is 6 *
    // 0.5 = 3. The two header rows and 14 values fill rows 1 to 16, so the later rows start in row
    // 17.
    std::vector<std::string> rows = {
        kRow1,
        kRow2,
        std::string("       6 │       2.59808 │     0.8660254") + kRow3Tail,
        "      12 │       3.00000 │     0.5000000",
        "      24 │       3.10583 │     0.2588190",
        "      48 │       3.13263 │     0.1305262",
        "      96 │       3.13935 │     0.0654031",
        "     192 │       3.14103 │     0.0327191",
        "     384 │       3.14145 │     0.0163617",
        "     768 │       3.14156 │     0.0081811",
        "    1536 │       3.14158 │     0.0040906",
        "    3072 │       3.14159 │     0.0020453",
        "    6144 │       3.14159 │     0.0010227",
        "   12288 │       3.14159 │     0.0005113",
        "   24576 │       3.14159 │     0.0002557",
        "   49152 │       3.14159 │     0.0001278",
    };
    rows.insert(rows.end(), later_rows.begin(), later_rows.end());
    // Fills up with empty rows to the height of the screen. A longer list would be cut here, so a
    // table can add at most nine later rows.
    rows.resize(25);
    std::string screen;
    for (const std::string& row : rows)
        screen += Padded(row) + "\n";
    return screen;
}

// Every key that is not Esc, including both codes of function and cursor keys.
constexpr const char* kIgnoredKeys = "a{Enter}{Space}{F1}{F10}{Up}{Alt+X}{Bksp}";

TEST(PiTables, StableTableStopsWhenTheAreaNoLongerGrows) {
    // The ignored keys come before the snapshot, so if one of them ended the wait, the table would
    // already be gone when the screen is copied.
    const auto run = RunHeadless("pistab", std::string(kIgnoredKeys) + "{Snap}{Esc}");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 2u);
    // The table ends at n = 6291456 with the approximation still at 3.14159. The closing remark
    // stands beside that last row, so its position also checks where the loop stopped.
    EXPECT_EQ(run.texts[0], TableScreen({
                                "   98304 │       3.14159 │     0.0000639",
                                "  196608 │       3.14159 │     0.0000320",
                                "  393216 │       3.14159 │     0.0000160",
                                "  786432 │       3.14159 │     0.0000080",
                                " 1572864 │       3.14159 │     0.0000040",
                                " 3145728 │       3.14159 │     0.0000020",
                                " 6291456 │       3.14159 │     0.0000010    STABILE VERSION !      (->ESC)",
                            }));
    EXPECT_EQ(run.final_text(), Screen({})) << "Esc clears the screen";
}

TEST(PiTables, UnstableTableFallsToZero) {
    const auto run = RunHeadless("piunstab", std::string(kIgnoredKeys) + "{Snap}{Esc}");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 2u);
    // Small errors in the sine are multiplied by n / 2. At n = 3145728 it is 0.0000019 instead of
    // the stable table's 0.0000020, and the result drops to 3.00000. One doubling after n =
    // 6291456 the sine is 0, the product with it, and the table ends.
    EXPECT_EQ(run.texts[0], TableScreen({
                                "   98304 │       3.14150 │     0.0000639", // cancellation in 1 - cos sets in
                                "  196608 │       3.14097 │     0.0000320",
                                "  393216 │       3.14028 │     0.0000160",
                                "  786432 │       3.13748 │     0.0000080",
                                " 1572864 │       3.13748 │     0.0000040",
                                " 3145728 │       3.00000 │     0.0000019",
                                " 6291456 │       3.00000 │     0.0000010",
                                "12582912 │       0.00000 │     0.0000000    UNSTABILE VERSION !      (->ESC)",
                            }));
    EXPECT_EQ(run.final_text(), Screen({}));
}

TEST(PiTables, KeysOtherThanEscKeepTheTable) {
    for (const char* program : {"pistab", "piunstab"}) {
        // The script has neither {Snap} nor {Esc}, so the final screen is the one the program is
        // still waiting on.
        const auto run = RunHeadless(program, kIgnoredKeys);
        EXPECT_EQ(run.exit_code, 124) << program << " still waits for Esc when the script runs out";
        // Exit code 124 alone would also fit a program that cleared the screen and went on
        // waiting, so the table must still be there.
        EXPECT_NE(run.final_text(), Screen({})) << program;
    }
}

} // namespace
