#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/colour_scheme.h"
#include "formats/preview_views.h"

class QPainter;

namespace colours {

// The handset screen in logical pixels; a preview draws it at any scale.
inline constexpr QSize kPreviewScreen{176, 220};

// The caption a window shows for a view ("Main menu").
QString PreviewViewCaption(PreviewView view);

// Where one colour paints on a view, in logical screen pixels. `entry` is the index into the
// scheme's entries (0 to 48). An edge region is a one-pixel outline: only its border is the
// colour, and only a point on that border belongs to it.
struct PreviewRegion {
  std::size_t entry;
  QRectF rect;
  bool edge = false;
};

std::vector<PreviewRegion> PreviewRegions(PreviewView view);
// The entry whose colour paints `point` (logical pixels): the smallest region holding it.
std::optional<std::size_t> PreviewEntryAt(PreviewView view, QPointF point);

// Paints the view in logical pixels at the painter's origin; the caller's transform scales
// it. Reads only the scheme's 49 entries and style name, and never changes them.
void PaintPreview(QPainter& painter, const ColorScheme& scheme, PreviewView view);

// The view alone, `scale` device pixels per logical pixel.
QImage RenderPreview(const ColorScheme& scheme, PreviewView view, double scale);
// Every view side by side, each captioned, on one sheet.
QImage RenderPreviewSheet(const ColorScheme& scheme, double scale);

}  // namespace colours
