#include "data/generator/files/GifWriter.h"

#include <QFile>
#include <QHash>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace varnel::demo {

namespace {

// Packs variable-width codes into bytes, least significant bit first, in sub-blocks of up
// to 255 bytes.
class CodeWriter {
public:
    void put(int code, int width) {
        bits_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    QByteArray finish() {
        if (count_ > 0) bytes_.push_back(static_cast<char>(bits_ & 0xFF));
        QByteArray out;
        for (std::size_t i = 0; i < bytes_.size(); i += 255) {
            const std::size_t n = std::min<std::size_t>(255, bytes_.size() - i);
            out.append(static_cast<char>(n));
            out.append(bytes_.data() + i, static_cast<int>(n));
        }
        out.append('\0');
        return out;
    }

private:
    std::vector<char> bytes_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

// LZW compression of palette indexes as GIF defines it.
QByteArray Compress(const std::vector<std::uint8_t>& pixels, int minCodeSize) {
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    CodeWriter out;
    QHash<std::uint32_t, int> table;
    int next = end + 1;
    int width = minCodeSize + 1;
    out.put(clear, width);
    if (pixels.empty()) {
        out.put(end, width);
        return out.finish();
    }
    int prefix = pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const int c = pixels[i];
        const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | static_cast<std::uint32_t>(c);
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            prefix = found.value();
            continue;
        }
        out.put(prefix, width);
        if (next < 4096) {
            table.insert(key, next);
            if (next == (1 << width) && width < 12) ++width;
            ++next;
        } else {
            out.put(clear, width);
            table.clear();
            next = end + 1;
            width = minCodeSize + 1;
        }
        prefix = c;
    }
    out.put(prefix, width);
    out.put(end, width);
    return out.finish();
}

void PutWord(QByteArray& a, int v) {
    a.append(static_cast<char>(v & 0xFF));
    a.append(static_cast<char>((v >> 8) & 0xFF));
}

// Chooses up to `count` colours for a picture: the colour cube is split again and again at the
// median of its widest channel, each part then stands for the average of its pixels.
QVector<QRgb> MedianCut(const QHash<QRgb, int>& histogram, int count) {
    struct Entry {
        QRgb color;
        int weight;
    };
    using Box = std::vector<Entry>;
    std::vector<Box> boxes(1);
    for (auto it = histogram.constBegin(); it != histogram.constEnd(); ++it) boxes[0].push_back({it.key(), it.value()});
    auto channel = [](QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); };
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
            if (boxes[i].size() < 2) continue;
            int range = 0;
            const int k = widest(boxes[i], range);
            if (range > pickRange) {
                pick = i;
                pickRange = range;
                pickChannel = k;
            }
        }
        if (pick < 0) break;
        Box& b = boxes[static_cast<std::size_t>(pick)];
        std::sort(b.begin(), b.end(), [&](const Entry& x, const Entry& y) {
            return channel(x.color, pickChannel) != channel(y.color, pickChannel)
                       ? channel(x.color, pickChannel) < channel(y.color, pickChannel)
                       : x.color < y.color;
        });
        long total = 0, half = 0;
        for (const auto& e : b) total += e.weight;
        std::size_t cut = 0;
        while (cut + 1 < b.size() && (half += b[cut].weight) < total / 2) ++cut;
        cut = std::max<std::size_t>(1, std::min(cut + 1, b.size() - 1));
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
        palette.push_back(qRgb(static_cast<int>(r / w + 0.5), static_cast<int>(g / w + 0.5), static_cast<int>(bl / w + 0.5)));
    }
    return palette;
}

}  // namespace

bool WriteGif(const QImage& source, const QString& path) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> histogram;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) ++histogram[line[x] | 0xFF000000u];
    }
    // The colours themselves when there are few, else 256 chosen by median cut; every pixel
    // takes the nearest colour of the palette (no dithering: the pictures are flat drawings).
    QVector<QRgb> palette;
    if (histogram.size() <= 256) {
        for (auto it = histogram.constBegin(); it != histogram.constEnd(); ++it) palette.push_back(it.key());
        std::sort(palette.begin(), palette.end());
    } else {
        palette = MedianCut(histogram, 256);
    }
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
    int bits = 1;
    while ((1 << bits) < palette.size()) ++bits;
    const int tableSize = 1 << bits;

    QByteArray gif("GIF89a");
    PutWord(gif, indexed.width());
    PutWord(gif, indexed.height());
    gif.append(static_cast<char>(0x80 | ((bits - 1) << 4) | (bits - 1)));  // global colour table
    gif.append('\0');                                                     // background colour
    gif.append('\0');                                                     // aspect ratio
    for (int i = 0; i < tableSize; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        gif.append(static_cast<char>(qRed(c)));
        gif.append(static_cast<char>(qGreen(c)));
        gif.append(static_cast<char>(qBlue(c)));
    }
    gif.append(',');  // image descriptor
    PutWord(gif, 0);
    PutWord(gif, 0);
    PutWord(gif, indexed.width());
    PutWord(gif, indexed.height());
    gif.append('\0');
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(indexed.width()) * indexed.height());
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        pixels.insert(pixels.end(), line, line + indexed.width());
    }
    const int minCodeSize = std::max(2, bits);
    gif.append(static_cast<char>(minCodeSize));
    gif.append(Compress(pixels, minCodeSize));
    gif.append(';');

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write(gif) == gif.size();
}

}  // namespace varnel::demo
