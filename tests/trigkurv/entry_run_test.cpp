// The coefficient entry of every module under the headless host, in process: prompts,
// labels, hint and fields before the entry, what stays after it, and the
// rejection of invalid values, which starts again at the module's first field.
#include "platform/console/cp437.h"
#include "tests/support/inprocess_run.h"
#include "tests/support/pixels.h"
#include "tests/trigkurv/layout.h"
#include "trigkurv/trigkurv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::AreaDark;
using testsupport::kWhite;
using testsupport::kYellow;
using testsupport::RgbImage;
using testsupport::ShowsText;
using namespace trigkurvtest;

// Drives trigkurv::Main with typed keys and compares the dumped screens with a table that
// describes the entry form of the modules F2 to F9. A Form holds the texts and field columns; the
// two Expect functions turn them into pixel positions, one for a form still waiting, one for a
// form filled in. The test runs a list of entries, takes a picture before the first key and
// another after a rejection, and uses the last picture for the finished form. The log of the same
// run shows how many messages held the program up.
struct Form {
    const char* key;
    const char* input_prompt;
    const char* hint_prompt;
    // Not the same as the length of hint_prompt: kF9 has a prompt of 18 characters but 28 cleared
    // columns.
    int cleared_width; // characters of the prompt column cleared after the entry
    const char* labels;
    const char* hint;        // "" for none
    // Counted from the start of the labels, so that a field begins right behind its equals sign:
    // in kF6 the text b= takes columns 9 and 10, and its field starts at 11.
    std::vector<int> fields; // character columns
};

const Form kF2{"{F2}", "Koeffizient eingeben", "Abschluß mit <Enter>", 20, "a=", "ACHTUNG: a<>0", {2}};
const Form kF3{"{F3}", "Koeffizient eingeben", "Abschluß mit <Enter>", 20, "c=", "ACHTUNG: Winkel in Grad", {2}};
const Form kF4{"{F4}", "Koeffizient eingeben", "Abschluß mit <Enter>", 20, "d=", "", {2}};
const Form kF5{"{F5}", "Koeffizient eingeben", "Abschluß mit <Enter>", 20, "b=", "ACHTUNG: b>0", {2}};
const Form kF6{"{F6}",     "Koeffizienten eingeben", "Abschluß jeweils mit <Enter>",
               28,         "a=       b=       c=",   "ACHTUNG: a<>0;b>0;Winkel in Grad",
               {2, 11, 20}};
const Form kF7{"{F7}",     "Koeffizienten eingeben",  "Abschluß jeweils mit <Enter>",
               28,         "a1=       b1=       b2=", "ACHTUNG: a1<>0;b1,b2>0;Winkel in Grad",
               {3, 13, 23}};
const Form kF8{"{F8}", "Koeffizienten eingeben", "Abschluß jeweils mit <Enter>",
               28,     "a=       c2=",           "ACHTUNG: a<>0;Winkel in Grad",
               {2, 12}};
const Form kF9{"{F9}",     "Koeffizienten eingeben",  "Abschluß mit <RET>",
               28,         "b1=       b2=       c2=", "ACHTUNG: b1,b2(ganzzahlig)>0;Winkel in Grad",
               {3, 13, 23}};

// Counts screen cells, not bytes. The letter ß takes two bytes in UTF-8 but one in code page 437,
// so the hint prompt of kF2 gives 20 and not 21; a byte count would look for it 8 pixels too far
// left.
int Length(std::string_view utf8) { return static_cast<int>(platform::Cp437(utf8).size()); }

// The labels start at x = 2 and a character is 8 pixels wide: column 11 lies at x = 90.
int FieldX(int column) { return column * 8 + 2; }

// The form waiting at its first field: prompts, labels and hint in white, the
// cursor in yellow, every field otherwise empty.
void ExpectWaitingAtFirstField(const RgbImage& image, const Form& form, const std::string& context) {
    // The prompts end at the right edge, so their start depends on their length: 20 characters
    // start at 639 - 160 = 479.
    EXPECT_TRUE(ShowsText(image, 639 - Length(form.input_prompt) * 8, kInputRow, form.input_prompt, kWhite)) << context;
    EXPECT_TRUE(ShowsText(image, 639 - Length(form.hint_prompt) * 8, kHintRow, form.hint_prompt, kWhite)) << context;
    EXPECT_TRUE(ShowsText(image, 2, kInputRow, form.labels, kWhite)) << context;
    EXPECT_TRUE(ShowsText(image, 2, kHintRow, form.hint, kWhite)) << context;
    // Without a hint there is no text to compare, so the hint row must be dark instead. The area
    // ends at x = 360, left of the longest hint prompt, which starts at 639 - 28 * 8 = 415.
    if (form.hint[0] == '\0') {
        EXPECT_TRUE(AreaDark(image, 0, kHintRow, 45 * 8, 479)) << context;
    }
    // A field is six cells of 8 pixels, x to x + 47: five characters and the cursor. In the first
    // field the cursor takes the first cell and the other five must be dark.
    for (size_t i = 0; i < form.fields.size(); ++i) {
        const int x = FieldX(form.fields[i]);
        if (i == 0) {
            EXPECT_TRUE(ShowsText(image, x, kInputRow, "_", kYellow)) << context;
            EXPECT_TRUE(AreaDark(image, x + 8, kInputRow, x + 47, kInputRow + 7)) << context;
        } else {
            EXPECT_TRUE(AreaDark(image, x, kInputRow, x + 47, kInputRow + 7)) << context;
        }
    }
}

// The form after the entry: labels and values stay, prompts and hint are
// gone, the drawing keys are written in white.
void ExpectEntered(const RgbImage& image, const Form& form, const std::vector<std::string>& shown,
                   const std::string& context) {
    EXPECT_TRUE(ShowsText(image, 2, kInputRow, form.labels, kWhite)) << context;
    for (size_t i = 0; i < form.fields.size(); ++i) {
        const int x = FieldX(form.fields[i]);
        EXPECT_TRUE(ShowsText(image, x, kInputRow, shown.at(i), kYellow)) << context << " field " << i;
        // Whatever the value leaves free of the six cells must be dark; behind five digits that is
        // just the cell where the cursor stood.
        EXPECT_TRUE(AreaDark(image, x + 8 * static_cast<int>(shown[i].size()), kInputRow, x + 47, kInputRow + 7))
            << context << " field " << i << ": the cursor is gone";
    }
    EXPECT_TRUE(AreaDark(image, 0, kHintRow, 45 * 8, 479)) << context << ": the hint is gone";
    // The place of the old prompt is only partly free afterwards, as the 14 characters of the Esc
    // text start at x = 527. The check stops one pixel before it: 415 to 526 for a cleared width
    // of 28.
    EXPECT_TRUE(AreaDark(image, 639 - form.cleared_width * 8, kHintRow, 639 - 14 * 8 - 1, 479))
        << context << ": the prompt is gone";
    EXPECT_TRUE(ShowsText(image, 639 - 36 * 8, kInputRow, "Zeichnen <Leertaste>  Neue Kurve <n>", kWhite)) << context;
    EXPECT_TRUE(ShowsText(image, 639 - 14 * 8, kHintRow, "Beenden  <Esc>", kWhite)) << context;
}

// Counts the lines of the log and at the same time fails on a line that is not a delay of 2000, so
// an unexpected event cannot be counted as a message. An empty log gives 0.
int Delays(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        EXPECT_NE(line.find(" delay 2000"), std::string::npos) << "unexpected event: " << line;
        ++n;
    }
    return n;
}

TEST(TrigkurvEntry, RejectedValuesAreAskedAgainFromTheFirstField) {
    struct Case {
        const Form& form;
        const char* rejected; // keys up to and including the rejected field
        int rejections;
        const char* accepted;
        // The text left in the fields, not the value: a typed comma stays a comma, and an empty
        // entry shows as 0.
        std::vector<std::string> shown;
        const char* why;
    };
    // The accepted keys have to fill the form from its first field again, even when a later field
    // was rejected. Entries of five characters, such as 99999, come without Enter because the
    // fifth character already ends the field.
    const Case cases[] = {
        {kF2, "{Enter}", 1, "2{Enter}", {"2"}, "Enter at once gives 0, and a must not be 0"},
        {kF2, "1-{Enter}", 1, "-3{Enter}", {"-3"}, "1- is no number: 0"},
        {kF2, "--1{Enter}", 1, "0,5{Enter}", {"0,5"}, "two minus signs: 0; a comma stays a comma"},
        {kF5, "0{Enter}", 1, "1{Enter}", {"1"}, "b = 0"},
        {kF5, "-1{Enter}", 1, "99999", {"99999"}, "b < 0; five digits end the field"},
        {kF6, "0{Enter}", 1, "2{Enter}3{Enter}4{Enter}", {"2", "3", "4"}, "a = 0 is rejected at once"},
        {kF6, "1{Enter}0{Enter}", 1, "2{Enter}3{Enter}4{Enter}", {"2", "3", "4"}, "b = 0: the valid a is asked again"},
        {kF6,
         "1{Enter}0{Enter}1{Enter}{Enter}",
         2,
         "2{Enter}3{Enter}-450{Enter}",
         {"2", "3", "-450"},
         "twice; c takes any value"},
        {kF7, "1{Enter}1{Enter}-2{Enter}", 1, "1{Enter}1{Enter}1{Enter}", {"1", "1", "1"}, "b2 < 0"},
        {kF7, "{Alt+X}{Enter}", 1, "1{Enter}2{Enter}3{Enter}", {"1", "2", "3"}, "a1 = '-' alone: 0"},
        {kF8, "{Enter}", 1, "1{Enter}{Enter}", {"1", "0"}, "a = 0; an empty c2 is 0 and valid"},
        {kF9, "2.5{Enter}", 1, "3.0{Enter}2{Enter}90{Enter}", {"3.0", "2", "90"}, "2.5 is not whole, 3.0 is"},
        {kF9, "1{Enter}0{Enter}", 1, "1{Enter}1{Enter}-90{Enter}", {"1", "1", "-90"}, "b2 = 0"},
        {kF9, "1{Enter}-2{Enter}", 1, "1{Enter}2{Enter}{Enter}", {"1", "2", "0"}, "b2 < 0"},
        {kF3, "", 0, "-9999", {"-9999"}, "c takes any value"},
        {kF4, "", 0, "{Enter}", {"0"}, "d = 0 is valid"},
    };
    for (const Case& c : cases) {
        const std::string context = std::string(c.form.key) + " " + c.rejected + " / " + c.accepted + ": " + c.why;
        // Without a rejection both snapshots would fall on one wait, which
        // dumps once: the second is left out then.
        const bool rejects = *c.rejected != '\0';
        // The x passes the introduction and the form's key opens the module from the menu. The
        // pictures are one for each {Snap} and one from the end of the run: three with a
        // rejection, two without.
        const auto run =
            testsupport::RunInProcess(trigkurv::Main, std::string("x") + c.form.key + "{Snap}" + c.rejected +
                                                          (rejects ? "{Snap}" : "") + c.accepted);
        // The script does not leave the program, so the run ends with 124 and not with the 0 of a
        // normal exit.
        EXPECT_EQ(run.exit_code, 124) << context;
        ASSERT_EQ(run.images.size(), rejects ? 3u : 2u) << context;
        ExpectWaitingAtFirstField(run.images[0], c.form, context + " (first entry)");
        if (rejects)
            ExpectWaitingAtFirstField(run.images[1], c.form, context + " (after the rejection)");
        ExpectEntered(run.images.back(), c.form, c.shown, context);
        EXPECT_EQ(Delays(run.log), c.rejections) << context << ": two seconds per message";
    }
}

} // namespace
