// The announcer's news from one screen to the next: what it tells, what it
// leaves out (the unchanged, the echo of typed keys) and how it stays short.
#include "platform/access/announcer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Announcer;
using Lines = std::vector<std::string>;

// One look at the screen. The typed keys are reported first, then the lines are shown, and the
// result must equal `told`; an empty `told` means silence.
struct Step {
    std::string typed; // typed before this look; '\b' is Backspace
    Lines lines;
    std::string told;
};

// The steps of a case share one announcer, so each look is judged against the screen of the step
// before it.
struct Case {
    const char* name;
    std::vector<Step> steps;
};

// `from` lets a second page continue the first: Numbered(23, 23) runs from x = 23 to x = 45, so
// none of its lines repeats one of Numbered(23).
Lines Numbered(int count, int from = 0) {
    Lines lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("x = " + std::to_string(from + i));
    return lines;
}

Lines With(Lines lines, const std::string& last) {
    lines.push_back(last);
    return lines;
}

// Three new lines are read out in full, while 23 or 24 are summed up by their count and the last
// new line. A prompt that stayed in place is neither counted nor taken as the last line.
const std::vector<Case> kCases = {
    {"the first look tells every line that is not blank",
     {{"", {"Titel", "", "Anfangswert :"}, "Titel\nAnfangswert :"}}},
    {"nothing new tells nothing", {{"", {"a", "b"}, "a\nb"}, {"", {"a", "b"}, ""}}},
    {"a line that grew tells what it gained",
     {{"", {"Endwert :", ""}, "Endwert :"}, {"", {"Endwert : 12 Ende", ""}, "12 Ende"}}},
    {"the echo of typed keys is not told",
     {{"", {"Anfangswert :"}, "Anfangswert :"}, {"0,5", {"Anfangswert : 0,5"}, ""}}},
    {"after a Backspace the echo is what is left", {{"", {"C = "}, "C ="}, {"12\b3", {"C = 13"}, ""}}},
    {"what follows the echo is told", {{"", {"a="}, "a="}, {"2", {"a=2", "ACHTUNG: a<>0"}, "ACHTUNG: a<>0"}}},
    {"a line that changed wholly is told wholly", {{"", {"Fall 1"}, "Fall 1"}, {"", {"Fall 2"}, "Fall 2"}}},
    {"a row scrolled up is not new, the row below it is",
     {{"", {"a", "b", "c"}, "a\nb\nc"}, {"", {"b", "c", "d"}, "d"}}},
    {"a page of values is told by its count and its last line",
     {{"", {"Seite"}, "Seite"},
      {"", With(Numbered(23), "Weiter mit ENTER"), "24 neue Zeilen, zuletzt: Weiter mit ENTER"}}},
    {"the next page: its prompt stayed and is not new",
     {{"", With(Numbered(23), "Weiter"), "24 neue Zeilen, zuletzt: Weiter"},
      {"", With(Numbered(23, 23), "Weiter"), "23 neue Zeilen, zuletzt: x = 45"}}},
    {"a few lines are read out as they are", {{"", {"1"}, "1"}, {"", {"1", "2", "3", "4"}, "2\n3\n4"}}},
    {"blanks around a text are not told", {{"", {"   Mitte   "}, "Mitte"}}},
};

TEST(Announcer, TellsWhatIsNew) {
    for (const Case& c : kCases) {
        // A fresh announcer for each case, so that its first look has no earlier screen to compare
        // with.
        Announcer announcer;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            for (const char ch : step.typed) {
                // Backspace has its own call because it takes back a typed character: "12\b3"
                // leaves "13" as the expected echo.
                if (ch == '\b')
                    announcer.TypedBackspace();
                else
                    announcer.Typed(std::string(1, ch));
            }
            EXPECT_EQ(announcer.Look(step.lines), step.told) << c.name << ", look " << i + 1;
        }
    }
}

TEST(Announcer, CutsALongAnnouncementAtAWord) {
    Announcer announcer;
    std::string line;
    while (line.size() < 3 * Announcer::kMaxLength)
        line += "Wort ";
    const std::string told = announcer.Look({line});
    // The limit counts bytes: the 4 extra are the blank and the ellipsis, which takes three bytes
    // in UTF-8.
    EXPECT_LE(told.size(), Announcer::kMaxLength + 4);
    // The text consists of one repeated word, so a cut inside a word would leave a fragment such
    // as "Wo" before the ellipsis.
    EXPECT_EQ(told.substr(told.size() - std::string("Wort …").size()), "Wort …");
}

} // namespace
