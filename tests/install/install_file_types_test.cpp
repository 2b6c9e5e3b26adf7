#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "tests/support/gui_test.h"

namespace {

// The glob patterns of the MIME package, in file order.
QStringList Globs(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList globs;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("glob")) {
      globs << xml.attributes().value(QLatin1String("pattern")).toString();
    }
  }
  return globs;
}

}  // namespace

class InstallFileTypesTest : public QObject {
  Q_OBJECT

 private slots:
  // A double-click on a file the desktop offers to the editor must reach an editor, and every
  // name an editor owns must be offered: the MIME package and the editor agree on the names.
  void fileTypesClaimExactlyTheNamesTheEditorOpens() {
    testing_support::AppFixture fixture;
    const QStringList globs = Globs(QStringLiteral(FERROWYN_MIME_FILE));
    QVERIFY2(!globs.isEmpty(), FERROWYN_MIME_FILE);
    for (const QString& glob : globs) {
      // A wildcard would claim names that no editor opens, as *.seem once did.
      QVERIFY2(!glob.contains(QRegularExpression(QStringLiteral("[*?\\[]"))), qPrintable(glob));
      QVERIFY2(fixture.forms->EditorFor(QStringLiteral("/some/folder/") + glob), qPrintable(glob));
    }
    QStringList known = fixture.forms->KnownNames().split(QRegularExpression(", | and "));
    known.sort();
    QStringList offered = globs;
    offered.sort();
    QCOMPARE(offered, known);
  }
};

FERROWYN_TEST_MAIN(InstallFileTypesTest)
#include "install_file_types_test.moc"
