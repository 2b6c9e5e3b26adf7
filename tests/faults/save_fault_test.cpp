#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "seemio/fault_injection.h"
#include "tests/faults/disk_faults.h"
#include "tests/faults/fault_checks.h"
#include "tests/faults/fault_windows.h"

using faults::FileSizeLimit;
using faults::FolderEntries;
using faults::ImmutableAttribute;
using faults::Session;
using faults::Writer;
using faults::Writers;
using testing_support::ReadFile;

// Each test builds one fault on disk and runs every editor save and record writer into it,
// through its window. A fault must be reported with the file and the reason, must leave any
// file already there byte for byte as it was and no temporary file beside it, and the window
// must still save what it held.
class SaveFaultTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Session> session_;
  const Writer* writer_ = nullptr;
  QByteArray reference_;  // what a save of the prepared window writes

  Session& S() { return *session_; }
  QString Name() const { return writer_->file_name; }

  // A file already at the target, different from anything a writer writes.
  QByteArray OldBytes() const {
    return writer_->patches_in_place
               ? faults::PatchTargetBytes()
               : QByteArray("the file as it was before the save\n").repeated(3);
  }

  void WriterRows() {
    QTest::addColumn<int>("writer");
    for (std::size_t i = 0; i < Writers().size(); ++i) {
      QTest::newRow(Writers()[i].label) << static_cast<int>(i);
    }
  }

  // Runs the writer into a fresh folder where nothing fails; gives the bytes it wrote.
  QByteArray GoodWrite(const QString& folder) {
    QDir().mkpath(S().inputs.Path(folder));
    const QString target = S().inputs.Path(folder + '/' + Name());
    if (writer_->patches_in_place) S().inputs.Write(folder + '/' + Name(), OldBytes());
    Run(target);
    return ReadFile(target);
  }

  void Run(const QString& target) {
    const faults::HangGuard guard(QStringLiteral("%1 into %2").arg(writer_->label, target),
                                  faults::kHangLimit);
    writer_->run(S(), target);
    S().Dialogs().paths.clear();
  }

  void Start() {
    QFETCH(int, writer);
    writer_ = &Writers().at(static_cast<std::size_t>(writer));
    session_ = std::make_unique<Session>();
    writer_->prepare(S());
    reference_ = GoodWrite(QStringLiteral("reference"));
    QVERIFY(!reference_.isEmpty());
    QVERIFY(faults::ErrorMessages(S()).empty());
    S().Dialogs().asked.clear();
  }

  // What the window held survived the fault: a save now writes what it wrote before.
  void VerifyWindowKept() { QCOMPARE(GoodWrite(QStringLiteral("after")), reference_); }

  void VerifyOldFileKept(const QString& target, const QString& folder) {
    QCOMPARE(ReadFile(target), OldBytes());
    QCOMPARE(FolderEntries(folder), QStringList{Name()});
  }

 private slots:
  void cleanup() { session_.reset(); }

  void saveIntoMissingFolder_data() { WriterRows(); }
  void saveIntoMissingFolder() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    const QString target = S().targets.Path(QStringLiteral("no such folder/") + Name());
    Run(target);
    faults::VerifyReported(S(), target);
    FAULTS_RETURN_IF_FAILED();
    QCOMPARE(S().targets.Entries(), QStringList());  // the folder is not created
    VerifyWindowKept();
  }

  void saveOntoFolder_data() { WriterRows(); }
  void saveOntoFolder() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    const QString target = S().targets.Path(Name());
    QVERIFY(QDir().mkdir(target));
    const QByteArray inside("a file inside the folder");
    S().targets.Write(Name() + QStringLiteral("/inside"), inside);
    Run(target);
    faults::VerifyReported(S(), target);
    FAULTS_RETURN_IF_FAILED();
    QVERIFY(QFileInfo(target).isDir());
    QCOMPARE(FolderEntries(target), QStringList{"inside"});
    QCOMPARE(ReadFile(target + QStringLiteral("/inside")), inside);
    QCOMPARE(S().targets.Entries(), QStringList{Name()});
    VerifyWindowKept();
  }

  void saveOntoReadOnlyFile_data() { WriterRows(); }
  void saveOntoReadOnlyFile() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    const QString target = S().targets.Write(Name(), OldBytes());
    const ImmutableAttribute read_only(target);
    if (!read_only.IsSet()) QSKIP(qPrintable(read_only.Failure()));
    Run(target);
    faults::VerifyReported(S(), target);
    FAULTS_RETURN_IF_FAILED();
    VerifyOldFileKept(target, S().targets.Path(QString()));
    VerifyWindowKept();
  }

  // Replacing a file needs a new entry in its folder; a patch in place only needs the file,
  // so the switch byte is written and the folder stays as it was.
  void saveIntoReadOnlyFolder_data() { WriterRows(); }
  void saveIntoReadOnlyFolder() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    const QString folder = S().targets.Path(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = S().targets.Write(QStringLiteral("locked/") + Name(), OldBytes());
    const ImmutableAttribute read_only(folder);
    if (!read_only.IsSet()) QSKIP(qPrintable(read_only.Failure()));
    Run(target);
    if (writer_->patches_in_place) {
      QVERIFY(faults::ErrorMessages(S()).empty());
      QCOMPARE(ReadFile(target), reference_);
      QCOMPARE(FolderEntries(folder), QStringList{Name()});
      return;
    }
    faults::VerifyReported(S(), target);
    FAULTS_RETURN_IF_FAILED();
    VerifyOldFileKept(target, folder);
    VerifyWindowKept();
  }

  // An append-only folder takes new files but lets none be renamed or removed: a save is
  // refused before it creates anything, however often it is tried, and the patch in place,
  // which needs only the file, goes on as in a read-only folder.
  void saveIntoAppendOnlyFolder_data() { WriterRows(); }
  void saveIntoAppendOnlyFolder() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    const QString folder = S().targets.Path(QStringLiteral("append-only"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = S().targets.Write(QStringLiteral("append-only/") + Name(), OldBytes());
    const faults::AppendOnlyAttribute append_only(folder);
    if (!append_only.IsSet()) QSKIP(qPrintable(append_only.Failure()));
    Run(target);
    if (writer_->patches_in_place) {
      QVERIFY(faults::ErrorMessages(S()).empty());
      QCOMPARE(ReadFile(target), reference_);
      QCOMPARE(FolderEntries(folder), QStringList{Name()});
      return;
    }
    faults::VerifyReported(S(), target);
    FAULTS_RETURN_IF_FAILED();
    QVERIFY2(
        ErrorText().contains(
            QStringLiteral("the folder %1 is append-only").arg(QDir::toNativeSeparators(folder))),
        qPrintable(ErrorText()));
    VerifyOldFileKept(target, folder);
    S().Dialogs().asked.clear();
    Run(target);
    faults::VerifyReported(S(), target);
    FAULTS_RETURN_IF_FAILED();
    VerifyOldFileKept(target, folder);
    VerifyWindowKept();
  }

  // The system takes the first bytes and refuses the rest, as a full disk does. A patch has
  // one byte to write, so its limit lies at the switch byte.
  void saveCutShortByFileSizeLimit_data() { WriterRows(); }
  void saveCutShortByFileSizeLimit() {
    Start();
    FAULTS_RETURN_IF_FAILED();
    const QString target = S().targets.Write(Name(), OldBytes());
    const rlim_t limit = writer_->patches_in_place ? faults::kPatchOffset
                                                   : static_cast<rlim_t>(reference_.size() - 3);
    {
      const FileSizeLimit small_disk(limit);
      if (!small_disk.IsSet()) QSKIP(qPrintable(small_disk.Failure()));
      Run(target);
    }
    faults::VerifyReported(S(), target);
    FAULTS_RETURN_IF_FAILED();
    QVERIFY2(ErrorText().contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
             qPrintable(ErrorText()));
    VerifyOldFileKept(target, S().targets.Path(QString()));
    VerifyWindowKept();
  }

  // A step the disk fails at after it took the bytes (failing media, a network file
  // system), injected into the real save code. A patch in place has no rename.
  void saveWithFailingStep_data() {
    QTest::addColumn<int>("writer");
    QTest::addColumn<int>("step");
    const std::pair<const char*, seemio::testing::Step> steps[] = {
        {"write", seemio::testing::Step::kWrite},
        {"sync", seemio::testing::Step::kSync},
        {"close", seemio::testing::Step::kClose},
        {"rename", seemio::testing::Step::kRename},
    };
    for (std::size_t i = 0; i < Writers().size(); ++i) {
      for (const auto& [label, step] : steps) {
        if (Writers()[i].patches_in_place && step == seemio::testing::Step::kRename) continue;
        QTest::addRow("%s, %s", Writers()[i].label, label)
            << static_cast<int>(i) << static_cast<int>(step);
      }
    }
  }
  void saveWithFailingStep() {
    QFETCH(int, step);
    Start();
    FAULTS_RETURN_IF_FAILED();
    const QString target = S().targets.Write(Name(), OldBytes());
    seemio::testing::FailStep(static_cast<seemio::testing::Step>(step), EIO);
    Run(target);
    seemio::testing::ClearFailures();
    faults::VerifyReported(S(), target);
    FAULTS_RETURN_IF_FAILED();
    QVERIFY2(ErrorText().contains(QString::fromLocal8Bit(std::strerror(EIO))),
             qPrintable(ErrorText()));
    VerifyOldFileKept(target, S().targets.Path(QString()));
    VerifyWindowKept();
  }

 private:
  QString ErrorText() { return faults::ErrorMessages(S()).at(0).text; }
};

FERROWYN_TEST_MAIN(SaveFaultTest)
#include "save_fault_test.moc"
