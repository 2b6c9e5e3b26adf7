#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <set>

#include "formats/colour_scheme.h"
#include "formats/scheme_entries.h"
#include "render/scheme_preview.h"

namespace {

using colours::ColorScheme;
using colours::kEntryCount;
using colours::kPreviewScreen;
using colours::kPreviewViews;
using colours::PreviewView;

constexpr QRgb kMarker = 0xFF00FF;

ColorScheme AllBlackBut(std::size_t entry) {
  ColorScheme scheme;
  if (entry < kEntryCount) colours::SetRgb(scheme.Entries[entry], 0xFF, 0x00, 0xFF);
  return scheme;
}

int Count(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == colour) ++count;
    }
  }
  return count;
}

// Pixels of the marker in one view, and how many of them lie inside the regions the view
// names for the entry.
struct Found {
  int pixels = 0;
  int inside = 0;
};

Found Marker(const ColorScheme& scheme, PreviewView view, std::size_t entry, int scale) {
  const QImage image = colours::RenderPreview(scheme, view, scale);
  const auto regions = colours::PreviewRegions(view);
  Found found;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) != kMarker) continue;
      ++found.pixels;
      const QPointF logical((x + 0.5) / scale, (y + 0.5) / scale);
      for (const colours::PreviewRegion& region : regions) {
        if (region.entry == entry && region.rect.adjusted(-1, -1, 1, 1).contains(logical)) {
          ++found.inside;
          break;
        }
      }
    }
  }
  return found;
}

// Each of the 49 colours shows somewhere, in pixels of exactly its value, and inside the
// regions its view names for it; with it black, nothing shows the marker.
TEST(SchemePreview, EveryEntryPaintsItsOwnPixelsWhereItsRegionsSay) {
  for (int scale : {1, 2}) {
    for (std::size_t entry = 0; entry < kEntryCount; ++entry) {
      const ColorScheme scheme = AllBlackBut(entry);
      int pixels = 0;
      for (PreviewView view : kPreviewViews) {
        const Found found = Marker(scheme, view, entry, scale);
        pixels += found.pixels;
        EXPECT_EQ(found.inside, found.pixels) << "entry " << entry + 1 << " outside its regions in "
                                              << colours::PreviewViewName(view);
      }
      EXPECT_GE(pixels, 4 * scale * scale)
          << "entry " << entry + 1 << " (" << colours::kSchemeEntries[entry].caption << ")";
    }
  }
  for (PreviewView view : kPreviewViews) {
    EXPECT_EQ(Count(colours::RenderPreview(AllBlackBut(kEntryCount), view, 1), kMarker), 0)
        << colours::PreviewViewName(view);
  }
}

// Every region lies on the screen and names one of the 49 entries; every entry has one, and
// a point in the middle of a region that no smaller one covers maps back to its entry.
TEST(SchemePreview, RegionsMapPointsToEntries) {
  std::set<std::size_t> named;
  const QRectF screen(QPointF(0, 0), QSizeF(kPreviewScreen));
  for (PreviewView view : kPreviewViews) {
    for (const colours::PreviewRegion& region : colours::PreviewRegions(view)) {
      EXPECT_LT(region.entry, kEntryCount);
      EXPECT_TRUE(screen.contains(region.rect)) << colours::PreviewViewName(view);
      named.insert(region.entry);
    }
  }
  EXPECT_EQ(named.size(), kEntryCount);

  const struct {
    PreviewView view;
    QPointF point;
    int entry;  // as the captions count
  } cases[] = {
      {PreviewView::Menu, {30, 4}, 20},        // upper half of the main menu's title bar
      {PreviewView::Menu, {30, 15}, 21},       // its lower half
      {PreviewView::Menu, {10, 40}, 37},       // on an icon's frame
      {PreviewView::Menu, {3, 60}, 2},         // menu background between icons
      {PreviewView::List, {171, 60}, 41},      // the scroll block's first line, near enough
      {PreviewView::List, {172, 180}, 43},     // the scroll bar's track
      {PreviewView::Input, {39, 50}, 31},      // the cursor
      {PreviewView::Calendar, {97, 99}, 6},    // today's number
      {PreviewView::Calendar, {100, 60}, 32},  // on a horizontal grid line
      {PreviewView::Calculator, {10, 86}, 49}, {PreviewView::Media, {80, 183}, 45},
      {PreviewView::Message, {80, 100}, 3},    {PreviewView::Home, {88, 54}, 7},
  };
  for (const auto& c : cases) {
    const auto entry = colours::PreviewEntryAt(c.view, c.point);
    ASSERT_TRUE(entry.has_value()) << colours::PreviewViewName(c.view);
    EXPECT_EQ(*entry + 1, static_cast<std::size_t>(c.entry)) << colours::PreviewViewName(c.view);
  }
  EXPECT_FALSE(colours::PreviewEntryAt(PreviewView::Home, {5, 5}).has_value());  // wallpaper
}

// The style name shows on the home screen, in white inside its border colour.
TEST(SchemePreview, StyleNameShowsOnTheHomeScreen) {
  ColorScheme scheme;
  const QImage without = colours::RenderPreview(scheme, PreviewView::Home, 1);
  scheme.StyleName = "Night";
  const QImage with = colours::RenderPreview(scheme, PreviewView::Home, 1);
  EXPECT_GT(Count(with, 0xFFFFFF), Count(without, 0xFFFFFF));
}

TEST(SchemePreview, SheetHoldsEveryViewAtItsScale) {
  const ColorScheme scheme = AllBlackBut(0);  // the message background
  const QImage sheet = colours::RenderPreviewSheet(scheme, 2);
  EXPECT_GE(sheet.width(), 2 * static_cast<int>(kPreviewViews.size()) * kPreviewScreen.width());
  EXPECT_GE(sheet.height(), 2 * kPreviewScreen.height());
  EXPECT_EQ(Count(sheet, kMarker),
            Count(colours::RenderPreview(scheme, PreviewView::Message, 2), kMarker));
  for (PreviewView view : kPreviewViews) {
    EXPECT_EQ(colours::PreviewViewNamed(colours::PreviewViewName(view)), view);
  }
  EXPECT_FALSE(colours::PreviewViewNamed("all").has_value());
}

}  // namespace

// Text needs the platform's fonts, so the tests run under a QGuiApplication (offscreen).
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
