// The sound of a plot's curves (curvetrace.h), from left to right: the
// pitch follows a curve's height (the plot's bottom row the lowest, its top
// the highest), a curve below the axis sounds in a second timbre (a pure
// tone above, a reedy one below), and the stereo position follows x, from
// the left channel to the right. Several curves at one column sound together.
// The samples are 16-bit stereo, interleaved (left, right); the window plays
// them through its speaker, the web page through Web Audio, both on Alt+K
// (a key no program reads).
#pragma once

#include "platform/access/curvetrace.h"

#include <cstdint>
#include <vector>

namespace platform {

struct Picture;

// What a host says when the screen has no curve to hear.
inline constexpr const char* kNoCurveToHear = "Auf diesem Bild ist keine Kurve zum Anhören.";

struct CurveSoundShape {
    int sample_rate = 44100;
    double seconds = 3.0;  // the whole width of the plot
    double low_hz = 220;   // the bottom of the plot
    double high_hz = 1760; // the top: three octaves higher
    double volume = 0.25;  // of full scale, for all curves together
};

std::vector<int16_t> CurveSound(const CurveTrace& trace, const CurveSoundShape& shape = {});

// The sound of the curves of a picture's plot area: empty in text mode, without
// a plot area told (platform/calls/describe.h) or without a curve in it. Reads the
// display list, so it is called where a host may read it (host.h).
std::vector<int16_t> CurveSoundOf(const Picture& picture, const CurveSoundShape& shape = {});

// The pitch of a pixel row of the plot.
double CurvePitch(const PlotArea& area, double row, const CurveSoundShape& shape = {});

} // namespace platform
