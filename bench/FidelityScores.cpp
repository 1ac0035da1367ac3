/*
 * Two page images are decoded to one grey byte per pixel, brought to a common size and scored
 * against each other. Loading picks a decoder from the file's first bytes, and both decoders use
 * the same luma rounding, so a PNG and a PPM of one page are comparable. Resampling and the
 * similarity score each work as a horizontal pass followed by a vertical one over planes of
 * doubles. A caller resizes before asking for the similarity, which walks both pixel arrays with
 * one index. Failed reads come back as an image of size zero, so callers test for that first.
 */
#include "FidelityScores.hpp"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

namespace Fidelity {
namespace {

// The weights add up to 1, so white stays 255 and equal channels keep their value. Pure red gives
// 76.245, stored as 76.
std::uint8_t luma(double red, double green, double blue) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(0.299 * red + 0.587 * green + 0.114 * blue), 0L, 255L));
}

GreyImage readPNG(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
    // The format must be set before the buffer is sized, because PNG_IMAGE_SIZE derives the bytes
    // per pixel from it. With RGBA, libpng expands every colour type to four bytes, which the
    // index * 4 below relies on.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) return {};
    GreyImage grey{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    grey.pixels.resize(static_cast<std::size_t>(grey.width) * grey.height);
    for (std::size_t index = 0; index < grey.pixels.size(); ++index) {
        const std::uint8_t* pixel = &rgba[index * 4];
        const double alpha = pixel[3] / 255.0;
        // A fully transparent pixel becomes white whatever its colour. Black at alpha 128 becomes
        // 255 * (1 - 128/255) = 127, which still counts as ink.
        auto over = [&](std::uint8_t channel) { return channel * alpha + 255.0 * (1 - alpha); };
        grey.pixels[index] = luma(over(pixel[0]), over(pixel[1]), over(pixel[2]));
    }
    return grey;
}

// Binary PGM (P5) or PPM (P6) with a maximum value of 255, as a PDF rasteriser writes them.
GreyImage readNetpbm(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    file >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte separates the maximum from the pixel data. Skipping more could
    // swallow pixels whose value happens to be a whitespace code.
    file.get();
    if (!file || (magic != "P5" && magic != "P6") || maximum != 255 || width <= 0 || height <= 0) return {};
    const int channels = magic == "P6" ? 3 : 1;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(width) * height * channels);
    // A file with fewer bytes than the header promises fails here and yields an empty image, not a
    // partly filled one.
    if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) return {};
    GreyImage grey{width, height, {}};
    grey.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t index = 0; index < grey.pixels.size(); ++index) {
        grey.pixels[index] =
            channels == 1 ? data[index] : luma(data[index * 3], data[index * 3 + 1], data[index * 3 + 2]);
    }
    return grey;
}

// Weights of source samples covering each target sample along one axis.
struct Span {
    int first = 0;
    std::vector<double> weights;
};

// Each target sample covers `step` source samples, and a source sample weighs as much as the part
// of it that is covered. From 3 to 2 the step is 1.5: the first span starts at 0 with weights 2/3
// and 1/3, the second starts at 1 with 1/3 and 2/3. When enlarging, a span can lie inside a single
// sample, which then has weight 1.
std::vector<Span> coverage(int source, int target) {
    std::vector<Span> spans(static_cast<std::size_t>(target));
    const double step = static_cast<double>(source) / target;
    for (int index = 0; index < target; ++index) {
        const double start = index * step, end = (index + 1) * step;
        Span& span = spans[static_cast<std::size_t>(index)];
        span.first = static_cast<int>(std::floor(start));
        // The test against `source` keeps the last span inside the row even if rounding puts `end`
        // slightly past it.
        for (int sample = span.first; sample < source && sample < end; ++sample) {
            span.weights.push_back((std::min<double>(sample + 1, end) - std::max<double>(sample, start)) / step);
        }
    }
    return spans;
}

std::vector<double> gaussianWindow() {
    constexpr int radius = 5;
    constexpr double sigma = 1.5;
    std::vector<double> weights;
    double sum = 0;
    for (int offset = -radius; offset <= radius; ++offset) {
        weights.push_back(std::exp(-(offset * offset) / (2 * sigma * sigma)));
        sum += weights.back();
    }
    // With a sum of 1, a flat area keeps its value through the filter, so the variances computed
    // from filtered planes come out near 0 there.
    for (double& weight : weights) weight /= sum;
    return weights;
}

// The separable Gaussian filter of a plane, kept only where the whole window fits.
std::vector<double> filtered(const std::vector<double>& plane, int width, int height) {
    static const std::vector<double> window = gaussianWindow();
    const int size = static_cast<int>(window.size());
    const int outWidth = width - size + 1, outHeight = height - size + 1;
    std::vector<double> rows(static_cast<std::size_t>(outWidth) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            double sum = 0;
            for (int k = 0; k < size; ++k) sum += window[k] * plane[static_cast<std::size_t>(y) * width + x + k];
            rows[static_cast<std::size_t>(y) * outWidth + x] = sum;
        }
    }
    std::vector<double> result(static_cast<std::size_t>(outWidth) * outHeight);
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            double sum = 0;
            for (int k = 0; k < size; ++k) sum += window[k] * rows[static_cast<std::size_t>(y + k) * outWidth + x];
            result[static_cast<std::size_t>(y) * outWidth + x] = sum;
        }
    }
    return result;
}

// Share of `ink` pixels that have `other` ink within one pixel.
double matchedShare(const GreyImage& ink, const GreyImage& other) {
    std::size_t inked = 0, matched = 0;
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            if (ink.at(x, y) >= 128) continue;
            ++inked;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    found = nx >= 0 && ny >= 0 && nx < other.width && ny < other.height && other.at(nx, ny) < 128;
                }
            }
            matched += found ? 1 : 0;
        }
    }
    return inked == 0 ? 1.0 : static_cast<double>(matched) / static_cast<double>(inked);
}

}  // namespace

GreyImage readImage(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<char, 2> magic{};
    if (!file.read(magic.data(), 2)) return {};
    // A PNG signature starts with byte 0x89, so a leading 'P' can only mean Netpbm. The decoder
    // opens the path again and reads from the start.
    return magic[0] == 'P' ? readNetpbm(path) : readPNG(path);
}

bool writeSideBySide(const std::string& path, const std::vector<GreyImage>& images) {
    constexpr int gap = 8;
    int width = 0, height = 0;
    for (const GreyImage& image : images) {
        width += image.width + gap;
        height = std::max(height, image.height);
    }
    // The loop adds a gap after every image, and the last one is taken off here: two pages of 100
    // give 216 - 8 = 208.
    width = std::max(width - gap, 1);
    // The fill shows in the gaps and below images shorter than the tallest, since all are aligned
    // to the top.
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(width) * height, 160);
    int left = 0;
    for (const GreyImage& image : images) {
        for (int y = 0; y < image.height; ++y) {
            std::copy_n(&image.pixels[static_cast<std::size_t>(y) * image.width], image.width,
                        &canvas[static_cast<std::size_t>(y) * width + left]);
        }
        left += image.width + gap;
    }
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(width);
    out.height = static_cast<png_uint_32>(height);
    out.format = PNG_FORMAT_GRAY;
    return png_image_write_to_file(&out, path.c_str(), 0, canvas.data(), 0, nullptr) != 0;
}

GreyImage resized(const GreyImage& image, int width, int height) {
    if (image.width == width && image.height == height) return image;
    const std::vector<Span> across = coverage(image.width, width), down = coverage(image.height, height);
    // This holds the new width at the old height, unrounded, so rounding happens once at the end.
    // Averaging 0 and 255 gives 127.5, stored as 128.
    std::vector<double> rows(static_cast<std::size_t>(width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Span& span = across[static_cast<std::size_t>(x)];
            double sum = 0;
            for (std::size_t k = 0; k < span.weights.size(); ++k)
                sum += span.weights[k] * image.at(span.first + static_cast<int>(k), y);
            rows[static_cast<std::size_t>(y) * width + x] = sum;
        }
    }
    GreyImage result{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        const Span& span = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                sum += span.weights[k] * rows[static_cast<std::size_t>(span.first + static_cast<int>(k)) * width + x];
            }
            result.pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
        }
    }
    return result;
}

double structuralSimilarity(const GreyImage& ours, const GreyImage& reference) {
    const int width = ours.width, height = ours.height;
    // No window fits such a small page, so it scores 1 only for identical pixels.
    if (width < 11 || height < 11) return ours.pixels == reference.pixels ? 1.0 : 0.0;
    const std::size_t count = ours.pixels.size();
    std::vector<double> a(count), b(count), aa(count), bb(count), ab(count);
    for (std::size_t index = 0; index < count; ++index) {
        a[index] = ours.pixels[index];
        b[index] = reference.pixels[index];
        aa[index] = a[index] * a[index];
        bb[index] = b[index] * b[index];
        ab[index] = a[index] * b[index];
    }
    const std::vector<double> meanA = filtered(a, width, height), meanB = filtered(b, width, height);
    const std::vector<double> meanAA = filtered(aa, width, height), meanBB = filtered(bb, width, height);
    const std::vector<double> meanAB = filtered(ab, width, height);
    constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    double sum = 0;
    for (std::size_t index = 0; index < meanA.size(); ++index) {
        const double muA = meanA[index], muB = meanB[index];
        // Variance is the mean of the squares minus the square of the mean, and covariance follows
        // the same pattern with the products. This is why the three product planes are filtered
        // too.
        const double varianceA = meanAA[index] - muA * muA, varianceB = meanBB[index] - muB * muB;
        const double covariance = meanAB[index] - muA * muB;
        // Equal windows give exactly matching top and bottom, so 1. The constants keep the divisor
        // above zero for black, flat windows; flat black against flat white scores about 0.0001.
        sum += ((2 * muA * muB + c1) * (2 * covariance + c2)) /
               ((muA * muA + muB * muB + c1) * (varianceA + varianceB + c2));
    }
    return sum / static_cast<double>(meanA.size());
}

double inkF1(const GreyImage& ours, const GreyImage& reference) {
    const double precision = matchedShare(ours, reference), recall = matchedShare(reference, ours);
    // The guard avoids 0/0 when no ink matches either way. If only one page has ink, one share is
    // 1 and the other 0, giving 0. Shares of 1 and 0.5 give 0.667.
    return precision + recall == 0 ? 0.0 : 2 * precision * recall / (precision + recall);
}

}  // namespace Fidelity
