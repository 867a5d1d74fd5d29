// What End Exam adds to the score sheet once every attempt is kept: in a fresh program, the
// questions read from the bank over the score sheet's own connection and handed to the history's
// writer, on the screens' thread; and, on the writer's thread, the history file opened and the
// 58-question attempt recorded in it, flushed to the disk.
//   bench_recording [runs]          (default: 31; each run a fresh program)
//   bench_recording --run HISTORY NEW   (one run, over the bank in the working folder; NEW is made)
// Each run records into a copy of one history that already holds a year of practice (300
// attempts); a second figure is the first recording of all, which makes the file. The floor is
// what the disk asks for one flush: 4 KB appended to a file beside the history and flushed, in
// the same run. A recording in a fresh program flushes three times: the log's header, its folder
// (the log is made anew once the last program has closed the file) and the commit.
#include "BenchSupport.h"
#include "FixtureBank.h"

#include "bank/BankConnection.h"
#include "bank/ExamCatalogue.h"
#include "bank/QuestionTopics.h"
#include "history/AttemptRecorder.h"
#include "history/HistoryStore.h"
#include "history/HistoryWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <array>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int HeldAttempts = 300;

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

FinishedAttempt header(int n)
{
    FinishedAttempt attempt;
    attempt.candidate = QStringLiteral("Candidate %1").arg(n % 3);
    attempt.exam = n % 3 + 1;
    attempt.endedAt = QDateTime::currentDateTimeUtc().addDays(n - HeldAttempts);
    attempt.startedAt = attempt.endedAt.addSecs(-80 * 60);
    attempt.minutesUsed = 80;
    attempt.score = 689;
    attempt.ending = AttemptEnding::EndExam;
    return attempt;
}

double flushMs(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/flush.probe"));
    const QByteArray page(4096, 'x');
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0 || ::write(fd, page.constData(), page.size()) != page.size() || ::fdatasync(fd) != 0)
        qFatal("the flush probe failed");
    const double ms = msSince(timer);
    ::close(fd);
    ::unlink(path.constData());
    return ms;
}

// One End Exam in this process. The bank is open already, as the score sheet has it; the
// history file is opened as the recording needs it.
int runOnce(const QString &history, const QString &fresh)
{
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error);
    if (!bank)
        qFatal("%s", qPrintable(error));
    QTextStream out(stdout);
    out << "flush " << flushMs(QFileInfo(history).absolutePath()) << '\n';
    for (const auto &[name, path] : {std::pair{"record", history}, std::pair{"first", fresh}}) {
        // Made with the shell as the program starts; its thread starts with the first attempt,
        // inside the timing, as at the candidate's first End Exam.
        HistoryWriter writer(path);
        QObject::connect(&writer, &HistoryWriter::failed, [](const FinishedAttempt &, const QString &reason) {
            qFatal("%s", qPrintable(HistoryStore::recordingFailed(reason)));
        });
        FinishedAttempt attempt = header(HeldAttempts);
        QElapsedTimer timer;
        timer.start();
        if (!AttemptRecorder::readQuestions(*bank, attempt, &error))
            qFatal("%s", qPrintable(HistoryStore::recordingFailed(error)));
        const double read = msSince(timer);
        writer.record(attempt);
        const double added = msSince(timer);
        writer.finish();
        const double written = msSince(timer);
        out << name << ' ' << added << ' ' << read << ' ' << written << '\n';
        if (attempt.questions.size() != 58)
            qFatal("the attempt has %d questions", int(attempt.questions.size()));
    }
    return 0;
}

// Topics as the shipped bank names them: seven, each question one.
void addTopics(const FixtureBank &fixture)
{
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadWrite, &error, fixture.path());
    bool ok = bank && bank->execute(QStringLiteral("BEGIN"), &error) && QuestionTopics::createTables(*bank, &error);
    for (int t = 1; ok && t <= 7; ++t)
        ok = QuestionTopics::insertTopic(*bank, {QStringLiteral("topic-%1").arg(t), QStringLiteral("Topic %1").arg(t)}, t, &error);
    for (const ExamEntry &exam : ExamCatalogue::all())
        for (int n = 1; ok && n <= 58; ++n)
            ok = QuestionTopics::insertQuestionTopic(*bank, exam.exam, 100 + n, QStringLiteral("topic-%1").arg(n % 7 + 1), &error);
    if (!ok || !bank->execute(QStringLiteral("COMMIT"), &error))
        qFatal("the topics could not be added: %s", qPrintable(error));
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--run"))
        return runOnce(app.arguments().value(2), app.arguments().value(3));
    const int runs = qMax(1, app.arguments().value(1, QStringLiteral("31")).toInt());

    FixtureBank bank(58);
    if (!bank.isValid())
        qFatal("%s", qPrintable(bank.error()));
    addTopics(bank);
    // Half the questions ticked right, so that the attempt holds both kinds.
    QString error;
    if (!bank.run({QStringLiteral("UPDATE IIS_Exam1 SET correctanswer1 = 1 WHERE ID % 2 = 1")}, &error))
        qFatal("%s", qPrintable(error));

    QTemporaryDir work;
    const QString held = work.filePath(QStringLiteral("held.sqlite"));
    {
        HistoryStore store(held);
        auto connection = BankConnection::open(BankConnection::Access::ReadOnly, &error, bank.path());
        if (!connection)
            qFatal("%s", qPrintable(error));
        for (int n = 0; n < HeldAttempts; ++n) {
            FinishedAttempt attempt = header(n);
            if (!AttemptRecorder::record(*connection, attempt, store, &error))
                qFatal("%s", qPrintable(error));
        }
    } // closed: the log is folded into the file and removed

    QList<double> record, first, flush;
    std::array<QList<double>, 2> parts; // of the recording into the held history: read, written
    for (int run = 0; run < runs; ++run) {
        const QString history = work.filePath(QStringLiteral("run%1.sqlite").arg(run));
        const QString fresh = work.filePath(QStringLiteral("fresh%1/quorvane/history.sqlite").arg(run));
        if (!QFile::copy(held, history))
            qFatal("the history could not be copied");
        QProcess child;
        child.setWorkingDirectory(bank.folder());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(app.applicationFilePath(), {QStringLiteral("--run"), history, fresh});
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            qFatal("a run failed");
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.first() == "record") {
                record << words.value(1).toDouble();
                for (int p = 0; p < 2; ++p)
                    parts[p] << words.value(2 + p).toDouble();
            }
            else if (words.first() == "first")
                first << words.value(1).toDouble();
            else if (words.first() == "flush")
                flush << words.value(1).toDouble();
        }
        QFile::remove(history);
    }
    if (record.size() != runs || first.size() != runs || flush.size() != runs)
        qFatal("a run left out a figure");

    QTextStream out(stdout);
    out << "runs\t" << runs << "\n";
    out << "what\tmedian_ms\t90th_percentile_ms\n";
    out << "floor: one 4 KB append flushed beside the history\t" << QString::number(BenchSupport::median(flush), 'f', 2)
        << '\t' << QString::number(BenchSupport::percentile(flush, 90), 'f', 2) << "\n";
    out << "on the screens' thread: 58 questions read from the bank and handed to the writer, history of "
        << HeldAttempts << " attempts\t" << QString::number(BenchSupport::median(record), 'f', 2) << '\t'
        << QString::number(BenchSupport::percentile(record, 90), 'f', 2) << "\n";
    const char *partNames[] = {"  of which: questions read from the bank",
                               "until written on the writer's thread (history opened, one transaction, flushed)"};
    for (int p = 0; p < 2; ++p)
        out << partNames[p] << '\t' << QString::number(BenchSupport::median(parts[p]), 'f', 2) << '\t'
            << QString::number(BenchSupport::percentile(parts[p], 90), 'f', 2) << "\n";
    out << "on the screens' thread, the first recording (folder and file made)\t" << QString::number(BenchSupport::median(first), 'f', 2)
        << '\t' << QString::number(BenchSupport::percentile(first, 90), 'f', 2) << Qt::endl;
    const double floor = BenchSupport::median(flush);
    BenchSupport::limitGoal(QStringLiteral("58 q: what recording adds to End Exam -> score sheet (fresh process)"),
                            BenchSupport::median(record), QStringLiteral("ms"), 5);
    BenchSupport::figureOnly(QStringLiteral("58 q: the same, the first recording of all"), BenchSupport::median(first),
                             QStringLiteral("ms"));
    BenchSupport::figureOnly(QStringLiteral("58 q: End Exam until the attempt is on the disk (writer's thread)"),
                             BenchSupport::median(parts[1]), QStringLiteral("ms"), floor);
    return 0;
}
