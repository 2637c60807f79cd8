#pragma once
// Writes a picture as a GIF file through giflib (Qt reads GIF but does not write it). Pictures
// with more than 256 colours are reduced to 256 first (median cut, no dithering).
#include <QImage>
#include <QString>

namespace varnel::demo {

// Answers false when the file cannot be written.
bool WriteGif(const QImage& image, const QString& path);

}  // namespace varnel::demo
