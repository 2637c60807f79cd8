/*
 * Saves a QImage as a single-frame GIF89a through giflib. WriteGif converts the picture to 32-bit
 * RGB and counts every distinct colour. With at most 256 colours those become the palette
 * directly; otherwise MedianCut picks 256. Each distinct colour is mapped once to its nearest
 * palette entry, and the pixels are written through that map into an 8-bit indexed image. Encode
 * then hands the rows to giflib with a global colour table sized to the next power of two, and any
 * giflib failure comes back as false.
 */
#include "data/generator/files/GifWriter.h"

#include <QHash>
#include <QVector>

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace varnel::demo {

namespace {

// Chooses up to `count` colours for a picture: the colour cube is split again and again at the
// median of its widest channel, each part then stands for the average of its pixels.
QVector<QRgb> MedianCut(const QHash<QRgb, int>& histogram, int count) {
    // One distinct colour and the number of pixels that have it, so splits and averages are
    // weighted by pixel count.
    struct Entry {
        QRgb color;
        int weight;
    };
    using Box = std::vector<Entry>;
    // Starts with one box holding every colour; each pass splits one box in two, so the box count
    // grows by one per pass until it reaches count.
    std::vector<Box> boxes(1);
    for (auto it = histogram.constBegin(); it != histogram.constEnd(); ++it) boxes[0].push_back({it.key(), it.value()});
    auto channel = [](QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); };
    // Returns the channel (0 red, 1 green, 2 blue) with the largest max minus min over the box,
    // and sets range to that spread; ties keep the earlier channel, and a box of one colour gives
    // range 0 with red.
    auto widest = [&](const Box& b, int& range) {
        int best = 0;
        range = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255, hi = 0;
            for (const auto& e : b) {
                lo = std::min(lo, channel(e.color, k));
                hi = std::max(hi, channel(e.color, k));
            }
            if (hi - lo > range) {
                range = hi - lo;
                best = k;
            }
        }
        return best;
    };
    while (static_cast<int>(boxes.size()) < count) {
        // Split the box with the widest spread (ties: the first).
        int pick = -1, pickRange = 0, pickChannel = 0;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            // A single colour cannot be split.
            if (boxes[i].size() < 2) continue;
            int range = 0;
            const int k = widest(boxes[i], range);
            // Only a box with a spread above zero can be picked, so the loop stops early when
            // every box holds a single colour, leaving the palette shorter than count.
            if (range > pickRange) {
                pick = i;
                pickRange = range;
                pickChannel = k;
            }
        }
        if (pick < 0) break;
        Box& b = boxes[static_cast<std::size_t>(pick)];
        // Sorts by the chosen channel, then by the whole colour value, so equal channel values
        // still get one fixed order that does not depend on QHash iteration order.
        std::sort(b.begin(), b.end(), [&](const Entry& x, const Entry& y) {
            return channel(x.color, pickChannel) != channel(y.color, pickChannel)
                       ? channel(x.color, pickChannel) < channel(y.color, pickChannel)
                       : x.color < y.color;
        });
        long total = 0, half = 0;
        for (const auto& e : b) total += e.weight;
        // The cut advances until the running weight reaches half the total. For weights 5,1,1,1
        // (total 8, half 4), the first entry already reaches 4, cut stays 0, and the clamp below
        // makes it 1, so the heavy colour gets a box of its own.
        std::size_t cut = 0;
        while (cut + 1 < b.size() && (half += b[cut].weight) < total / 2) ++cut;
        // Clamps the split point to 1..size-1 so both halves keep at least one colour. For
        // example, weights 1,1,1,5 stop at cut 3 and keep three colours below and the heavy one
        // above.
        cut = std::max<std::size_t>(1, std::min(cut + 1, b.size() - 1));
        // The upper part moves into a new box, and the lower part stays in place.
        Box upper(b.begin() + static_cast<long>(cut), b.end());
        b.resize(cut);
        boxes.push_back(std::move(upper));
    }
    QVector<QRgb> palette;
    for (const Box& b : boxes) {
        double r = 0, g = 0, bl = 0, w = 0;
        for (const auto& e : b) {
            r += qRed(e.color) * e.weight;
            g += qGreen(e.color) * e.weight;
            bl += qBlue(e.color) * e.weight;
            w += e.weight;
        }
        // Each box becomes the pixel-weighted mean of its colours, rounded by adding 0.5; boxes
        // are never empty and each weight counts at least one pixel, so w is positive.
        palette.push_back(qRgb(static_cast<int>(r / w + 0.5), static_cast<int>(g / w + 0.5), static_cast<int>(bl / w + 0.5)));
    }
    return palette;
}

// Writes the palette picture through giflib: one GIF89a image with a global colour table of
// 2^bits entries (unused entries black).
bool Encode(const QImage& indexed, const QVector<QRgb>& palette, int bits, const QString& path) {
    // For example, bits 3 gives 8 entries for a palette of 5, and the last 3 stay black.
    const int tableSize = 1 << bits;
    std::vector<GifColorType> colors(static_cast<std::size_t>(tableSize), GifColorType{0, 0, 0});
    for (int i = 0; i < palette.size(); ++i)
        colors[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(qRed(palette[i])),
                                               static_cast<GifByteType>(qGreen(palette[i])),
                                               static_cast<GifByteType>(qBlue(palette[i]))};
    const auto freeMap = [](ColorMapObject* m) { GifFreeMapObject(m); };
    // The map is freed when Encode returns, on every path.
    const std::unique_ptr<ColorMapObject, decltype(freeMap)> map(GifMakeMapObject(tableSize, colors.data()), freeMap);
    if (!map) return false;

    int error = 0;
    // Passing false for the existence test lets an existing file be overwritten.
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif) return false;
    // true selects the GIF89 version header.
    EGifSetGifVersion(gif, true);
    // Screen size equals the image, with colour resolution bits, background index 0 and the global
    // table; the image descriptor is not interlaced and has no local table, so every row uses the
    // global one.
    bool ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(indexed.width()));
    for (int y = 0; ok && y < indexed.height(); ++y) {
        // Indexed8 rows hold one byte per pixel; they are copied because EGifPutLine takes a
        // non-const buffer.
        std::copy_n(indexed.constScanLine(y), indexed.width(), line.begin());
        ok = EGifPutLine(gif, line.data(), indexed.width()) == GIF_OK;
    }
    // The file is closed even after a failed write, and the result is false if either the writes
    // or the close failed.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace

bool WriteGif(const QImage& source, const QString& path) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> histogram;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Keys are forced to full alpha so that the lookup when indexing pixels uses exactly the
        // same keys as this count.
        for (int x = 0; x < image.width(); ++x) ++histogram[line[x] | 0xFF000000u];
    }
    // The colours themselves when there are few, else 256 chosen by median cut; every pixel
    // takes the nearest colour of the palette (no dithering: the pictures are flat drawings).
    QVector<QRgb> palette;
    // QHash iteration order is not fixed, so the exact colours are sorted to give their indices a
    // stable order.
    if (histogram.size() <= 256) {
        for (auto it = histogram.constBegin(); it != histogram.constEnd(); ++it) palette.push_back(it.key());
        std::sort(palette.begin(), palette.end());
    } else {
        palette = MedianCut(histogram, 256);
    }
    // Finds the nearest palette index for each distinct colour by squared RGB distance, once per
    // colour rather than once per pixel. Ties go to the lower index, and a colour that is in the
    // palette maps to itself at distance 0.
    QHash<QRgb, int> nearest;
    for (auto it = histogram.constBegin(); it != histogram.constEnd(); ++it) {
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < palette.size(); ++i) {
            const long dr = qRed(it.key()) - qRed(palette[i]), dg = qGreen(it.key()) - qGreen(palette[i]),
                       db = qBlue(it.key()) - qBlue(palette[i]);
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        nearest.insert(it.key(), best);
    }
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) out[x] = static_cast<uchar>(nearest.value(line[x] | 0xFF000000u));
    }
    // Finds the smallest table exponent that fits the palette, never below 1: 256 colours give 8,
    // 5 give 3 (8 entries), and 1 or 2 give 1.
    int bits = 1;
    while ((1 << bits) < palette.size()) ++bits;
    return Encode(indexed, palette, bits, path);
}

}  // namespace varnel::demo
