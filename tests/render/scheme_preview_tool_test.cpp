/*
 * Runs the tool's `scheme` command through RunTool and judges it by its exit code, its error text
 * and the files it leaves in a test folder. The first test reads sizes and pixels out of the
 * written pictures and then goes through argument lists that must be refused. The second saves a
 * scheme with the tool, decodes the saved bytes here, and compares the tool's pictures with those
 * that RenderPreview and RenderPreviewSheet draw from them.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>

#include "render/scheme_preview.h"
#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::RunTool;
using testing_support::TestFolder;

// The tool draws the edited scheme offscreen: one view at its scale, or all side by side.
TEST(SeemtoolSchemePreview, DrawsTheEditedSchemeToAPng) {
  TestFolder folder;
  const auto one = RunTool({"scheme", "--new", "--colour", "26=#FF00FF", "--preview",
                            folder.Path("calc.png"), "--view", "calculator", "--scale", "3"});
  ASSERT_EQ(one.exit_code, 0) << one.err;
  QImage image(folder.Path("calc.png"));
  ASSERT_FALSE(image.isNull());
  // The scale multiplies both sides of the picture, so the point (20, 30) of the unscaled screen
  // is read at pixel (60, 90) below. The mask drops the alpha byte.
  EXPECT_EQ(image.size(), colours::kPreviewScreen * 3);
  // The calculator's background, in the middle of the sum's empty left side.
  EXPECT_EQ(image.pixel(3 * 20, 3 * 30) & 0xFFFFFF, 0xFF00FFu);
  // This has to come before the run with `-o`, which does create out.sch.
  EXPECT_FALSE(folder.Exists("out.sch"));

  const auto all = RunTool({"scheme", "--new", "--preview", folder.Path("all.png")});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  const QImage sheet(folder.Path("all.png"));
  // Only a lower bound: the sheet may be wider than its views at scale 1, for instance through
  // gaps between them.
  EXPECT_GE(sheet.width(),
            static_cast<int>(colours::kPreviewViews.size()) * colours::kPreviewScreen.width());

  // With -o as well, the scheme is saved as before.
  const auto both = RunTool({"scheme", "--new", "--name", "N", "--preview", folder.Path("p.png"),
                             "--view", "home", "-o", folder.Path("out.sch")});
  ASSERT_EQ(both.exit_code, 0) << both.err;
  EXPECT_EQ(folder.Read("out.sch").size(), 304);

  const auto help = RunTool({"scheme", "--help"});
  // A view added to kPreviewViews but not to the help text fails here.
  for (colours::PreviewView view : colours::kPreviewViews) {
    EXPECT_NE(help.out.find(colours::PreviewViewName(view)), std::string::npos);
  }
  const struct {
    QStringList arguments;
    const char* message;
  } refused[] = {
      {{"scheme", "--new", "--preview", folder.Path("x.png"), "--view", "clock"}, "clock"},
      {{"scheme", "--new", "--preview", folder.Path("x.png"), "--scale", "0"}, "--scale"},
      {{"scheme", "--new", "--view", "menu", "-o", folder.Path("x.sch")}, "--preview"},
      {{"scheme", "--new", "--colour", "1=#000000"}, "--new requires --output or --preview"},
  };
  // Each message is searched for within the error text, so the wording around it is free to
  // change.
  for (const auto& c : refused) {
    const auto result = RunTool(c.arguments);
    EXPECT_EQ(result.exit_code, 2) << c.arguments.join(' ').toStdString();
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  EXPECT_FALSE(folder.Exists("x.png"));
}

// What the tool draws is what the editor's preview draws for the same scheme, pixel for
// pixel: one view at a scale, and the sheet of every view.
TEST(SeemtoolSchemePreview, DrawsTheSamePicturesAsTheEditorsPreview) {
  TestFolder folder;
  const auto saved =
      RunTool({"scheme", "--new", "--name", "Night", "--colour", "1=#FF0000", "--colour",
               "26=#00FF00", "--colour", "40=#102030", "-o", folder.Path("spcolor.sch")});
  ASSERT_EQ(saved.exit_code, 0) << saved.err;
  const QByteArray bytes = folder.Read("spcolor.sch");
  // The copy below writes as many bytes as were read, so a longer file would run past the
  // fixed-size image. ASSERT_EQ ends the test before that.
  ASSERT_EQ(bytes.size(), static_cast<qsizetype>(colours::kSchemeSize));
  colours::SchemeImage image{};
  std::copy(bytes.begin(), bytes.end(), image.begin());

  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to argc and argv, so both are declared before it and outlive
  // it. The platform variable is also set first, because the constructor reads it.
  int argc = 1;
  char name[] = "scheme_preview_tool_test";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const colours::ColorScheme scheme = colours::DecodeColorScheme(image);

  const auto one = RunTool({"scheme", folder.Path("spcolor.sch"), "--preview",
                            folder.Path("home.png"), "--view", "home", "--scale", "2"});
  ASSERT_EQ(one.exit_code, 0) << one.err;
  // QImage's comparison also looks at the pixel format, and a loaded PNG need not have the
  // renderer's, so both sides are converted first.
  EXPECT_EQ(QImage(folder.Path("home.png")).convertToFormat(QImage::Format_ARGB32),
            colours::RenderPreview(scheme, *colours::PreviewViewNamed("home"), 2)
                .convertToFormat(QImage::Format_ARGB32));

  const auto all =
      RunTool({"scheme", folder.Path("spcolor.sch"), "--preview", folder.Path("all.png")});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  // The run gave no `--scale`, so this also fixes the default at 1.
  EXPECT_EQ(QImage(folder.Path("all.png")).convertToFormat(QImage::Format_ARGB32),
            colours::RenderPreviewSheet(scheme, 1).convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
