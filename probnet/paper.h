// probnet's probability paper: the S-curve of G(u) against a linear probability
// scale on a field of the full screen height, and for 17 probabilities the path
// from the linear scale across to the curve, to the diagonal and on to the right
// edge, where the probabilities stand at the heights of normal probability paper.
#pragma once

#include <cstdint>

namespace probnet {

// The field as DrawProbabilityPaper laid it out.
struct PaperField {
    int16_t cx;     // centre column, u = 0
    int16_t width;  // W: u runs from -3 at cx - W div 2 to 3 at cx + W div 2
    int16_t height; // H: the bottom row, probability 0; row 0 is probability 1
};

// Draws the frame, the caption, the curve and the 17 mark paths, pausing 0.8 s
// after each path. Needs an open graphics mode with the colour set; leaves the
// DefaultFont selected.
PaperField DrawProbabilityPaper();

// The vertical caption "Wahrscheinlichkeitsnetz" 90 pixels left of the field;
// selects the DefaultFont, horizontal, left and top justified, afterwards.
void DrawPaperCaption(int16_t cx, int16_t w, int16_t h);

// The vertical hint "Ende=Eingabetaste" 90 pixels right of the field.
void DrawEndHint(int16_t cx, int16_t w, int16_t h);

} // namespace probnet
