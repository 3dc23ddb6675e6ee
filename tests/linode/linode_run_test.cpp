// linode under the headless host, in process: the title and the menu as text
// dumps, the stage of every case as pixels, the entry field for C read back
// from the picture with the 8x8 font, and the ends of a stage and of the
// program; the failures to start graphics as runs of the binary.
#include "linode/linode.h"
#include "tests/support/headless_run.h"
#include "tests/support/inprocess_run.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::HeadlessResult;
using testsupport::kBlack;
using testsupport::kLightCyan;
using testsupport::kLightGreen;
using testsupport::kLightRed;
using testsupport::kMonochromeLit;
using testsupport::Padded;
using testsupport::Rgb;
using testsupport::RgbImage;
using testsupport::RunOptions;
using testsupport::Screen;
using testsupport::TextAt;

// The 22 rows down to the last one with text, without trailing blanks; the title test pads them
// and adds the empty rows below.
const std::vector<std::string_view> kTitle = {
    "                                                   Fachgruppe Mathematik",
    "",
    "",
    "    Demonstration  zum  Thema",
    "",
    "",
    "",
    "",
    "              G E W Ö H N L I C H E",
    "",
    "                   L I N E A R E",
    "",
    "                        D I F F E R E N T I A L G L E I C H U N G",
    "",
    "                             1 .  O R D N U N G",
    "",
    "",
    "",
    "    zeigt",
    "",
    "",
    "         Richtungsfeld, Spezielle Lösungen und Einfluß der Störfunktion.",
};

// The expected menu differs between states only in the character after "Fall =", which is ? while
// no case is chosen. The lone 2 and x rows are the raised exponents of the equations below them.
std::string MenuScreen(char choice) {
    const std::string prompt = std::string("              Fall = ") + choice;
    return Screen({
        "",
        "",
        "",
        "              D I F F E R E N T I A L G L E I C H U N G",
        "",
        "",
        "                   y' - y  =  0            .....  0",
        "",
        "",
        "                   y' - y  =  x            .....  1",
        "",
        "                               2",
        "                   y' - y  =  x            .....  2",
        "",
        "                               x",
        "                   y' - y  =  e            .....  3",
        "",
        "",
        "                   y' - y  =  sin x        .....  4",
        "",
        "",
        prompt,
    });
}

// n beeps of 880 Hz for 500 ms from the start of the virtual clock.
std::string Beeps(int n) {
    std::string log;
    // Each beep starts where the one before ended, because only the delays move the clock. For n =
    // 2 the sounds start at 0 and 500 and stop at 500 and 1000. For n = 0 the log is empty, so
    // comparing with Beeps(0) demands that nothing was logged at all.
    for (int i = 0; i < n; ++i) {
        const std::string t = std::to_string(500 * i);
        log += t + " sound 880\n" + t + " delay 500\n" + std::to_string(500 * (i + 1)) + " nosound\n";
    }
    return log;
}

// The keys decide how a run ends: when they run out while the program still waits, the exit code
// is 124, and when they lead out through the menu it is 0.
HeadlessResult RunLinode(const std::string& keys, const RunOptions& options = {}) {
    return testsupport::RunInProcess(linode::Main, keys, options);
}

// The screen of the stage: where its world points land.
struct Stage {
    // The defaults are the highest pixel numbers of 640x480; the adapter tests put in their own,
    // and the formulas below scale with them.
    int max_x = 639, max_y = 479;

    // The origin lies at 21 of 40 units across, with 4 units to one of x. At 640 pixels x = 0
    // gives 335.475, so column 335, and the square from -3 to 3 covers columns 144 to 527.
    // nearbyint takes ties to even in the default rounding mode, as RoundDevice does.
    int DeviceX(double x) const { return static_cast<int>(std::nearbyint((21 + 4 * x) * max_x / 40.0)); }
    int DeviceY(double y) const { return static_cast<int>(std::nearbyint((12.5 + 4 * y) * max_y / 28.0)); }
    int ScreenX(double x) const { return DeviceX(x); }
    // Device y grows upwards and picture rows grow downwards. The flip comes after the rounding,
    // since flipping first could move a tie by a row: with max_y 479, 2.5 rounds to 2 and gives
    // row 477, whereas 476.5 would round to 476. On 480 rows y = 0 lands on row 265.
    int ScreenY(double y) const { return max_y - DeviceY(y); }
    bool InSquare(int sx, int sy) const {
        // The edges belong to the square. ScreenY(3) is the smaller row because of the flip, so at
        // 640x480 the rows run from 60 to 470.
        return sx >= ScreenX(-3) && sx <= ScreenX(3) && sy >= ScreenY(3) && sy <= ScreenY(-3);
    }
    // Top row of the prompt text: 419 on 480 rows, 289 on 350 and 287 on 348.
    int PromptY() const { return max_y - 60; }
};

Rgb At(const RgbImage& image, const Stage& stage, double x, double y) {
    return image.At(stage.ScreenX(x), stage.ScreenY(y));
}

// Counted in screen cells, not bytes: the ö fills one cell but takes two bytes in UTF-8. The entry
// field therefore starts at column 128.
constexpr int kPromptCells = 16; // "Spez.Lösung C = "

// The text of the entry field: the cells after the prompt up to the first one
// without ink.
std::string FieldText(const RgbImage& image, const Stage& stage, Rgb ink = kLightRed) {
    // Only pixels of the given ink count, so the colour must be the one the prompt is drawn in. An
    // entry with a blank in it would be cut at the blank; the entries tested have none.
    int cells = 0;
    while (testsupport::GlyphAt(image, 8 * (kPromptCells + cells), stage.PromptY(), ink) != testsupport::kNoInk)
        ++cells;
    return TextAt(image, 8 * kPromptCells, stage.PromptY(), ink, cells);
}

// Keys from the start of the program to the first prompt for C of `case_key`.
std::string ToStage(char case_key) { return std::string("x") + case_key + "{Enter}"; }

TEST(LinodeText, TitleScreen) {
    const auto run = RunLinode("");
    EXPECT_EQ(run.exit_code, 124) << "waits for a key";
    std::string want;
    for (std::string_view row : kTitle)
        want += Padded(row) + "\n";
    // The rows below the last title line must be blank too, so leftovers from before the program
    // would show up here.
    for (size_t r = kTitle.size(); r < 25; ++r)
        want += std::string(80, ' ') + "\n";
    EXPECT_EQ(run.final_text(), want);
}

TEST(LinodeText, CaseMenu) {
    // Any key leaves the title; the x used here and in ToStage is not taken as a menu choice, as
    // the ? and the empty log show.
    const auto run = RunLinode("x");
    EXPECT_EQ(run.exit_code, 124);
    EXPECT_EQ(run.final_text(), MenuScreen('?'));
    EXPECT_EQ(run.log, "");
}

TEST(LinodeText, MenuKeys) {
    struct Case {
        const char* keys;
        char shown;
        int beeps;
        const char* why;
    };
    // The rows end without an Esc, so the menu is still waiting and its screen is the final one. A
    // rejected key leaves the choice alone: after 3a the 3 is still shown.
    const Case cases[] = {
        {"{Enter}", '?', 0, "Enter without a choice does nothing and does not sound"},
        {"3", '3', 0, "a case digit is shown"},
        {"24", '4', 0, "the last digit counts"},
        {"3{Bksp}", '?', 0, "Backspace takes the choice back"},
        {"5", '?', 1, "not a case: beep"},
        {"3a", '3', 1, "a letter beeps and keeps the choice"},
        {"{F1}", '?', 2, "an extended key: its 0 and its scan code beep each"},
    };
    for (const Case& c : cases) {
        const auto run = RunLinode(std::string("x") + c.keys);
        EXPECT_EQ(run.exit_code, 124) << c.why;
        EXPECT_EQ(run.final_text(), MenuScreen(c.shown)) << c.why;
        // The whole log is compared, so the number of beeps, their pitch, length and times are all
        // fixed. For F1 the second beep must begin at 500, when the first has ended.
        EXPECT_EQ(run.log, Beeps(c.beeps)) << c.why;
    }
}

TEST(LinodeText, EscEndsTheProgramOnTheTitleAndInTheMenu) {
    // In the last row the first Esc only leaves the stage, and the second one ends the program
    // from the menu.
    const struct {
        std::string keys;
        const char* why;
    } cases[] = {
        {"{Esc}", "on the title screen"},
        {"x{Esc}", "in the menu"},
        {ToStage('1') + "{Esc}{Esc}", "in the menu after a stage"},
    };
    for (const auto& c : cases) {
        const auto run = RunLinode(c.keys);
        EXPECT_EQ(run.exit_code, 0) << c.why;
        EXPECT_EQ(run.final_text(), Screen({})) << c.why << ": the screen is cleared";
        EXPECT_EQ(run.standard_output, "") << c.why;
    }
}

struct WorldPoint {
    double x, y;
};

TEST(LinodeStage, EveryCaseWithOneSolution) {
    struct Case {
        char case_key;
        const char* c;
        WorldPoint on_curve[3]; // vertices of the solution's polyline
        WorldPoint level_mark;  // a grid point of slope 0: a horizontal mark
        bool exponent;          // the header's raised "2" or "x"
    };
    // The field's slope is y plus the right-hand side of the equation, and the level marks are
    // points where that sum is 0: in case 1 at (1, -1) it is -1 + 1, in case 3 at (0, -1) it is -1
    // + e^0. A level mark must also keep clear of the solution, whose red is expected on its own
    // points.
    const Case cases[] = {
        {'0', "1", {{0, 1}, {-1, 0.3679}, {1, 2.7183}}, {-2, 0}, false},           // y = e^x
        {'1', "0", {{0, -1}, {1, -2}, {-2, 1}}, {1, -1}, false},                   // y = -x - 1
        {'2', "0", {{-1, -1}, {0, -2}, {-2, -2}}, {1, -1}, true},                  // y = -x^2 - 2x - 2
        {'3', "1", {{0, 1}, {-1, 0}, {0.5, 2.4731}}, {0, -1}, true},               // y = (1 + x) e^x
        {'4', "0", {{0, -0.5}, {0.75, -0.7068}, {-0.75, -0.0250}}, {0, 0}, false}, // y = -(sin x + cos x) / 2
    };
    const Stage stage;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("case ") + c.case_key + ", C = " + c.c);
        // The picture has to be taken before the first Esc, which returns to the menu in text
        // mode. The second Esc ends the program, giving exit code 0.
        const auto run = RunLinode(ToStage(c.case_key) + c.c + "{Enter}{Snap}{Esc}{Esc}");
        EXPECT_EQ(run.exit_code, 0);
        // Fatal, because the snapshot is read by index next; it is the first image, ahead of the
        // one left by the end of the run.
        ASSERT_EQ(run.images.size(), 2u);
        const RgbImage& image = run.images[0];
        ASSERT_EQ(image.width, 640);
        ASSERT_EQ(image.height, 480);

        for (const WorldPoint& p : c.on_curve)
            EXPECT_EQ(At(image, stage, p.x, p.y), kLightRed) << "solution at x = " << p.x;
        // The three probes span about 13 pixels of a single row, so a mark with a noticeable slope
        // would miss the outer two.
        for (double dx : {-0.1, 0.0, 0.1})
            EXPECT_EQ(At(image, stage, c.level_mark.x + dx, c.level_mark.y), kLightGreen)
                << "horizontal field mark at " << c.level_mark.x << ", " << c.level_mark.y;
        // The axes are probed just outside the square, where neither field marks nor the solution
        // can cover them.
        EXPECT_EQ(At(image, stage, -3.1, 0), kLightCyan) << "x axis left of the square";
        EXPECT_EQ(At(image, stage, 3.1, 0), kLightCyan) << "x axis right of the square";
        EXPECT_EQ(At(image, stage, 3.525, 0), kLightCyan) << "tip of the x arrow";
        EXPECT_EQ(At(image, stage, 0, -3.1), kLightCyan) << "y axis below the square";
        EXPECT_EQ(At(image, stage, 0, 3.4), kLightCyan) << "tip of the y arrow";

        // Outside the clip square only the two screen texts have the colours
        // of field and solution.
        int green = 0, red = 0, raised = 0;
        std::vector<std::string> strays; // pixels where their colour does not belong
        // At most five strays are kept, so that a clipping error does not flood the message with
        // thousands of pixels; the list is compared with an empty one after the scan.
        auto stray = [&](const char* what, int x, int y) {
            if (strays.size() < 5)
                strays.push_back(std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y));
        };
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const Rgb p = image.At(x, y);
                const bool in_square = stage.InSquare(x, y);
                if (p == kLightGreen) {
                    ++green;
                    // The 14 cells of "Richtungsfeld:" are 112 pixels wide and 8 rows high,
                    // starting at row 90.
                    const bool in_label = x < 8 * 14 && y >= 90 && y < 98;
                    if (!in_square && !in_label)
                        stray("field", x, y);
                } else if (p == kLightRed) {
                    ++red;
                    // The prompt band is exempt across the whole width, so red pixels in these 8
                    // rows are not reported as strays.
                    const bool in_prompt = y >= stage.PromptY() && y < stage.PromptY() + 8;
                    if (!in_square && !in_prompt)
                        stray("solution", x, y);
                } else if (p == kLightCyan) {
                    // Counts axis-coloured pixels in a small box at the upper right, columns from
                    // 553 and rows 5 to 12 at 640x480, where only a raised exponent of the
                    // equation in the header puts ink.
                    raised += x >= stage.ScreenX(3.4) && y <= stage.ScreenY(3.7) && y >= stage.ScreenY(3.8);
                } else if (!(p == kBlack)) {
                    stray("other colour", x, y);
                }
            }
        EXPECT_EQ(strays, std::vector<std::string>{}) << "field and solution stay inside the clip square";
        // That is about ten pixels per mark, a floor that still allows for marks covered by the
        // solution or cut at the edge.
        EXPECT_GT(green, 6000) << "625 marks";
        EXPECT_GT(red, 300);
        EXPECT_EQ(raised > 0, c.exponent) << "raised exponent in the header";
        EXPECT_EQ(TextAt(image, 0, 90, kLightGreen, 14), "Richtungsfeld:");
        // One cell more than the prompt, which is enough because each C in the table is a single
        // character.
        EXPECT_EQ(TextAt(image, 0, stage.PromptY(), kLightRed, kPromptCells + 1),
                  std::string("Spez.Lösung C = ") + c.c);
    }
}

TEST(LinodeStage, EntryFieldEditing) {
    struct Case {
        const char* keys;
        const char* shown;
        int beeps;
        const char* why;
    };
    // After Enter the old entry stays in the field, and the next key decides its fate: a character
    // starts a new entry, Backspace shortens the old one. From 2.5 three Backspaces give 2., then
    // 2, then ?. The ? stands for an empty field and is not part of the number typed after it.
    const Case cases[] = {
        {"", "?", 0, "the first prompt of a stage shows ?"},
        {"2.5", "2.5", 0, "typed characters are appended"},
        {"2.5{Enter}", "2.5", 0, "the next prompt shows the last entry"},
        {"2.5{Enter}1", "1", 0, "the first character replaces the old text"},
        {"2.5{Enter}{Bksp}", "2.", 0, "Backspace edits the old text instead"},
        {"2.5{Enter}{Bksp}{Bksp}{Bksp}", "?", 0, "down to ? again"},
        {"7{Bksp}", "?", 0, "Backspace on one character leaves ?"},
        {"7{Bksp}3", "3", 0, "which the next character replaces"},
        {"{Bksp}", "?", 0, "Backspace on ?"},
        {"-.e+E", "-.e+E", 0, "the whole character set of a number"},
        {"1x", "1", 1, "other keys beep"},
    };
    const Stage stage;
    for (const Case& c : cases) {
        // The snapshot shows the field while its prompt is still open, so a row without Enter sees
        // the text just typed and a row with Enter sees the following prompt.
        const auto run = RunLinode(ToStage('0') + c.keys + "{Snap}{Esc}{Esc}");
        EXPECT_EQ(run.exit_code, 0) << c.keys;
        ASSERT_EQ(run.images.size(), 2u) << c.keys;
        EXPECT_EQ(FieldText(run.images[0], stage), c.shown) << c.keys << ": " << c.why;
        EXPECT_EQ(run.log, Beeps(c.beeps)) << c.keys;
    }
}

TEST(LinodeStage, EntriesThatEndTheStage) {
    // More digits than the field holds. The 255 that are kept still make a number near 1.1E254,
    // which an extended value can hold but a Real6, ending near 1.7E38, cannot.
    const std::string digits_300(300, '1');
    const struct {
        std::string keys;
        const char* why;
    } cases[] = {
        {"999{Enter}", "the end value"},
        {"{Esc}", "Esc"},
        {"{Enter}", "the untouched ?"},
        {"1e{Enter}", "exponent without digits"},
        {"+{Enter}", "a sign alone"},
        {"--5{Enter}", "two signs"},
        {"1e4999{Enter}", "exponent too large"},
        {"1e40{Enter}", "beyond the Real6 range: not a usable number"},
        {"-1e40{Enter}", "beyond the Real6 range, negative"},
        {"2{Enter}1e40{Enter}", "also after a drawn solution"},
        {digits_300 + "{Enter}", "the field keeps 255 digits: beyond the Real6 range"},
    };
    for (const auto& c : cases) {
        // Only one Esc follows the snapshot, as the entry itself must already have ended the
        // stage. If it had not, that Esc would merely return to the menu and the exit code would
        // be 124.
        const auto run = RunLinode(ToStage('2') + c.keys + "{Snap}{Esc}");
        EXPECT_EQ(run.exit_code, 0) << c.keys << ": " << c.why;
        ASSERT_EQ(run.texts.size(), 2u) << c.keys;
        // The menu starts afresh: the 2 that led to the stage is no longer shown.
        EXPECT_EQ(run.texts[0], MenuScreen('?')) << c.keys << ": back in the menu";
        // The text screen is 400 pixels high and the VGA stage 480, so the height tells the two
        // modes apart.
        EXPECT_EQ(run.images[0].height, 400) << c.keys << ": in text mode";
        EXPECT_EQ(run.standard_output, "") << c.keys;
        // A refused entry ends the stage silently, and the digits beyond the field's 255 are
        // dropped without a beep as well.
        EXPECT_EQ(run.log, "") << c.keys << ": no sound";
    }
}

TEST(LinodeStage, NextStageStartsWithQuestionMark) {
    const Stage stage;
    // The 2.5 is typed but not entered before Esc. A new stage must show ? again, whereas a
    // further prompt within one stage shows the last entry.
    const auto run = RunLinode(ToStage('0') + "2.5{Esc}1{Enter}{Snap}{Esc}{Esc}");
    ASSERT_EQ(run.images.size(), 2u);
    EXPECT_EQ(FieldText(run.images[0], stage), "?");
}

TEST(LinodeStage, AcceptedEntriesThatDrawNothing) {
    const struct {
        const char* entry;
        const char* why;
    } cases[] = {
        {"150", "|C| >= 100"},
        {"-100", "C = -100"},
        {"100", "C = 100"},
        {"99.9", "drawn, but above the square all the way"},
    };
    const Stage stage;
    for (const auto& c : cases) {
        const auto run = RunLinode(ToStage('0') + c.entry + "{Enter}{Snap}{Esc}{Esc}");
        ASSERT_EQ(run.images.size(), 2u) << c.entry;
        const RgbImage& image = run.images[0];
        EXPECT_EQ(FieldText(image, stage), c.entry) << c.why << ": the next prompt follows";
        int red = 0;
        // The scan stops above the prompt, whose own red text would otherwise be counted.
        for (int y = 0; y < stage.PromptY(); ++y)
            for (int x = 0; x < image.width; ++x)
                red += image.At(x, y) == kLightRed;
        EXPECT_EQ(red, 0) << c.entry << ": " << c.why;
    }
}

TEST(LinodeStage, EntriesReadAsZero) {
    const Stage stage;
    // A lone point counts as 0, and 1e-40 lies below half the smallest Real6 and becomes 0 when
    // narrowed. The solution then runs along y = 0, so its red must win over whatever else is
    // drawn on that row.
    for (const char* entry : {".", "-.", "0", "1e-40"}) {
        const auto run = RunLinode(ToStage('0') + entry + "{Enter}{Snap}{Esc}{Esc}");
        ASSERT_EQ(run.images.size(), 2u) << entry;
        for (double x : {-2.5, -1.0, 1.0, 2.875})
            EXPECT_EQ(At(run.images[0], stage, x, 0), kLightRed)
                << entry << ": C = 0 in case 0 is the x axis, at x = " << x;
    }
}

TEST(LinodeAdapters, StageOnEgaAndHercules) {
    struct Case {
        const char* adapter;
        Stage stage;
        Rgb solution, field;
        const char* why;
    };
    // On Hercules the solution and the field share one colour, so there the probes show only that
    // a pixel is lit, not which of the two drew it.
    const Case cases[] = {
        {"ega", {639, 349}, kLightRed, kLightGreen, "EGA: 640x350 in colour"},
        {"herc", {719, 347}, kMonochromeLit, kMonochromeLit, "Hercules: 720x348, all in the default colour"},
    };
    for (const Case& c : cases) {
        const auto run = RunLinode(ToStage('1') + "0{Enter}{Snap}{Esc}{Esc}", testsupport::OnAdapter(c.adapter));
        EXPECT_EQ(run.exit_code, 0) << c.why;
        ASSERT_EQ(run.images.size(), 2u) << c.why;
        const RgbImage& image = run.images[0];
        // The size is settled first, because the world points are turned into pixels with the
        // expected max_x and max_y and would miss their targets in another mode.
        ASSERT_EQ(image.width, c.stage.max_x + 1) << c.why;
        ASSERT_EQ(image.height, c.stage.max_y + 1) << c.why;
        for (double x : {-1.0, 0.0, 1.0}) // y = -x - 1
            EXPECT_EQ(At(image, c.stage, x, -x - 1), c.solution) << c.why << ": solution at x = " << x;
        // The slope y + x is 0 at (1, -1), and the solution passes at y = -2 there, well clear of
        // the mark.
        EXPECT_EQ(At(image, c.stage, 1, -1), c.field) << c.why << ": horizontal mark";
        EXPECT_EQ(FieldText(image, c.stage, c.solution), "0") << c.why;
        EXPECT_EQ(TextAt(image, 0, 90, c.field, 14), "Richtungsfeld:") << c.why;
    }
}

TEST(LinodeAdapters, GraphicsStartFailures) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        int exit_code;
        const char* standard_output;
        const char* why;
    };
    // Each row sets a single variable. The Hercules row names no adapter, so the program needs
    // both drivers registered whichever adapter is in use. Without an adapter the message goes to
    // standard output with exit code 1, while a missing driver ends with exit code 0 and no text.
    const Case cases[] = {
        {{{"MATHDEMO_ADAPTER", "none"}},
         1,
         "Graphics error: graphics not initialized (InitGraph missing or failed)\n",
         "no adapter: the first graphics operation ends the program"},
        {{{"MATHDEMO_FAULT", "register:EGA/VGA"}}, 0, "", "EGA/VGA driver not registered: silent end"},
        {{{"MATHDEMO_FAULT", "register:Herc"}}, 0, "", "Hercules driver not registered: silent end"},
    };
    for (const Case& c : cases) {
        // The keys would lead into a stage; a run that reached it would wait for an entry and end
        // with 124, which none of the rows accepts.
        const auto run = testsupport::RunHeadless("linode", ToStage('0'), RunOptions{c.env});
        EXPECT_EQ(run.exit_code, c.exit_code) << c.why;
        EXPECT_EQ(run.standard_output, c.standard_output) << c.why;
        EXPECT_EQ(run.standard_error, "") << c.why;
    }
}

} // namespace
