// countloop under the headless host, in process: every screen is compared as
// a whole, 25 rows of 80 characters. The runtime error is also a run of the
// binary: its exit status and standard output.
#include "numdemo/countloop.h"
#include "tests/support/headless_run.h"
#include "tests/support/inprocess_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::HeadlessResult;
using testsupport::Padded;
using testsupport::Row;
using testsupport::Screen;

// The two headings fill rows 1 and 2, the three entries rows 3 to 5, row 6 stays empty and the
// start value stands in row 7. The row numbers in the tests below are counted from this layout, so
// a heading row more or less would shift them.
constexpr const char* kHeading1 = "Demonstration der Ungenauigkeiten numerischer Rechenoperationen";
constexpr const char* kHeading2 = "auf Grund der internen Darstellung (Beispiel Zählschleife) :";
// The leading blanks belong to the expected text, because rows are compared from column 1 on. The
// prompt stands in row 24, directly below the last value of a full page.
constexpr const char* kPrompt = "                                            Weiter mit ENTER, Ausstieg ESC";

// The keys are a script: names in braces stand for special keys, and {Snap} keeps a copy of the
// screen at that point. The result's texts hold these copies in order, with the final screen last.
// Exit code 124 means that the script ran out while the program was still waiting for a key.
HeadlessResult RunCountloop(const std::string& keys) { return testsupport::RunInProcess(countloop::Main, keys); }

// A cleared screen looks the same whether the program still waits or has ended, so tests that
// expect it check the exit code as well.
std::string Blank() { return Screen({}); }

TEST(Countloop, FirstPageOfTenthSteps) {
    // The script ends with the step, so the run stops at the first page break. By then the start
    // value and 16 additions fill rows 7 to 23. The tenth addition shows 1 but the loop goes on to
    // 1.6, because only an exact match with the end value stops it.
    const auto run = RunCountloop("0{Enter}1{Enter}0.1{Enter}");
    EXPECT_EQ(run.exit_code, 124) << "waits at the first page break";
    EXPECT_EQ(run.final_text(), Screen({
                                    kHeading1,
                                    kHeading2,
                                    "Anfangswert : 0",
                                    "Endwert     : 1",
                                    "Schrittweite: 0.1",
                                    "",
                                    "x =  0.0000000000E+00",
                                    "x =  1.0000000000E-01",
                                    "x =  2.0000000000E-01",
                                    "x =  3.0000000000E-01",
                                    "x =  4.0000000000E-01",
                                    "x =  5.0000000000E-01",
                                    "x =  6.0000000000E-01",
                                    "x =  7.0000000000E-01",
                                    "x =  8.0000000000E-01",
                                    "x =  9.0000000000E-01",
                                    "x =  1.0000000000E+00", // 1 + 2^-39: shown as 1, not equal to it
                                    "x =  1.1000000000E+00",
                                    "x =  1.2000000000E+00",
                                    "x =  1.3000000000E+00",
                                    "x =  1.4000000000E+00",
                                    "x =  1.5000000000E+00",
                                    "x =  1.6000000000E+00",
                                    kPrompt,
                                }));
    EXPECT_EQ(run.log, "");
}

TEST(Countloop, StopsOnlyWhenTheEndValueIsMetExactly) {
    // The number of additions also gives the row to look at: the start value is in row 7, so the
    // value after n additions is in row 7 + n.
    struct Case {
        const char* start;
        const char* end;
        const char* step;
        int additions; // until the end value, 0: never reached
        const char* last_line;
        const char* why;
    };
    // The start value itself is not compared: with 5, 5 and 0 the loop adds once before it stops.
    // A case that ends must need fewer than 16 additions, since the sixteenth fills the page and
    // brings up the prompt, which the check of row 24 rules out.
    const Case cases[] = {
        {"0", "0.6", "0.1", 6, "x =  6.0000000000E-01", "six tenths add up to the nearest value of 0.6"},
        {"0", "0.7", "0.1", 0, nullptr, "seven tenths miss 0.7"},
        {"0", "1", "0.1", 0, nullptr, "ten tenths give 1 + 2^-39"},
        {"0", "1", "0.2", 5, "x =  1.0000000000E+00", "fifths meet 1"},
        {"0", "1", "0.25", 4, "x =  1.0000000000E+00", "quarters are exact"},
        {"0", "1", "0.125", 8, "x =  1.0000000000E+00", "eighths are exact"},
        {"10", "0", "-1", 10, "x =  0.0000000000E+00", "counting down in whole steps"},
        {"1", "0", "-0.1", 0, nullptr, "counting down in tenths misses 0"},
        {"5", "5", "0", 1, "x =  5.0000000000E+00", "step 0 from the end value: one addition"},
        {"5", "6", "0", 0, nullptr, "step 0 never reaches another value"},
    };
    for (const Case& c : cases) {
        const std::string params = std::string(c.start) + "{Enter}" + c.end + "{Enter}" + c.step + "{Enter}";
        if (c.additions > 0) {
            // The program waits for one more Enter after the end value. The snapshot catches that
            // wait, and the Enter after it lets the run finish with exit code 0.
            const auto run = RunCountloop(params + "{Snap}{Enter}");
            EXPECT_EQ(run.exit_code, 0) << c.why;
            // A failed ASSERT leaves the whole test, so the screens below are not indexed when
            // they are missing, but the remaining cases are then not run either.
            ASSERT_EQ(run.texts.size(), 2u) << c.why;
            const std::string& waiting = run.texts[0];
            // For steps of 0.25 from 0 to 1 this is row 7 + 4 = 11, and row 12 must be blank. A
            // loop that went one step too far would write there.
            EXPECT_EQ(Row(waiting, 7 + c.additions), Padded(c.last_line)) << c.why;
            EXPECT_EQ(Row(waiting, 8 + c.additions), std::string(80, ' ')) << c.why << ": no further value";
            EXPECT_EQ(Row(waiting, 24), std::string(80, ' ')) << c.why << ": the wait shows no prompt";
            EXPECT_EQ(run.texts[1], Blank()) << c.why << ": Enter clears the screen";
        } else {
            // No key follows the step, so the run can only end by waiting. The prompt in row 24
            // shows that none of the first 16 additions met the end value; later pages are not
            // looked at.
            const auto run = RunCountloop(params);
            EXPECT_EQ(run.exit_code, 124) << c.why;
            EXPECT_EQ(Row(run.final_text(), 24), Padded(kPrompt)) << c.why << ": reached the page break";
        }
    }
}

TEST(Countloop, StepZeroRepeatsTheValuePageAfterPage) {
    // Space answers the first page break, the snapshot shows the second page at its own break, and
    // Esc ends the program there.
    const auto run = RunCountloop("5{Enter}6{Enter}0{Enter}{Space}{Snap}{Esc}");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 2u);
    const char* v = "x =  5.0000000000E+00";
    // From the second page on, values start in row 1, so a page holds 23 of them: additions 17 to
    // 39 here. The three parameters are repeated beside rows 2 to 4, because the entries scrolled
    // out of sight with the first page's clear.
    EXPECT_EQ(run.texts[0], Screen({
                                v,
                                "x =  5.0000000000E+00                       Anfangswert  :  5.0000000000E+00",
                                "x =  5.0000000000E+00                       Endwert      :  6.0000000000E+00",
                                "x =  5.0000000000E+00                       Schrittweite :  0.0000000000E+00",
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                v,
                                kPrompt,
                            }));
    EXPECT_EQ(run.texts[1], Blank()) << "Esc ends at once";
}

TEST(Countloop, MalformedEntriesRingTheBellAndAreTypedAgain) {
    // The list mixes two kinds of rejection: entries that are not a number, such as "1E" or "-",
    // and well-formed numbers that are too large, 2E38 and 1E64. 1E38 is still accepted, as the
    // overflow test shows.
    const char* cases[] = {"2E38", "1.5abc", "abc", "1E", "-", "1E64"};
    for (const char* bad : cases) {
        // The bad entry goes to the first prompt. The 1, 2 and 1 after it must then become start,
        // end and step, so the loop ends after a single addition.
        const auto run = RunCountloop(std::string(bad) + "{Enter}1{Enter}2{Enter}1{Enter}{Snap}{Enter}");
        EXPECT_EQ(run.exit_code, 0) << bad;
        ASSERT_EQ(run.texts.size(), 2u) << bad;
        EXPECT_EQ(run.texts[0], Screen({
                                    kHeading1,
                                    kHeading2,
                                    "Anfangswert : 1",
                                    "Endwert     : 2",
                                    "Schrittweite: 1",
                                    "",
                                    "x =  1.0000000000E+00",
                                    "x =  2.0000000000E+00",
                                }))
            << bad << ": erased and typed again behind the prompt";
        // Exactly one bell per rejected entry: the log is compared as a whole, so a second one
        // would fail.
        EXPECT_EQ(run.log, "0 bell\n") << bad;
    }
}

TEST(Countloop, SecondNumberOnAMalformedLineIsTakenWithoutTyping) {
    // Only "abc" is rejected. The 5 behind it is still waiting on the same line and becomes the
    // start value without another key.
    const auto run = RunCountloop("abc 5{Enter}6{Enter}1{Enter}{Snap}{Enter}");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 2u);
    // The erased entry leaves the cursor behind the first prompt, and no new Enter moves it down,
    // so the second prompt continues in row 3. Everything below stands one row higher than usual,
    // with the start value in row 6.
    EXPECT_EQ(run.texts[0], Screen({
                                kHeading1,
                                kHeading2,
                                "Anfangswert : Endwert     : 6",
                                "Schrittweite: 1",
                                "",
                                "x =  5.0000000000E+00",
                                "x =  6.0000000000E+00",
                            }));
    EXPECT_EQ(run.log, "0 bell\n");
}

TEST(Countloop, EmptyLineIsPassedOverAndShiftsTheRows) {
    const auto run = RunCountloop("{Enter}0{Enter}1{Enter}0.25{Enter}{Snap}{Enter}");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 2u);
    // The empty line's Enter moves the cursor to row 4 and the prompt is not repeated, so the 0
    // stands alone there. The values begin in row 8 instead of row 7.
    EXPECT_EQ(run.texts[0], Screen({
                                kHeading1,
                                kHeading2,
                                "Anfangswert : ",
                                "0",
                                "Endwert     : 1",
                                "Schrittweite: 0.25",
                                "",
                                "x =  0.0000000000E+00",
                                "x =  2.5000000000E-01",
                                "x =  5.0000000000E-01",
                                "x =  7.5000000000E-01",
                                "x =  1.0000000000E+00",
                            }));
    EXPECT_EQ(run.log, "") << "no bell: an empty line is not an error";
}

TEST(Countloop, BackspaceCorrectsAnEntry) {
    const auto run = RunCountloop("9{Bksp}0{Enter}1{Enter}0.5{Enter}{Snap}{Enter}");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(Row(run.texts.at(0), 3), Padded("Anfangswert : 0"));
    // Two additions of 0.5 lead from 0 to 1, hence row 7 + 2. A start value of 90 or 9 would put
    // another value here.
    EXPECT_EQ(Row(run.texts.at(0), 9), Padded("x =  1.0000000000E+00"));
}

TEST(Countloop, TabSeparatesNumbersAndEchoesToTheNextTabStop) {
    struct Case {
        const char* end_entry;
        const char* row4; // as echoed, before the program goes on
        const char* why;
    };
    // The prompt takes 14 columns, so an entry starts in column 15. In the first case the 1 stands
    // in column 15, the tab fills column 16 and the 2 lands in column 17.
    const Case cases[] = {
        {"1{Tab}2", "Endwert     : 1 2", "the tab after column 16 fills up to column 17"},
        {"1{Tab}{Tab}2", "Endwert     : 1         2", "two tabs: stops at columns 17 and 25"},
        {"{Tab}1", "Endwert     :   1", "a leading tab is a separator too"},
        {"1{Tab}{Bksp}{Bksp}1", "Endwert     : 1", "Backspace takes back the whole tab"},
    };
    for (const Case& c : cases) {
        const auto run = RunCountloop(std::string("0{Enter}") + c.end_entry + "{Enter}0.5{Enter}{Snap}{Enter}");
        EXPECT_EQ(run.exit_code, 0) << c.why;
        ASSERT_EQ(run.texts.size(), 2u) << c.why;
        EXPECT_EQ(Row(run.texts[0], 4), Padded(c.row4)) << c.why;
        // With start 0 and step 0.5 the second addition gives 1 in row 9. This also shows that a 2
        // typed behind a valid end value is dropped: taken as the step, it would have put 2 in row
        // 8. Behind a rejected entry the rest of the line is kept instead.
        EXPECT_EQ(Row(run.texts[0], 9), Padded("x =  1.0000000000E+00")) << c.why << ": the end value is 1";
        EXPECT_EQ(Row(run.texts[0], 10), std::string(80, ' ')) << c.why << ": and the loop stopped there";
    }
}

TEST(Countloop, RejectedWrappedEntryIsErasedOnEveryRowItUsed) {
    // 100 digits from column 15 fill row 4 and wrap onto row 5; the number is
    // too large, so both rows are erased and the entry is typed again.
    const std::string digits = "3" + std::string(99, '1');
    const auto run = RunCountloop("0{Enter}" + digits + "{Enter}3{Enter}1{Enter}{Snap}{Enter}");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 2u);
    // Columns 15 to 80 of row 4 take 66 digits and row 5 the other 34. If only row 4 were erased,
    // digits would remain in row 5 to the right of the step's entry.
    EXPECT_EQ(run.texts[0], Screen({
                                kHeading1,
                                kHeading2,
                                "Anfangswert : 0",
                                "Endwert     : 3",
                                "Schrittweite: 1",
                                "",
                                "x =  0.0000000000E+00",
                                "x =  1.0000000000E+00",
                                "x =  2.0000000000E+00",
                                "x =  3.0000000000E+00",
                            }));
    EXPECT_EQ(run.log, "0 bell\n");
}

// An entry whose Enter (or wrapping) scrolls the screen: the entry's row has
// moved up, and that row is erased, not the row the entry started on.
TEST(Countloop, RejectedEntryThatScrolledIsErasedWhereItMovedTo) {
    struct Case {
        std::string entry;
        int scrolls; // by the rejected entry: its prompt row moves from 25 up by this
        const char* why;
    };
    // Both entries start in row 25, so each line feed moves the whole screen. The long one needs
    // two, one for the wrap and one for its Enter.
    const Case cases[] = {
        {"abc", 1, "its Enter scrolled once"},
        {"3" + std::string(99, '1'), 2, "it wrapped past row 25, and its Enter scrolled again"},
    };
    for (const Case& c : cases) {
        // 22 empty lines bring the start value to row 25; its Enter scrolls.
        const auto run = RunCountloop("{Enter*22}0{Enter}" + c.entry + "{Enter}");
        EXPECT_EQ(run.exit_code, 124) << c.why;
        std::string expected;
        for (int row = 1; row <= 25; ++row) {
            // Rows are numbered as if the screen had not scrolled, which puts the end prompt in
            // row 26. For "abc", row 24 maps to 24 + 1 + 1 = 26 and holds the prompt, and row 1
            // maps to 3. With two scrolls row 1 maps to 4, so the first prompt is gone.
            const int before_scrolling = row + 1 + c.scrolls; // the start value's Enter scrolled once
            expected += Padded(before_scrolling == 3    ? "Anfangswert :"
                               : before_scrolling == 25 ? "0"
                               : before_scrolling == 26 ? "Endwert     :"
                                                        : "") +
                        "\n";
        }
        EXPECT_EQ(run.final_text(), expected) << c.why;
        EXPECT_EQ(run.log, "0 bell\n") << c.why;
    }
    // The next entry is typed behind the prompt where it stands now.
    const auto run = RunCountloop("{Enter*22}0{Enter}abc{Enter}5{Enter}");
    // The rejected entry's Enter moved the prompt from row 25 to row 24. The Enter after 5
    // therefore reaches row 25 without scrolling, and the next prompt appears there.
    EXPECT_EQ(Row(run.final_text(), 24), Padded("Endwert     : 5"));
    EXPECT_EQ(Row(run.final_text(), 25), Padded("Schrittweite:"));
}

TEST(Countloop, FunctionKeyAtAPageBreakCountsAsTwoKeys) {
    // Its 0 continues the loop, its scan code answers the next page break at
    // once: the run waits at the third page break, as after two Spaces.
    const auto with_f1 = RunCountloop("0{Enter}1{Enter}0.1{Enter}{F1}{Snap}");
    // This run stops at the third page break because its script is used up, so its final screen
    // serves as the expected one.
    const auto with_spaces = RunCountloop("0{Enter}1{Enter}0.1{Enter}{Space}{Space}");
    EXPECT_EQ(with_f1.exit_code, 124);
    ASSERT_EQ(with_f1.texts.size(), 2u) << "the snapshot is taken at the third page break";
    EXPECT_EQ(with_f1.texts[0], with_spaces.final_text());
    EXPECT_EQ(Row(with_f1.texts[0], 1), Padded("x =  4.0000000000E+00")) << "addition 40 opens the third page";
    // Row 23 of the third page is addition 62. By then the rounding errors of the tenths have
    // added up far enough to show in the printed digits: 6.1999999999 instead of 6.2.
    EXPECT_EQ(Row(with_f1.texts[0], 23), Padded("x =  6.1999999999E+00"));
}

TEST(Countloop, EndValueOnThePageFillingLine) {
    // 16 additions fill the first page: the page break comes first, then the
    // silent wait for Enter on the cleared screen.
    const auto run = RunCountloop("0{Enter}16{Enter}1{Enter}{Snap}{Space}{Snap}{Enter}");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 3u);
    EXPECT_EQ(Row(run.texts[0], 23), Padded("x =  1.6000000000E+01"));
    EXPECT_EQ(Row(run.texts[0], 24), Padded(kPrompt));
    EXPECT_EQ(run.texts[1], Blank()) << "waits for Enter on the empty screen";
    EXPECT_EQ(run.texts[2], Blank());
}

TEST(Countloop, EscAtAPageBreakEndsAtOnce) {
    // No key follows Esc. If the program went on to the silent wait for Enter, the exit code would
    // be 124 instead of 0.
    const auto run = RunCountloop("0{Enter}1{Enter}0.1{Enter}{Esc}");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 1u);
    EXPECT_EQ(run.final_text(), Blank());
}

TEST(Countloop, OverflowIsRuntimeError205) {
    // 1E38 is accepted as an entry, but the first addition would give 2E38, which is too large.
    // The start value is already on the screen by then, and the message follows in row 8 as well
    // as on standard output.
    const auto run = testsupport::RunHeadless("countloop", "1E38{Enter}1{Enter}1E38{Enter}");
    EXPECT_EQ(run.exit_code, 205);
    EXPECT_EQ(run.standard_output, "Runtime error 205 at 0001:0000.\n");
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(run.final_text(), Screen({
                                    kHeading1,
                                    kHeading2,
                                    "Anfangswert : 1E38",
                                    "Endwert     : 1",
                                    "Schrittweite: 1E38",
                                    "",
                                    "x =  1.0000000000E+38",
                                    "Runtime error 205 at 0001:0000.",
                                }));
}

} // namespace
