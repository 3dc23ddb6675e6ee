// The programs as assistive technology sees them: countloop's page as lines
// with the cursor's row and its news bounded, the echo of typed keys left
// out; trigkurv's formulas with their coefficients and the sound of sin x
// (rising, then falling, below the axis in the second timbre, from left to
// right); linode's equation and solutions, probnet's and sampleval's paper.
// With MATHDEMOS_CURVE_WAV=FILE the sound of sin x is kept as a WAV file.
#include "linode/linode.h"
#include "numdemo/countloop.h"
#include "platform/access/curvesound.h"
#include "probnet/probnet.h"
#include "sampleval/sampleval.h"
#include "tests/support/access_run.h"
#include "trigkurv/trigkurv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using testsupport::Look;
using testsupport::RunAndLook;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool AnyLineHas(const Look& look, const std::string& part) {
    for (const std::string& line : look.lines)
        if (Contains(line, part))
            return true;
    return false;
}

TEST(CountloopLooks, ThePageAsLinesItsNewsBoundedAndNoEcho) {
    // Each {Snap} in the key script yields one look, in script order: looks[0] at the first
    // prompt, looks[1] with the 0 typed but not yet entered, looks[2] after all three answers.
    // Moving a {Snap} shifts the indices used below.
    const auto looks = RunAndLook(countloop::Main, "{Snap}0{Snap}{Enter}1{Enter}0.1{Enter}{Snap}{Esc}");
    // ASSERT and not EXPECT, because the lines below index looks[0] to looks[2].
    ASSERT_GE(looks.size(), 3u);
    EXPECT_TRUE(Contains(looks[0].announcement, "Anfangswert :")) << looks[0].announcement;
    // rfind with start position 0 can match only at the beginning, so the cursor's row must start
    // with the prompt and not merely contain it.
    EXPECT_EQ(looks[0].lines[looks[0].cursor_line].rfind("Anfangswert :", 0), 0u);

    // The typed digit must be missing from the news yet present in the cursor's row: only the
    // announcement leaves the echo out, the lines do not.
    EXPECT_EQ(looks[1].announcement, "") << "the typed 0 was spoken as it was typed";
    EXPECT_TRUE(Contains(looks[1].lines[looks[1].cursor_line], ": 0"));

    const Look& page = looks[2];
    EXPECT_TRUE(AnyLineHas(page, "x =  0.0000000000E+00"));
    EXPECT_TRUE(AnyLineHas(page, "x =  1.6000000000E+00"));
    EXPECT_TRUE(Contains(page.announcement, "neue Zeilen, zuletzt: ")) << page.announcement;
    EXPECT_TRUE(Contains(page.announcement, "Weiter mit ENTER, Ausstieg ESC")) << page.announcement;
    // size() counts UTF-8 bytes, so an umlaut weighs two against the limit.
    EXPECT_LT(page.announcement.size(), 120u) << "not one value after the other";
}

struct FormulaCase {
    const char* keys;
    const char* formula;
};

TEST(TrigkurvLooks, TheFormulaWithItsCoefficients) {
    // The keys choose a form and answer its prompts, each answer ended by {Enter}. Numbers are
    // typed with a point and shown with a comma (0.5 gives "0,5"), and a negative phase keeps its
    // plus sign: -30 gives "x + -30°".
    const FormulaCase cases[] = {
        {"x{F2}2{Enter}{Space*10}{Snap}{Esc}{F10}", "y = 2 · sin(x)"},
        {"x{F3}-30{Enter}{Snap}{Esc}{F10}", "y = sin(x + -30°)"},
        {"x{F4}0.5{Enter}{Snap}{Esc}{F10}", "y = sin(x) + 0,5"},
        {"x{F6}2{Enter}1.5{Enter}90{Enter}{Snap}{Esc}{F10}", "y = 2 · sin(1,5 · x + 90°)"},
        {"x{F7}1{Enter}2{Enter}3{Enter}{Snap}{Esc}{F10}", "y = 1 · sin(2 · x) + sin(3 · x)"},
        {"x{F8}-2{Enter}45{Enter}{Snap}{Esc}{F10}", "y = -2 · sin(x) · sin(x + 45°)"},
        {"x{F9}1{Enter}2{Enter}0{Enter}{Snap}{Esc}{F10}", "x = sin(1 · t), y = sin(2 · t + 0°)"},
    };
    for (const FormulaCase& c : cases) {
        // Every case starts the program anew, so no coefficient carries over from the case before.
        const auto looks = RunAndLook(trigkurv::Main, c.keys);
        ASSERT_FALSE(looks.empty()) << c.keys;
        EXPECT_TRUE(Contains(looks[0].description, c.formula)) << c.keys << ": " << looks[0].description;
        EXPECT_TRUE(Contains(looks[0].announcement, c.formula)) << c.keys << ": " << looks[0].announcement;
    }
}

// The pitch of a window of the sound, from the zero crossings of both channels together.
double Pitch(const std::vector<int16_t>& sound, double from, double to, int rate) {
    // The samples are interleaved, left and right in turn, so two of them make one frame.
    const size_t frames = sound.size() / 2;
    // from and to are fractions of the whole sound, not seconds: 0.25 of 40000 frames is frame
    // 10000. The window must hold at least one frame, since b - a is the divisor below.
    const size_t a = size_t(from * frames), b = size_t(to * frames);
    int crossings = 0;
    for (size_t f = a + 1; f < b; ++f) {
        // The sum of both channels keeps a tone audible to the count wherever it stands between
        // left and right. It is formed in int, so two loud 16-bit samples cannot overflow.
        const int s0 = sound[2 * (f - 1)] + sound[2 * (f - 1) + 1], s1 = sound[2 * f] + sound[2 * f + 1];
        // Zero counts as not negative, so silence adds no crossings.
        if ((s0 < 0) != (s1 < 0))
            ++crossings;
    }
    // A period crosses zero twice: 40 crossings in 2000 frames at 44100 frames per second are 20
    // periods, so 20 * 44100 / 2000 = 441 Hz.
    return crossings / 2.0 * rate / double(b - a);
}

// Writes nothing unless the environment variable names a file, so an ordinary test run leaves no
// file behind.
void KeepWav(const std::vector<int16_t>& sound, int rate) {
    const char* path = std::getenv("MATHDEMOS_CURVE_WAV");
    if (path == nullptr)
        return;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // sound.size() counts the samples of both channels, each two bytes long.
    const uint32_t bytes = uint32_t(sound.size() * 2);
    out << "RIFF";
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's head make 36, then come the samples.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // In order: length of the format chunk, PCM, two channels, frames per second, bytes per
    // second, bytes per frame (2 channels of 2 bytes), bits per sample.
    u32(16), u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
    out << "data";
    u32(bytes);
    out.write(reinterpret_cast<const char*>(sound.data()), bytes);
}

TEST(TrigkurvLooks, SinXRisesThenFallsInPitch) {
    const auto looks = RunAndLook(trigkurv::Main, "x{F1}{Space*90}{Snap}{Esc}{F10}");
    ASSERT_FALSE(looks.empty());
    const Look& look = looks[0];
    EXPECT_TRUE(Contains(look.description, "y = sin(x), gezeichnet von 0° bis 360°")) << look.description;
    ASSERT_FALSE(look.trace.empty());
    // A column holds an entry for each curve crossing it; none is allowed too, as at the plot's
    // margins.
    for (const auto& column : look.trace.columns)
        EXPECT_LE(column.size(), 1u) << "one curve: axes, ticks and the red marks are no curves";

    // The same shape gives CurveSound its settings and Pitch its sample rate; with two different
    // rates the pitches would be scaled wrongly.
    const platform::CurveSoundShape shape;
    const std::vector<int16_t> sound = platform::CurveSound(look.trace, shape);
    KeepWav(sound, shape.sample_rate);
    // The curve spans the plot from x = 0 (3 px in) to 2 pi (2 px before its end).
    const double start = Pitch(sound, 0.02, 0.06, shape.sample_rate);
    // The sound runs over 0° to 360°, so the windows lie around the quarter points: 0.25 is 90°,
    // 0.5 is 180° and 0.75 is 270°.
    const double top = Pitch(sound, 0.23, 0.27, shape.sample_rate);
    const double middle = Pitch(sound, 0.48, 0.52, shape.sample_rate);
    const double bottom = Pitch(sound, 0.73, 0.77, shape.sample_rate);
    const double end = Pitch(sound, 0.94, 0.98, shape.sample_rate);
    // The pitches are compared as ratios, so the test holds for any base pitch. With a start of
    // 400 Hz the top must exceed 520 Hz; with a top of 800 Hz the middle must stay below 640 Hz.
    EXPECT_GT(top, 1.3 * start) << "rises to sin = 1";
    EXPECT_LT(middle, 0.8 * top) << "falls back";
    EXPECT_LT(bottom, 0.8 * middle) << "falls on to sin = -1";
    EXPECT_GT(end, 1.3 * bottom) << "rises again to 0";
    EXPECT_NEAR(start, middle, 0.15 * middle) << "sin 0 and sin pi sound alike";
}

TEST(LinodeLooks, TheEquationAndTheSolutionsDrawn) {
    // The three looks show the field before any solution, then with C = 0, then with C = 1 added;
    // the last description therefore lists both constants.
    const auto looks = RunAndLook(linode::Main, "x1{Enter}{Snap}0{Enter}{Snap}1{Enter}{Snap}{Esc}{Esc}");
    ASSERT_GE(looks.size(), 3u);
    EXPECT_TRUE(Contains(looks[0].description, "y′ − y = x, allgemeine Lösung y = C · eˣ − x − 1"));
    EXPECT_TRUE(Contains(looks[0].description, "noch keine spezielle Lösung"));
    EXPECT_TRUE(looks[0].trace.empty()) << "the direction field is no curve";
    EXPECT_TRUE(Contains(looks[2].description, "für C = 0; 1.")) << looks[2].description;
    EXPECT_TRUE(AnyLineHas(looks[2], "Richtungsfeld:"));
    EXPECT_FALSE(looks[2].trace.empty()) << "the solutions are";
}

TEST(PaperLooks, ThePaperAndItsScales) {
    // A single look is enough here, as the paper and its curve stand before any key is pressed.
    const auto probnet = RunAndLook(probnet::Main, "{Snap}{Enter}");
    ASSERT_FALSE(probnet.empty());
    EXPECT_TRUE(Contains(probnet[0].description, "S-Kurve der Normalverteilung G(u)"));
    EXPECT_TRUE(AnyLineHas(probnet[0], "0.50"));
    EXPECT_TRUE(AnyLineHas(probnet[0], "Wahrscheinlichkeitsnetz"));
    EXPECT_FALSE(probnet[0].trace.empty()) << "the S-curve";

    const auto sampleval = RunAndLook(sampleval::Main, "{Snap}{Enter}");
    ASSERT_FALSE(sampleval.empty());
    EXPECT_TRUE(Contains(sampleval[0].description, "Wahrscheinlichkeitspapier"));
    EXPECT_TRUE(AnyLineHas(sampleval[0], "100%*G(u)"));
}

} // namespace
