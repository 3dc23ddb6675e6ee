// PNG files for the tests, through libpng's simplified API: read as RGB (the
// headless host's dumps, the golden set, a window's saved screen) and written
// for looking at what a test saw. Pictures are three bytes a pixel, rows top
// first.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// False when the file is missing or no PNG libpng can read; then width and
// height are 0 and rgb is empty.
bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);
bool WritePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

// The same for any picture with width, height and rgb (testsupport::RgbImage,
// platform::RgbPicture).
template <class Picture>
bool LoadPng(const std::string& path, Picture& picture) {
    return ReadPngFile(path, picture.width, picture.height, picture.rgb);
}
template <class Picture>
bool SavePng(const Picture& picture, const std::string& path) {
    return WritePngFile(path, picture.width, picture.height, picture.rgb);
}

} // namespace testsupport
