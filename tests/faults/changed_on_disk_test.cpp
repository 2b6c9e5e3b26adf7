#include <QTest>

#include <memory>

#include "tests/faults/fault_windows.h"

using faults::Reader;
using faults::Readers;
using faults::Session;
using testing_support::ReadFile;

// Two programs editing one file: when another program changes the file after an editor read
// it, saving over it asks first, and Cancel leaves the other program's bytes in place.
class ChangedOnDiskTest : public QObject {
  Q_OBJECT

 private slots:
  void saveOverAChangedFileAsks_data() {
    QTest::addColumn<int>("reader");
    for (std::size_t i = 0; i < Readers().size(); ++i) {
      if (Readers()[i].save) QTest::newRow(Readers()[i].label) << static_cast<int>(i);
    }
  }

  void saveOverAChangedFileAsks() {
    QFETCH(int, reader);
    const Reader& r = Readers().at(static_cast<std::size_t>(reader));
    Session s;
    const QString path = s.inputs.Write(r.file_name, r.good);
    r.read(s, path);

    // What the window writes, seen through a save to another file, which asks nothing.
    r.save(s, s.targets.Path(QStringLiteral("copy")));
    const QByteArray written = ReadFile(s.targets.Path(QStringLiteral("copy")));
    QVERIFY(s.Dialogs().asked.back().kind != QStringLiteral("question"));

    // An unchanged file is replaced without a question.
    r.save(s, path);
    QCOMPARE(ReadFile(path), written);

    QByteArray other = written;
    other[0] = static_cast<char>(other[0] ^ 0x55);
    s.inputs.Write(r.file_name, other);
    s.Dialogs().asked.clear();
    s.Dialogs().answers = {false};
    r.save(s, path);
    QCOMPARE(ReadFile(path), other);
    QCOMPARE(s.Dialogs().asked.back().kind, QStringLiteral("question"));
    QCOMPARE(s.Dialogs().asked.back().text,
             QStringLiteral("%1 changed on disk since it was read. Replace it anyway?").arg(path));
    QCOMPARE(s.Dialogs().asked.back().proceed, QStringLiteral("Replace"));

    s.Dialogs().answers = {true};
    r.save(s, path);
    QCOMPARE(ReadFile(path), written);
    QVERIFY(s.Dialogs().Messages().empty());
  }

  // The file last saved is the editor's own from then on: another program's later change to
  // it is caught at the next save, and a different file that is there asks before it goes.
  void theFileLastSavedIsWatchedAndOthersAsk_data() { saveOverAChangedFileAsks_data(); }
  void theFileLastSavedIsWatchedAndOthersAsk() {
    QFETCH(int, reader);
    const Reader& r = Readers().at(static_cast<std::size_t>(reader));
    Session s;
    r.read(s, s.inputs.Write(r.file_name, r.good));
    const QString saved = s.targets.Path(QStringLiteral("saved"));
    r.save(s, saved);
    const QByteArray written = ReadFile(saved);
    QByteArray other = written;
    other[0] = static_cast<char>(other[0] ^ 0x55);
    s.targets.Write(QStringLiteral("saved"), other);
    s.Dialogs().asked.clear();
    s.Dialogs().answers = {false};
    r.save(s, saved);
    QCOMPARE(s.Dialogs().asked.back().text,
             QStringLiteral("%1 changed on disk since it was read. Replace it anyway?").arg(saved));
    QCOMPARE(ReadFile(saved), other);

    const QString precious = s.targets.Write(QStringLiteral("precious.txt"), QByteArray("keep"));
    s.Dialogs().answers = {false};
    r.save(s, precious);
    QCOMPARE(s.Dialogs().asked.back().text,
             QStringLiteral("%1 already exists. Replace it?").arg(precious));
    QCOMPARE(s.Dialogs().asked.back().proceed, QStringLiteral("Replace"));
    QCOMPARE(ReadFile(precious), QByteArray("keep"));
    QVERIFY(s.Dialogs().Messages().empty());
  }
};

FERROWYN_TEST_MAIN(ChangedOnDiskTest)
#include "changed_on_disk_test.moc"
