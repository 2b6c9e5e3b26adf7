#include "toolkit/file_steps.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "formats/kinds.h"
#include "seemio/file_session.h"
#include "tests/support/error_of.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::TestFolder;
using Bytes = std::vector<std::uint8_t>;

using testing_support::ErrorOf;

const std::string kUnwritable = ": the name cannot be written in the system's file name encoding";

// Names whose text would not come back from the system's encoding: a lone surrogate is
// written as some other byte sequence, a zero character ends the name early. Each would reach
// a different file, so a window's read, save and change in place refuse them before anything
// is opened.
TEST(FileNames, NamesLostInTheSystemEncodingAreRefusedBeforeOpening) {
  TestFolder folder;
  // What a lossy name would otherwise land on.
  folder.Write("out", QByteArray("kept"));
  folder.Write(QStringLiteral("out\uFFFD"), QByteArray("kept"));
  folder.Write("out?", QByteArray("kept"));
  const QStringList entries = folder.Entries();
  const QString names[] = {
      folder.Path("out") + QChar(0xD800),
      folder.Path("out") + QChar(u'\0') + QStringLiteral("x"),
  };
  for (const QString& name : names) {
    const std::string shown = QString(name).replace(QChar(u'\0'), "\\x00").toStdString();
    SCOPED_TRACE(shown);
    seemio::FileSession session;
    EXPECT_EQ(ErrorOf([&] { toolkit::ReadFileOf(formats::FeatureBits(), session, name); }),
              "Could not read " + shown + kUnwritable);
    EXPECT_EQ(ErrorOf([&] { toolkit::SaveAsking(session, name, Bytes{1}); }),
              "Could not save " + shown + kUnwritable);
    EXPECT_EQ(ErrorOf([&] { toolkit::FsPath(name, "change"); }),
              "Could not change " + shown + kUnwritable);
    EXPECT_FALSE(session.HasFile());
  }
  EXPECT_EQ(folder.Entries(), entries);
  for (const QString& name : entries) EXPECT_EQ(folder.Read(name), "kept") << name.toStdString();

  seemio::FileSession session;
  EXPECT_EQ(ErrorOf([&] { toolkit::SaveAsking(session, QString(), Bytes{1}); }),
            "Could not save: the file name is empty");
}

// A refused name reaches the terminal escaped like any other path in a message.
TEST(FileNames, ARefusedNameIsShownWithItsControlCharactersEscaped) {
  const QString name = QStringLiteral("\x1B[2Jout") + QChar(0xD800);
  const std::string shown = QString(name).mid(1).toStdString();
  seemio::FileSession session;
  EXPECT_EQ(ErrorOf([&] { toolkit::SaveAsking(session, name, Bytes{1}); }),
            "Could not save \\x1B" + shown + kUnwritable);
}

// A name that converts losslessly works as any other, a replacement character included.
TEST(FileNames, LosslessNamesWork) {
  TestFolder folder;
  for (const QString& name : {QStringLiteral("caf\u00e9.seem"), QStringLiteral("out\uFFFD"),
                              QStringLiteral("\u4e2d\U0001F600")}) {
    SCOPED_TRACE(name.toStdString());
    seemio::FileSession writer;
    EXPECT_TRUE(toolkit::SaveAsking(writer, folder.Path(name), Bytes{1, 2}));
    seemio::FileSession reader;
    EXPECT_EQ(toolkit::ReadFileOf(formats::FeatureBits(), reader, folder.Path(name)),
              (Bytes{1, 2}));
    EXPECT_EQ(reader.Path(), toolkit::FsPath(folder.Path(name), "read"));
  }
}

}  // namespace
