#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "formats/colour_scheme.h"
#include "tests/faults/disk_faults.h"
#include "tests/faults/fault_checks.h"
#include "tests/faults/fault_windows.h"

using faults::Reader;
using faults::Readers;
using faults::ReadResult;
using faults::Session;
using faults::WindowState;
using testing_support::ReadFile;

// Each test offers one kind of bad file to every editor that reads, after it has read a good
// one. A refused file is reported with its name and reason and the window keeps what it held
// (its controls, and its buffer, which a save then writes); a file the editor takes gives the
// documented result. No read may block.
class ReadFaultTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Session> session_;
  const Reader* reader_ = nullptr;
  QStringList before_;  // the window's controls after the good read

  Session& S() { return *session_; }
  QString Name() const { return reader_->file_name; }
  QWidget* Window() { return reader_->window(S()); }

  void ReaderRows() {
    QTest::addColumn<int>("reader");
    for (std::size_t i = 0; i < Readers().size(); ++i) {
      QTest::newRow(Readers()[i].label) << static_cast<int>(i);
    }
  }

  void Start() {
    QFETCH(int, reader);
    reader_ = &Readers().at(static_cast<std::size_t>(reader));
    session_ = std::make_unique<Session>();
    reader_->read(S(), S().inputs.Write(Name(), reader_->good));
    QVERIFY(faults::ErrorMessages(S()).empty());
    before_ = WindowState(Window(), reader_->open_empties_tree);
    S().Dialogs().asked.clear();
  }

  void Read(const QString& path) {
    const faults::HangGuard guard(QStringLiteral("%1 reading %2").arg(reader_->label, path),
                                  faults::kHangLimit);
    reader_->read(S(), path);
    S().Dialogs().paths.clear();
  }

  // What a save of the window writes now.
  QByteArray Saved() {
    const QString target = S().inputs.Path(QStringLiteral("saved"));
    QFile::remove(target);
    reader_->save(S(), target);
    S().Dialogs().paths.clear();
    return ReadFile(target);
  }

  void VerifyRefused(const QString& path) {
    Read(path);
    faults::VerifyReported(S(), path);
    FAULTS_RETURN_IF_FAILED();
    QCOMPARE(WindowState(Window()), before_);
    if (reader_->save) QCOMPARE(Saved(), reader_->good);
  }

  void VerifyResult(ReadResult result, const QString& path) {
    if (result == ReadResult::Refused) {
      VerifyRefused(path);
      return;
    }
    const QByteArray file = ReadFile(path);
    Read(path);
    QVERIFY(faults::ErrorMessages(S()).empty());
    switch (result) {
      case ReadResult::EmptiesBuffer:
        QCOMPARE(WindowState(Window()), before_);
        QCOMPARE(Saved(), QByteArray());
        break;
      case ReadResult::CompletesFromNew: {
        const colours::SchemeImage blank = colours::NewSchemeImage();
        QByteArray image(reinterpret_cast<const char*>(blank.data()),
                         static_cast<qsizetype>(blank.size()));
        const qsizetype taken = std::min<qsizetype>(file.size(), image.size());
        image.replace(0, taken, file.left(taken));
        QCOMPARE(Saved(), image);
        break;
      }
      case ReadResult::ShowsEmptyText: {
        QStringList expected = before_;
        const auto edit1 = std::find_if(expected.begin(), expected.end(), [](const QString& line) {
          return line.startsWith(QStringLiteral("Edit1 text "));
        });
        QVERIFY(edit1 != expected.end());
        *edit1 = QStringLiteral("Edit1 text ");
        QCOMPARE(WindowState(Window()), expected);
        break;
      }
      case ReadResult::Refused:
        break;
    }
  }

 private slots:
  void cleanup() { session_.reset(); }

  void readMissingFile_data() { ReaderRows(); }
  void readMissingFile() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    VerifyRefused(S().targets.Path(Name()));
  }

  void readFolder_data() { ReaderRows(); }
  void readFolder() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    const QString path = S().targets.Path(Name());
    QVERIFY(QDir().mkdir(path));
    VerifyRefused(path);
  }

  // Opening a FIFO for reading waits for a writer that never comes.
  void readFifo_data() { ReaderRows(); }
  void readFifo() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    const QString path = S().targets.Path(Name());
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) {
      QSKIP(qPrintable(QStringLiteral("cannot make a FIFO: %1").arg(std::strerror(errno))));
    }
    VerifyRefused(path);
  }

  // A device without end: a read of it as a file would never finish.
  void readDevZero_data() { ReaderRows(); }
  void readDevZero() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    if (!QFileInfo::exists(QStringLiteral("/dev/zero"))) QSKIP("this system has no /dev/zero");
    VerifyRefused(QStringLiteral("/dev/zero"));
  }

  void readEmptyFile_data() { ReaderRows(); }
  void readEmptyFile() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    VerifyResult(reader_->empty_file, S().targets.Write(Name(), QByteArray()));
  }

  // Every editor refuses a file larger than its buffer rather than cut it; a file larger than
  // 304 bytes is not a colour scheme.
  void readOneByteOverCapacity_data() { ReaderRows(); }
  void readOneByteOverCapacity() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    QByteArray file(static_cast<qsizetype>(reader_->capacity + 1), '\x5A');
    for (qsizetype i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 53 + 5);
    if (reader_->one_byte_over == ReadResult::CompletesFromNew) {
      // Another scheme: the fixture's name area, every other byte changed.
      for (std::size_t i = 8; i <= 50; ++i)
        file[static_cast<qsizetype>(i)] = reader_->good[static_cast<qsizetype>(i)];
    }
    VerifyResult(reader_->one_byte_over, S().targets.Write(Name(), file));
  }
};

FERROWYN_TEST_MAIN(ReadFaultTest)
#include "read_fault_test.moc"
