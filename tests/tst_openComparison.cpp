// Opening a saved comparison from the main window: the file's values go into the eight inputs
// and the comparison runs exactly as a click on the button would.

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/program.h"
#include "storage/comparison_file.h"
#include "support/saved_files.h"
#include "support/test_services.h"
#include "windows/comparison_file_dialogs.h"
#include "windows/frmDisplay.h"
#include "windows/frmMain.h"
#include "windows/look.h"

using namespace lindenmere;

// Drives the open flow through the main window's real controls. Each test function gets a fresh
// program and fresh test services, so prompts, queued answers and state from one test never reach
// the next.
class TestOpenComparison : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestServices> t;
    // Rebuilt in init() and destroyed in cleanup() before t, because the program is built from
    // t->services and must not outlive them.
    std::unique_ptr<Program> program;
    // Holds every fixture from write() and every file saved by the round-trip tests for the whole
    // run, so writing the same name twice replaces the earlier file.
    QTemporaryDir folder;

    frmMain& main() { return program->mainWindow(); }
    template <typename T>
    T* control(const char* name) {
        // Finds controls by object name. A misspelt name gives a null pointer, and the caller
        // crashes instead of failing a check.
        return main().findChild<T*>(QString::fromLatin1(name));
    }
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        // Stops the whole run, since any comparison read from a fixture that was never written
        // would mean nothing.
        if (!testing::WriteFixture(path, bytes)) {
            qFatal("cannot write the fixture %s", qPrintable(path));
        }
        return path;
    }
    // Sets entries that the file rows never contain, so a row can tell whether opening replaced,
    // kept or cleared each one. The expected lists show index 80 of the year box reading "1980"
    // and index 5 of the partner month reading "June".
    void typeEntries() {
        control<QLineEdit>("txtName")->setText(QStringLiteral("TYPED"));
        control<QLineEdit>("txtPartnerName")->setText(QStringLiteral("ALSO TYPED"));
        control<QComboBox>("cmbYear")->setCurrentIndex(80);
        control<QComboBox>("cmbPartnerMonth")->setCurrentIndex(5);
    }
    // Both names come first and then the six date boxes, which is the order of every entriesAfter
    // list in fileContents_data.
    QStringList entries() {
        QStringList texts;
        for (const char* name : {"txtName", "txtPartnerName"}) {
            texts << control<QLineEdit>(name)->text();
        }
        for (const char* name : {"cmbDate", "cmbMonth", "cmbYear", "cmbPartnerDate",
                                 "cmbPartnerMonth", "cmbPartnerYear"}) {
            texts << control<QComboBox>(name)->currentText();
        }
        return texts;
    }

  private slots:
    // Installs the program's look once, before any window of any test is built.
    void initTestCase() { look::InstallProgramLook(); }
    void init() {
        t = std::make_unique<testing::TestServices>();
        program = std::make_unique<Program>(t->services);
        main().show();
        // Later clicks and dialogs assume a main window that is already on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&main()));
    }
    void cleanup() {
        // The program goes first because it was made from t->services.
        program.reset();
        t.reset();
    }

    // Round trip: both the input state and the computed result of the reopened file must equal
    // those of the comparison that was saved.
    void savedThenOpenedGivesTheSameComparison() {
        typeEntries();
        control<QLineEdit>("txtName")->setText(QStringLiteral("ANNA MARIA"));
        main().Command1_Click();
        // Copied out before the program is reset, since this state belongs to the program.
        const CurrentComparison saved = program->state().current;
        const ComparisonResult shown = program->state().result;
        const QString path = folder.filePath(QStringLiteral("pair.lnd"));
        QVERIFY(WriteComparisonFile(path, saved));

        // A fresh program opens it.
        program.reset();
        // New services too, so the prompts and open requests checked below come only from the
        // fresh program.
        t = std::make_unique<testing::TestServices>();
        program = std::make_unique<Program>(t->services);
        main().show();
        t->prompts.openAnswers = {path};
        // A real click rather than a call to cmdOpen_Click, so the button's wiring is tested as
        // well.
        main().findChild<QPushButton*>(QStringLiteral("cmdOpen"))->click();
        QCOMPARE(t->prompts.openRequests, QList<FileDialogRequest>{OpenDialogRequest()});
        QVERIFY(t->prompts.messages.isEmpty());
        QCOMPARE(program->state().current, saved);
        QCOMPARE(program->state().result, shown);
        // Opening runs the comparison as Command1_Click does: the result window is shown and the
        // main window hidden.
        QVERIFY(program->hasDisplayWindow() && program->displayWindow().isVisible());
        QVERIFY(!main().isVisible());
    }

    void refusedFiles_data() { testing::AddRefusedFileRows(); }
    // Every refused row must give exactly one error prompt, leave the typed entries as they were
    // and create no result window.
    void refusedFiles() {
        QFETCH(testing::RefusedFile, file);
        typeEntries();
        const QStringList before = entries();
        const QString path = file.make(folder.path());
        // An empty path means the row could not make its file.
        QVERIFY(!path.isEmpty());
        t->prompts.openAnswers = {path};
        main().cmdOpen_Click();
        QCOMPARE(t->prompts.messageTexts(), QStringList{QStringLiteral("Please Check The File.")});
        QCOMPARE(t->prompts.messages.first().icon, MessageIcon::Error);
        QCOMPARE(entries(), before);
        QVERIFY(!program->hasDisplayWindow());
    }

    // No answer is queued, so the one open request gets no file back, as when the dialog is
    // cancelled.
    void cancelledDialogChangesNothing() {
        typeEntries();
        const QStringList before = entries();
        main().cmdOpen_Click();
        QCOMPARE(t->prompts.openRequests.size(), 1);
        QVERIFY(t->prompts.messages.isEmpty());
        QCOMPARE(entries(), before);
    }

    void fileContents_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entriesAfter");
        QTest::addColumn<QString>("message");  // empty: the comparison runs
        // Entries typed before opening: TYPED / 1 January 1980, ALSO TYPED / 1 June 1900.
        // The files typed as bytes, each value scrambled by hand (each byte plus 71).
        QTest::newRow("ordinary") << testing::kAnnaAndBobFile
                                  << QStringList{"ANNA", "BOB", "15",     "June",
                                                 "1980", "20",  "August", "1991"}
                                  << "";
        // Values missing from a box's list leave that box as it was: the year stays 1980 from
        // typeEntries, and the partner month stays June.
        QTest::newRow("year outside the list keeps the selection")
            << QByteArray::fromHex(
                   "88 95 95 88 0d0a 78 7c 0d0a 91 bc b5 ac 0d0a"  // ANNA 15 June
                   "78 7f 7c 77 0d0a"                              // 1850
                   "89 96 89 0d0a 79 77 0d0a"                      // BOB 20
                   "9a b4 a8 b9 aa af 0d0a"                        // Smarch
                   "78 80 80 78 0d0a")                             // 1991
            << QStringList{"ANNA", "BOB", "15", "June", "1980", "20", "June", "1991"} << "";
        // A day or year is only ever the list's own text: anything else selects nothing.
        QTest::newRow("leading zero, plus sign and blanks keep the selection")
            << QByteArray::fromHex(
                   "88 95 95 88 0d0a"        // ANNA
                   "77 7c 0d0a"              // 05
                   "91 bc b5 ac 0d0a"        // June
                   "72 78 80 7f 7c 0d0a"     // +1985
                   "89 96 89 0d0a"           // BOB
                   "67 79 77 0d0a"           // " 20"
                   "88 bc ae bc ba bb 0d0a"  // August
                   "78 80 80 78 67 0d0a")    // "1991 "
            << QStringList{"ANNA", "BOB", "1", "June", "1980", "1", "August", "1900"} << "";
        // The day ends at "1" and the partner year at "1900", the boxes' values before opening,
        // because neither "5.0" nor "0" is a list's own text.
        QTest::newRow("decimal point and zero keep the selection")
            << QByteArray::fromHex(
                   "88 95 95 88 0d0a"         // ANNA
                   "7c 75 77 0d0a"            // 5.0
                   "91 bc b5 ac 0d0a"         // June
                   "77 0d0a"                  // 0
                   "89 96 89 0d0a"            // BOB
                   "77 0d0a"                  // 0
                   "88 bc ae bc ba bb 0d0a"   // August
                   "78 80 80 78 75 77 0d0a")  // 1991.0
            << QStringList{"ANNA", "BOB", "1", "June", "1980", "1", "August", "1900"} << "";
        // A blank first line empties the name box. The dates are still read, and the missing name
        // stops the comparison with a prompt instead.
        QTest::newRow("blank name asks for the name")
            << QByteArray::fromHex(
                   "0d0a 78 7c 0d0a 91 bc b5 ac 0d0a 78 80 7f 77 0d0a"  // 15 June 1980
                   "89 96 89 0d0a 79 77 0d0a"                           // BOB 20
                   "88 bc ae bc ba bb 0d0a 78 80 80 78 0d0a")           // August 1991
            << QStringList{"", "BOB", "15", "June", "1980", "20", "August", "1991"}
            << "Please Enter Your Name !";
        // A short file fills only the fields it has. The partner's day, month and year keep 1 June
        // 1900, and the partner name comes from the file.
        QTest::newRow("five lines")
            << QByteArray::fromHex(
                   "88 95 95 88 0d0a 78 7c 0d0a 91 bc b5 ac 0d0a"  // ANNA 15 June
                   "78 80 7f 77 0d0a 89 96 89 0d0a")               // 1980 BOB
            << QStringList{"ANNA", "BOB", "15", "June", "1980", "1", "June", "1900"} << "";
        // Even with no lines at all, both names are emptied while the date boxes keep their
        // values. Only the first missing name is reported.
        QTest::newRow("empty file")
            << QByteArray() << QStringList{"", "", "1", "January", "1980", "1", "June", "1900"}
            << "Please Enter Your Name !";
        // The explicit length of 10 is needed because the literal starts with a NUL, at which a
        // length taken from the string would stop.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\x10\r\r\n\x80\x81\x8d\xfe", 10)
                                        << QStringList{QString::fromLatin1("\xb8"),
                                                       "",
                                                       "1",
                                                       "January",
                                                       "1980",
                                                       "1",
                                                       "June",
                                                       "1900"}
                                        << "Please Enter Your Partner's Name !";
    }
    // One column decides three checks: an empty message means no prompt and a visible result
    // window, and a non-empty one means that single prompt and no result.
    void fileContents() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entriesAfter);
        QFETCH(QString, message);
        typeEntries();
        t->prompts.openAnswers = {write("pair.lnd", bytes)};
        main().cmdOpen_Click();
        QCOMPARE(entries(), entriesAfter);
        QCOMPARE(t->prompts.messageTexts(),
                 message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(program->hasDisplayWindow() && program->displayWindow().isVisible(),
                 message.isEmpty());
    }

    void pastedNamesSurviveAsFarAsTheFileCan() {
        // The context menu's paste is not filtered, so a name may bring digits, accents and
        // emoji. The comparison shows it as typed; the file keeps what Windows-1252 and the
        // scrambler can carry: an accented letter above the limit is left out, an emoji
        // becomes "?".
        const QString pasted = QStringLiteral("Zo\u00EB 2 \U0001F600");
        control<QLineEdit>("txtName")->setText(pasted);
        control<QLineEdit>("txtPartnerName")->setText(QStringLiteral("BOB"));
        main().Command1_Click();
        // Before saving, the result shows the pasted name exactly as it was set.
        QCOMPARE(program->state().result.you.summaryName, pasted);
        const QString path = folder.filePath(QStringLiteral("pasted.lnd"));
        QVERIFY(WriteComparisonFile(path, program->state().current));
        // Returns to the main window so that the open below starts from the same place as a
        // person's click.
        program->displayWindow().cmdBack_Click();
        t->prompts.openAnswers = {path};
        main().cmdOpen_Click();
        QCOMPARE(control<QLineEdit>("txtName")->text(), QStringLiteral("Zo 2 ?"));
        QVERIFY(t->prompts.messages.isEmpty());
        // The reopened comparison runs on the name as the file carries it, not on the name first
        // pasted.
        QCOMPARE(program->state().result.you.summaryName, QStringLiteral("Zo 2 ?"));
    }

    void hugeSingleLineIsReadOnlyInPart() {
        typeEntries();
        // A single line of 8 MiB with no line break.
        const QByteArray line(8 * 1024 * 1024, '\x88');  // "AAA..." scrambled
        t->prompts.openAnswers = {write("huge.lnd", line)};
        QElapsedTimer timer;
        timer.start();
        main().cmdOpen_Click();
        // Five seconds bounds the open, so that reading the whole file or scanning for a line end
        // that never comes would fail this check.
        QVERIFY(timer.elapsed() < 5000);
        // Only the first 64 KiB were read (the box itself holds fewer still).
        const QString name = control<QLineEdit>("txtName")->text();
        // The name box holds only A's, at least one and no more than the read limit.
        QVERIFY(!name.isEmpty() && name.size() <= kComparisonFileReadLimit);
        QCOMPARE(name, QString(name.size(), QLatin1Char('A')));
        // The whole read is taken up by the first line, so the partner name stays empty and its
        // prompt is the only one.
        QCOMPARE(t->prompts.messageTexts(),
                 QStringList{QStringLiteral("Please Enter Your Partner's Name !")});
    }
};

QTEST_MAIN(TestOpenComparison)
#include "tst_openComparison.moc"
