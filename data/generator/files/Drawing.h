#pragma once
// Drawing of the demo data folder's pictures: catalogue-style line drawings of fixtures,
// swatches, banners and buttons, made with QPainter.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "data/generator/DemoCatalog.h"

namespace varnel::demo {

// Draws a fixture of the given kind, filling `area`, its body in `tint`.
void DrawFixture(QPainter& p, const QRectF& area, Shape shape, const QColor& tint);

// A catalogue picture: the fixture on white with the caption (model number) below and, when
// `title` is not empty, the title above it.
QImage CataloguePicture(int width, int height, Shape shape, const QColor& tint, const QString& caption,
                        const QString& title);

// A picture button or banner: a rounded panel with a label.
QImage Button(int width, int height, const QString& label, const QColor& base, const QColor& text);

// The selector's title banner of a category.
QImage TitleBanner(const QString& name, int width, int height);

// A flat colour swatch with a bevel.
QImage Swatch(int width, int height, const QColor& color, const QString& label);

// A decoration pattern photograph.
QImage PatternPhoto(int width, int height, const QString& code, const QColor& tint);

QColor Tint(std::uint32_t rgb);

// The Varnel word mark.
void DrawLogo(QPainter& p, const QRectF& area, const QColor& color);

}  // namespace varnel::demo
