// seemtool-preview: draws a colour scheme on the handset's screens as a PNG. seemtool starts
// it for --preview, so that its other commands load no part of Qt.
//
//   seemtool-preview VIEW SCALE < spcolor.sch > preview.png
//
// VIEW is a screen's name or "all"; the scheme's 304 bytes come on standard input.

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/colour_scheme.h"
#include "render/scheme_preview.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "seemtool: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("seemtool-preview takes VIEW and SCALE");
  const std::string view_name = argv[1];
  const double scale = std::atof(argv[2]);
  const std::optional<colours::PreviewView> view = colours::PreviewViewNamed(view_name);
  if ((!view && view_name != "all") || scale < 1 || scale > 8) {
    return Fail("seemtool-preview: no view \"" + view_name + "\" at scale " + argv[2]);
  }
  std::vector<std::uint8_t> bytes;
  for (int c; (c = std::getchar()) != EOF && bytes.size() <= colours::kSchemeSize;) {
    bytes.push_back(static_cast<std::uint8_t>(c));
  }
  if (bytes.size() != colours::kSchemeSize) return Fail("the preview needs a 304-byte scheme");
  colours::SchemeImage image{};
  std::copy(bytes.begin(), bytes.end(), image.begin());

  // Painting text needs a QGuiApplication, always on the offscreen platform: the tool never
  // shows a window, so it must not need a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const colours::ColorScheme scheme = colours::DecodeColorScheme(image);
  const QImage picture = view ? colours::RenderPreview(scheme, *view, scale)
                              : colours::RenderPreviewSheet(scheme, scale);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return Fail("The preview could not be drawn as PNG");
  if (std::fwrite(png.constData(), 1, static_cast<std::size_t>(png.size()), stdout) !=
          static_cast<std::size_t>(png.size()) ||
      std::fflush(stdout) != 0) {
    return Fail("the preview could not be written");
  }
  return 0;
}
