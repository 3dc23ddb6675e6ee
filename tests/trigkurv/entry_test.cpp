// ReadCoefficient on a machine with a scripted keyboard: the value of the typed
// keys and what the field shows when it ends, cell by cell in the 8x8 font.
#include "trigkurv/entry.h"

#include "mathcore/nearest.h"
#include "platform/calls/graphicscalls.h"
#include "tests/support/pixels.h"
#include "tests/support/scripted_host.h"
#include "trigkurv/graphics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mathcore::Real6;

// Types keys into a scripted machine, lets ReadCoefficient read them and checks three things: the
// returned Real6, the pixels of the field, and how many keys are still waiting. The fixture opens
// the graphics screen for a test and closes it afterwards. Type adds keys to the machine's queue,
// so a test can leave some unread for the next call or prove that a field did not take too many.
constexpr int16_t kX = 2 * 8 + 2; // column 2 of the input row
constexpr int16_t kY = 461;
constexpr int kYellow = platform::Yellow;

class ReadCoefficientTest : public ::testing::Test {
protected:
    // Relies on machine_ being a member: it is constructed before this body runs and destroyed
    // after the destructor's body, so the graphics calls on both sides find the machine in place.
    ReadCoefficientTest() { trigkurv::OpenVgaGraphics(); }
    ~ReadCoefficientTest() override { platform::CloseGraph(); }

    void Type(std::string_view script) { machine_.host().Script(script); }

    // Whether the six cells of the field (five characters and the cursor)
    // show `text` in yellow and nothing else.
    static ::testing::AssertionResult FieldShows(int16_t x, std::string text) {
        // The padding makes the cells behind the text part of the comparison: "3" becomes a 3 and
        // five blanks, and an empty text becomes six blanks, so a leftover cursor or digit fails
        // the test.
        text.resize(6, ' ');
        return testsupport::ShowsText(testsupport::ShownImage(), x, kY, text, testsupport::kYellow,
                                      testsupport::Blanks::Checked);
    }

    testsupport::ScriptedMachine machine_;
};

TEST_F(ReadCoefficientTest, ValueAndFieldOfTheTypedKeys) {
    struct Case {
        const char* keys;
        const char* value; // decimal, the nearest Real6
        const char* shows;
        const char* why;
    };
    // Value and shown text are separate on purpose. An entry marked as wrong is redrawn as 0, but
    // 1- also counts as 0 and stays on the screen as typed, and an erased entry leaves the field
    // empty.
    const Case cases[] = {
        {"{Enter}", "0", "0", "Enter at once: marked, redrawn as 0"},
        {"1{Bksp}{Enter}", "0", "", "typed and erased: an empty field"},
        {"2,5{Enter}", "2.5", "2,5", "a comma counts as the point and stays on the screen"},
        {"2.5{Enter}", "2.5", "2.5", "the point"},
        {"--1{Enter}", "0", "0", "a second minus sign"},
        {"1.2.3", "0", "0", "a second separator; the fifth character ends the field"},
        {"1,5,{Enter}", "0", "0", "comma and comma are two separators"},
        {"1.5,{Enter}", "0", "0", "point and comma are two separators"},
        {"-{Enter}", "0", "0", "a minus sign alone"},
        {",{Enter}", "0", "0", "a separator alone"},
        {"1-{Enter}", "0", "1-", "a minus after a digit: no number, but not marked"},
        {"5.{Enter}", "5", "5.", "no digits after the point"},
        {".5{Enter}", "0.5", ".5", "no digits before the point"},
        {"-.5{Enter}", "-0.5", "-.5", "a sign and no digits before the point"},
        {"12345", "12345", "12345", "five digits end the field without Enter"},
        {"99999", "99999", "99999", "the largest value of a field"},
        {"-9999", "-9999", "-9999", "the most negative value of a field"},
        {"{Esc}a{Up}N7{Enter}", "7", "7", "Esc, letters and cursor keys are ignored"},
        {"{Alt+X}3{Enter}", "-3", "-3", "Alt+X delivers scan code 45, the minus sign"},
        {"{Bksp}4{Enter}", "4", "4", "Backspace in an empty field is ignored"},
        {"12{Bksp*3}3{Enter}", "3", "3", "Backspace stops at the field's start"},
        {"1.,{Bksp}{Enter}", "1", "1.", "erasing the second separator takes the mark away"},
        {"--{Bksp}1{Enter}", "-1", "-1", "erasing the second minus sign takes the mark away"},
        {"1,{Bksp}{Bksp}{Enter}", "0", "", "an erased comma leaves no dot behind"},
        {"3{F1}{Enter}", "3", "3", "F1 gives 0 and scan code 59, the ignored ';'"},
    };
    for (const Case& c : cases) {
        // The cases share one screen and one field position, so the text of the case before has to
        // go first.
        trigkurv::ClearArea(0, 0, trigkurv::MaxX, trigkurv::MaxY);
        // Removes the Enter that the case before left unread; it would otherwise be the first key
        // of this one and end the field at once.
        machine_.host().keys.clear();
        Type(c.keys);
        Type("{Enter}"); // must stay unread
        const Real6 value = trigkurv::ReadCoefficient(kX, kY, kYellow, 0, 5);
        EXPECT_TRUE(mathcore::Same(value, mathcore::NearestReal6(c.value)))
            << c.keys << ": " << c.why << ": bits " << std::hex << value.bits();
        EXPECT_TRUE(FieldShows(kX, c.shows)) << c.keys << ": " << c.why;
        // Exactly the extra Enter must be left. None left means the field read on after its end,
        // more than one that it ended too early.
        EXPECT_EQ(machine_.host().keys.size(), 1u) << c.keys << ": " << c.why << ": read past the field's end";
    }
}

TEST_F(ReadCoefficientTest, EnterAfterAFullFieldIsTheNextFieldsEmptyEntry) {
    Type("12345{Enter}");
    // Column 11, x = 90, is clear of the first field, which covers x = 18 to 65.
    const int16_t second_x = 11 * 8 + 2;
    EXPECT_TRUE(mathcore::Same(trigkurv::ReadCoefficient(kX, kY, kYellow, 0, 5), mathcore::FromLongInt(12345)));
    // The fifth digit has ended the first field, so the typed Enter is still in the queue and ends
    // this one before anything is typed.
    EXPECT_TRUE(trigkurv::ReadCoefficient(second_x, kY, kYellow, 0, 5).is_zero());
    EXPECT_TRUE(FieldShows(kX, "12345"));
    EXPECT_TRUE(FieldShows(second_x, "0"));
}

TEST_F(ReadCoefficientTest, ShorterFieldEndsAtItsLength) {
    Type("123");
    // With a length of 2 the second digit ends the field, and the 3 stays in the queue.
    EXPECT_TRUE(mathcore::Same(trigkurv::ReadCoefficient(kX, kY, kYellow, 0, 2), mathcore::FromLongInt(12)));
    EXPECT_EQ(machine_.host().keys.size(), 1u);
}

} // namespace
