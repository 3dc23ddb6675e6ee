// The console operations on a Machine with a scripted host: writing, attributes,
// the bell, keys, line input with echo, and the pending I/O code.
#include "mathcore/realtext.h"
#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;
using testsupport::ScriptedMachine;

// The machine is a base of the fixture, so each test starts with a blank screen, the start-up
// attribute and an empty key queue. The console calls name no machine; they act on this one.
class ConsoleTest : public ::testing::Test, public ScriptedMachine {
protected:
    // Columns count from 1 and both ends are included. The result holds raw CP437 bytes, so an ä
    // reads as \x84 and not as UTF-8.
    std::string RowText(int row, int first = 1, int last = 80) {
        std::string s;
        for (int c = first; c <= last; ++c)
            s += static_cast<char>(screen().At(c, row).ch);
        return s;
    }
};

TEST_F(ConsoleTest, BellSoundsWithoutMovingTheCursor) {
    GotoXY(15, 3);
    WriteChar(7);
    Write("a\ab");
    // One bell comes from WriteChar(7), the other from the \a inside the string. Only a and b take
    // up columns, which moves the cursor from 15 to 17.
    EXPECT_EQ((std::vector<std::string>{"bell", "bell"}), host().events);
    EXPECT_EQ(RowText(3, 15, 17), "ab ");
    EXPECT_EQ(WhereX(), 17);
    EXPECT_EQ(WhereY(), 3);
}

TEST_F(ConsoleTest, AttributesFollowTheVideoOperations) {
    struct Step {
        void (*apply)();
        uint8_t attr;
        const char* why;
    };
    // The steps build on each other, so their order matters. The low four bits are the foreground,
    // the next three the background, the top one blinks. On 0x1E, colour 4 + 128 gives 0x80 + 0x10
    // + 0x04 = 0x94; background 15 is then cut to 7, giving 0x80 + 0x70 + 0x04 = 0xF4.
    const Step steps[] = {
        {[] {}, 0x07, "start-up attribute: light grey on black"},
        {[] { HighVideo(); }, 0x0F, "intensity bit set"},
        {[] { LowVideo(); }, 0x07, "intensity bit cleared"},
        {[] { TextColor(14); }, 0x0E, "yellow foreground"},
        {[] { TextBackground(1); }, 0x1E, "blue background, foreground kept"},
        {[] { TextColor(4 + 128); }, 0x94, "blink bit kept in the attribute"},
        {[] { TextBackground(15); }, 0xF4, "background limited to 0-7"},
        {[] { NormVideo(); }, 0x07, "back to the start-up attribute"},
    };
    for (const Step& s : steps) {
        s.apply();
        EXPECT_EQ(screen().attribute(), s.attr) << s.why;
    }
    HighVideo();
    Write("h");
    EXPECT_EQ(screen().At(1, 1).attr, 0x0F) << "text takes the attribute in force";
}

TEST_F(ConsoleTest, WritesPadToTheFieldWidthAndNeverCut) {
    struct Case {
        void (*write)();
        const char* shown;
    };
    const Case cases[] = {
        {[] { WriteInt(42, 5); }, "   42"}, {[] { WriteInt(-7, 3); }, " -7"}, {[] { WriteInt(123456, 3); }, "123456"},
        {[] { WriteInt(0); }, "0"},         {[] { Write("ab", 4); }, "  ab"}, {[] { Write("abcdef", 2); }, "abcdef"},
    };
    for (const Case& c : cases) {
        // Clearing also puts the cursor in column 1, which is why the column after the write is
        // the length plus one.
        ClrScr();
        c.write();
        EXPECT_EQ(RowText(1, 1, static_cast<int>(std::string(c.shown).size())), c.shown);
        EXPECT_EQ(WhereX(), static_cast<int>(std::string(c.shown).size()) + 1);
    }
}

TEST_F(ConsoleTest, WriteLnEndsTheLineAndRealsGoThroughTheConsole) {
    GotoXY(10, 4);
    WriteLn("x");
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 5);
    // Width 17 is just filled: a blank, twelve characters of mantissa and four of exponent.
    mathcore::WriteReal(Screen(), mathcore::FromLongInt(1), 17);
    EXPECT_EQ(RowText(5, 1, 17), " 1.0000000000E+00");
}

TEST_F(ConsoleTest, ExtendedKeysGiveZeroThenTheirScanCode) {
    // The extended keys take two reads each, so these three keys answer five calls of ReadKey:
    // 'a', 0, 59, 0, 83.
    host().keys = {Key::Char('a'), FunctionKey(1), Key::Extended(scan::kDel)};
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_TRUE(KeyPressed()) << "the scan code is still waiting";
    EXPECT_EQ(ReadKey(), 59);
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), 83);
    // The second half of the last key has been fetched as well, so nothing is pending any more.
    EXPECT_FALSE(KeyPressed());
}

TEST_F(ConsoleTest, ReadKeyDoesNotEcho) {
    host().Type("q");
    ReadKey();
    EXPECT_EQ(RowText(1, 1, 1), " ");
    EXPECT_EQ(WhereX(), 1);
}

TEST_F(ConsoleTest, LineInputEchoesAndEnterMovesToTheNextRow) {
    GotoXY(15, 3);
    host().Type("12\r");
    EXPECT_EQ(ReadLn(), "12");
    EXPECT_EQ(RowText(3, 15, 17), "12 ");
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 4);
}

TEST_F(ConsoleTest, BackspaceErasesTheLastTypedCharacter) {
    struct Case {
        const char* typed;
        const char* line;
        const char* echo; // row 1 afterwards, first characters
        const char* why;
    };
    // The echoes end in blanks to prove that nothing is left behind the text. In "a\tb" the a
    // stands in column 1, the Tab fills columns 2 to 8 and b lands in 9. In "a\t\bb" the Backspace
    // removes all seven blanks at once, so b follows in column 2.
    const Case cases[] = {
        {"1x\b2\r", "12", "12 ", "typo corrected"},
        {"\b\ba\r", "a", "a  ", "Backspace on an empty line does nothing"},
        {"ab\b\b\b\r", "", "   ", "more Backspaces than characters"},
        {"\x84\r", "\x84", "\x84 ", "German letters are typed as CP437"},
        {"a\x1b"
         "b\r",
         "ab", "ab ", "Esc is not part of a line"},
        {"a\tb\r", "a\tb", "a       b ", "Tab is kept, echoed as blanks up to the tab stop at column 9"},
        {"12345678\tb\r", "12345678\tb", "12345678        b", "from column 9 a Tab goes on to column 17"},
        {"a\t\bb\r", "ab", "ab        ", "Backspace takes back the whole Tab"},
    };
    for (const Case& c : cases) {
        ClrScr();
        host().Type(c.typed);
        EXPECT_EQ(ReadLn(), c.line) << c.why;
        EXPECT_EQ(RowText(1, 1, static_cast<int>(std::string(c.echo).size())), c.echo) << c.why;
    }
}

TEST_F(ConsoleTest, BackspaceStepsBackOverAWrappedLine) {
    // From column 79 the a and b fill row 2 and c wraps to column 1 of row 3. The two Backspaces
    // erase c and then b, which takes the cursor back to column 80 of row 2; Enter then leads to
    // row 3.
    GotoXY(79, 2);
    host().Type("abc\b\b\r");
    EXPECT_EQ(ReadLn(), "a");
    EXPECT_EQ(RowText(2, 79, 80), "a ");
    EXPECT_EQ(RowText(3, 1, 1), " ");
    EXPECT_EQ(WhereY(), 3) << "Enter after the erased wrap goes to the row below";
}

TEST_F(ConsoleTest, ExtendedKeysAreIgnoredInLineInput) {
    // Neither half of an extended key may reach the line: F2 and the left arrow add no character
    // and move no cursor.
    host().keys = {Key::Char('7'), FunctionKey(2), Key::Extended(scan::kLeft), Key::Char('\r')};
    EXPECT_EQ(ReadLn(), "7");
    EXPECT_EQ(RowText(1, 1, 2), "7 ");
}

TEST_F(ConsoleTest, LongLinesStopAtTheBufferSize) {
    // The five characters beyond the limit are dropped, not stored. So one Backspace is enough to
    // free a place in the full line, and the ! takes it.
    host().Type(std::string(TextConsole::kMaxLine + 5, 'x') + "\b!\r");
    const std::string line = ReadLn();
    EXPECT_EQ(line.size(), TextConsole::kMaxLine);
    EXPECT_EQ(line.back(), '!');
}

TEST_F(ConsoleTest, ReadRealTakesTypedLinesAndSkipsEmptyOnes) {
    host().Type("\r  -2.5  \r");
    EXPECT_TRUE(mathcore::Same(mathcore::ReadReal(Keyboard()), mathcore::ParseReal("-2.5").value));
    // Uses up the rest of the line, here the two blanks and the Enter after the number.
    mathcore::ReadLine(Keyboard());
    EXPECT_EQ(mathcore::IoResult(Keyboard()), 0);
    EXPECT_EQ(WhereY(), 3) << "two typed lines, each ended by Enter";
}

TEST_F(ConsoleTest, MalformedNumberLeavesTheRestOfTheLineForTheNextRead) {
    host().Type("abc 5\r");
    mathcore::ReadReal(Keyboard());
    // With the format error pending this call does nothing, so " 5" stays in the line. IoResult
    // below returns the code and clears it, and only then can the next read find the 5.
    mathcore::ReadLine(Keyboard());
    EXPECT_EQ(mathcore::IoResult(Keyboard()), mathcore::RuntimeError::InvalidNumericFormat);
    EXPECT_TRUE(mathcore::Same(mathcore::ReadReal(Keyboard()), mathcore::FromLongInt(5)));
    mathcore::ReadLine(Keyboard());
    EXPECT_EQ(mathcore::IoResult(Keyboard()), 0);
    // Nothing more was typed: the 5 came from the line already read.
    EXPECT_TRUE(host().keys.empty());
}

TEST_F(ConsoleTest, PendingIoCodeBlocksReadsAndWrites) {
    // Set directly, as a failed number input would leave it. From here every console call must do
    // nothing until IoResult fetches the code.
    Keyboard().pending_io = mathcore::RuntimeError::InvalidNumericFormat;
    GotoXY(5, 5);
    Write("lost");
    WriteLn("lost");
    WriteChar(7);
    WriteInt(12, 4);
    mathcore::WriteReal(Screen(), mathcore::FromLongInt(1), 17);
    EXPECT_EQ(RowText(5), std::string(80, ' '));
    EXPECT_EQ(WhereX(), 5);
    EXPECT_TRUE(host().events.empty()) << "not even the bell";

    host().Type("9\r");
    EXPECT_EQ(ReadLn(), "");
    EXPECT_TRUE(mathcore::Same(mathcore::ReadReal(Keyboard()), mathcore::Real6()));
    // Both the 9 and the Enter are still queued, so neither ReadLn nor ReadReal touched the host's
    // keys.
    EXPECT_EQ(host().keys.size(), 2u) << "nothing was read from the keyboard";

    EXPECT_EQ(mathcore::IoResult(Keyboard()), mathcore::RuntimeError::InvalidNumericFormat);
    Write("ok");
    EXPECT_EQ(RowText(5, 5, 6), "ok");
}

TEST_F(ConsoleTest, StandardOutputAppearsAtTheCursorAndGoesToTheHost) {
    // Unlike Write, standard output must get through while a code is pending, or an error message
    // could not be shown.
    Keyboard().pending_io = mathcore::RuntimeError::InvalidNumericFormat;
    GotoXY(3, 8);
    StandardOutput(Cp437("Fehler: \xC3\xA4") + "\r\n");
    EXPECT_EQ(RowText(8, 3, 12), "Fehler: \x84 ");
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 9);
    // The screen receives CP437, the host UTF-8 with a plain line feed in place of CR LF.
    EXPECT_EQ((std::vector<std::string>{"stdout Fehler: \xC3\xA4\n"}), host().events);
}

TEST_F(ConsoleTest, DelayAndSpeakerGoToTheHost) {
    Sound(880);
    Delay(500);
    NoSound();
    Delay(0);
    // Delay(0) leaves no event of its own.
    EXPECT_EQ((std::vector<std::string>{"sound 880", "delay 500", "nosound"}), host().events);
}

TEST_F(ConsoleTest, WaitsPresentTheScreenFirst) {
    host().Type("k");
    // A count from before the read, since earlier calls may have presented the screen already.
    const int before = host().presents;
    ReadKey();
    EXPECT_GT(host().presents, before);
}

} // namespace
