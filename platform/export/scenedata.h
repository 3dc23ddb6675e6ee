// The parts of a scene (scene.h): a picture in device pixels as polygons of
// plain ink in one colour each, and the texts drawn in it, as labels.
#pragma once

#include "platform/graphics/palette.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ScenePoint {
    double x, y;
};

// Polygons filled in one colour, with the nonzero rule; all of them are wound
// the same way, so overlapping ones stay filled.
struct SceneFill {
    Rgb colour{};
    std::vector<ScenePoint> points;
    std::vector<uint32_t> ends; // polygon k is points[ends[k-1] .. ends[k])
};

enum class LabelDirection : uint8_t { Right, Up };

// A text as it stands in the picture, for the text layer: its characters
// (UTF-8) along the box from (x, y), the top left corner of the first
// character, `length` along the text and `height` across it. Upward text
// starts at its box's bottom left corner and reads towards the top.
struct SceneLabel {
    std::string text;
    double x = 0, y = 0, length = 0, height = 0;
    LabelDirection direction = LabelDirection::Right;
};

struct Scene {
    int width = 0, height = 0;
    Rgb background{};
    std::vector<SceneFill> fills;   // painted in order over the background
    std::vector<SceneLabel> labels; // invisible, in reading order
};

} // namespace platform
