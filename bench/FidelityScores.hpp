// How close a rendered slide is to a reference rendering of it, on greyscale
// pages of one size: the mean structural similarity of the whole page, and the
// F1 of "ink" (pixels darker than mid-grey) matched within one pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Fidelity {

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, 0 black to 255 white

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a PNG (any colour type, alpha composed over white) or a binary PPM/PGM
// as greyscale with the Rec. 601 luma weights; an empty image when unreadable.
GreyImage readImage(const std::string& path);

// Writes images side by side, separated by a grey gap, as one greyscale PNG.
bool writeSideBySide(const std::string& path, const std::vector<GreyImage>& images);

// Area-average resampling to the given size.
GreyImage resized(const GreyImage& image, int width, int height);

// Mean SSIM over every window that fits the page: an 11×11 Gaussian window
// (σ 1.5), C1 = (0.01·255)², C2 = (0.03·255)². Both images must share a size.
double structuralSimilarity(const GreyImage& ours, const GreyImage& reference);

// Ink is a pixel darker than 128. Precision is the share of our ink pixels with
// reference ink within one pixel (the 3×3 neighbourhood), recall the same the
// other way round; two inkless pages agree fully.
double inkF1(const GreyImage& ours, const GreyImage& reference);

}  // namespace Fidelity
