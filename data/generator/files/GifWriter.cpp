#include "data/generator/files/GifWriter.h"

#include <QFile>
#include <QHash>
#include <QVector>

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

}  // namespace

bool WriteGif(const QImage& source, const QString& path) {
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    // An exact palette when the picture has few colours, else Qt's reduction.
    QHash<QRgb, int> index;
    QVector<QRgb> palette;
    bool exact = true;
    for (int y = 0; y < image.height() && exact; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!index.contains(line[x])) {
                if (palette.size() == 256) {
                    exact = false;
                    break;
                }
                index.insert(line[x], static_cast<int>(palette.size()));
                palette.push_back(line[x]);
            }
        }
    }
    QImage indexed;
    if (exact) {
        indexed = QImage(image.size(), QImage::Format_Indexed8);
        indexed.setColorTable(palette);
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* out = indexed.scanLine(y);
            for (int x = 0; x < image.width(); ++x) out[x] = static_cast<uchar>(index.value(line[x]));
        }
    } else {
        indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
        palette = indexed.colorTable();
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
