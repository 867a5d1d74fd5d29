// How long a record view takes to open a response table, and to walk it, by table size; and
// what each screen's view costs to open in the order a run opens them: with a connection of its
// own (deriving the key each time, or once with the run's key cache) against the connections the
// views share.
//   bench_recordview [rows ...]     (default: 58 1000 100000)
#include "app/screenkit/ScreenNames.h"
#include "bank/BankConnection.h"
#include "bank/BankKey.h"
#include "bank/BankSchema.h"
#include "bank/ExamCatalogue.h"
#include "bank/RecordView.h"
#include "bank/Statements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <list>

namespace {

bool makeBank(const QString &path, int rows, QString *error)
{
    auto bank = BankConnection::create(path, error);
    if (!bank || !BankSchema::createTables(*bank, error) || !bank->execute(QStringLiteral("BEGIN"), error))
        return false;
    const QString filler = QString(400, u'x'); // question-sized texts
    for (int n = 1; n <= rows; ++n) {
        QuestionRecord r;
        r.id = n;
        r.question = filler;
        r.answers = {filler, filler, filler, filler};
        r.explanation = filler;
        if (!BankSchema::insertQuestion(*bank, QStringLiteral("IIS_Exam1"), r, error))
            return false;
        if (n <= 58) {
            r.marks[n % 4] = true;
            if (!BankSchema::insertQuestion(*bank, QStringLiteral("IIS_Exam11"), r, error))
                return false;
        }
    }
    return BankSchema::insertExamDescription(*bank, ExamDescription{QStringLiteral("Bench"), {}, {}, {}, {}, 58}, error)
           && bank->execute(QStringLiteral("COMMIT"), error);
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The views one exam run opens, in order: splash, exam screen, answer view, score sheet,
// missed-question review, study review.
struct ScreenView {
    ScreenName screen;
    QString table;     // or empty for a statement
    QString statement;
    RecordView::Access access;
};

QList<ScreenView> runOrder()
{
    return {{ScreenNames::Splash, BankSchema::testInformationTable(), {}, RecordView::Access::ReadOnly},
            {ScreenNames::ExamScreen1, QStringLiteral("IIS_Exam1"), {}, RecordView::Access::Editable},
            {ScreenNames::AnswerView1, QStringLiteral("IIS_Exam11"), {}, RecordView::Access::ReadOnly},
            {ScreenNames::ScoreSheet, {}, Statements::ScoreSheetQuery(1), RecordView::Access::ReadOnly},
            {ScreenNames::MissedReview1, {}, Statements::MissedReviewQuery(1), RecordView::Access::ReadOnly},
            {ScreenNames::StudyReview1, QStringLiteral("IIS_Exam11"), {}, RecordView::Access::ReadOnly}};
}

// Milliseconds to open each screen's view in run order; `prepare` runs before each open.
template<typename Open>
QVector<double> timeOpens(const std::function<void()> &prepare, Open &&open)
{
    QVector<double> times;
    for (const ScreenView &s : runOrder()) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        if (!open(s))
            qFatal("a view of %s did not open", s.screen.latin1());
        times << msSince(timer);
    }
    return times;
}

void perScreen(QTextStream &out, const QString &path)
{
    const auto connectionOf = [](const ScreenView &s) {
        return s.access == RecordView::Access::Editable ? BankConnection::Access::ReadWrite : BankConnection::Access::ReadOnly;
    };
    // A connection of its own for each screen: without the run's key cache every one derives the
    // key; with it only the first does.
    std::list<std::unique_ptr<BankConnection>> own; // screens stay loaded, so their connections stay open
    const auto openOwn = [&](const ScreenView &s) {
        QString error;
        own.push_back(BankConnection::open(connectionOf(s), &error, path));
        return own.back() != nullptr;
    };
    BankKey::forget();
    const QVector<double> ownKeyed = timeOpens(&BankKey::forget, openOwn);
    own.clear();
    BankKey::forget();
    const QVector<double> ownCached = timeOpens([] {}, openOwn);
    own.clear();
    // What the program does: the views share one connection per access mode, from a run that has
    // derived no key yet.
    BankKey::forget();
    BankConnection::closeShared();
    std::list<RecordView> open;
    const QVector<double> shared = timeOpens([] {}, [&](const ScreenView &s) {
        QString error;
        RecordView &view = open.emplace_back();
        return s.table.isEmpty() ? view.openQuery(s.statement, &error, path) : view.openTable(s.table, s.access, &error, path);
    });

    out << "screen\town_connection_each_derives_ms\town_connection_key_cached_ms\tshared_view_ms\n";
    double totals[3] = {};
    for (int i = 0; i < runOrder().size(); ++i) {
        out << runOrder().at(i).screen.latin1() << '\t' << QString::number(ownKeyed.at(i), 'f', 1) << '\t'
            << QString::number(ownCached.at(i), 'f', 1) << '\t' << QString::number(shared.at(i), 'f', 1) << '\n';
        totals[0] += ownKeyed.at(i);
        totals[1] += ownCached.at(i);
        totals[2] += shared.at(i);
    }
    out << "total\t" << QString::number(totals[0], 'f', 1) << '\t' << QString::number(totals[1], 'f', 1) << '\t'
        << QString::number(totals[2], 'f', 1) << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QUORVANE_BANK_PASSWORD"))
        qputenv("QUORVANE_BANK_PASSWORD", "bench-key");
    QList<int> sizes;
    for (const QString &arg : app.arguments().mid(1))
        sizes << arg.toInt();
    if (sizes.isEmpty())
        sizes = {58, 1000, 100000};

    QTextStream out(stdout);
    // Opens per screen first, over the shipped size, while no view shares a connection yet.
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orvex09.mdb"));
        QString error;
        if (!makeBank(path, 58, &error)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        perScreen(out, path);
        out << Qt::endl;
    }
    out << "rows\topen_ms\tnext_us_per_row\tfirst_then_to_last_ms\n";
    for (int rows : sizes) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orvex09.mdb"));
        QString error;
        if (!makeBank(path, rows, &error)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        // The first open includes the key derivation, whatever the size. Bound controls make every
        // move read its record, as on a screen.
        RecordView view;
        QObject question, mark;
        view.bindText(&question, "text", QStringLiteral("question"));
        view.bindMark(&mark, QStringLiteral("correctanswer1"));
        QElapsedTimer timer;
        timer.start();
        if (!view.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::Editable, &error, path)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        const double openMs = msSince(timer);
        const int walk = qMin(rows, 5000);
        timer.restart();
        for (int i = 1; i < walk; ++i)
            view.moveNext();
        const double nextUs = walk > 1 ? timer.nsecsElapsed() / 1e3 / (walk - 1) : 0;
        // The answer view's walk to the last question, on a view of its own (no key listed yet).
        RecordView answers;
        answers.bindText(&question, "text", QStringLiteral("question"));
        if (!answers.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::ReadOnly, &error, path))
            qFatal("%s", qPrintable(error));
        timer.restart();
        if (!answers.moveFirstThenNext(rows - 1) || answers.position() != rows - 1)
            qFatal("the walk to the last row failed: %s", qPrintable(answers.lastError()));
        const double lastMs = msSince(timer);
        out << rows << '\t' << QString::number(openMs, 'f', 1) << '\t' << QString::number(nextUs, 'f', 1) << '\t'
            << QString::number(lastMs, 'f', 2) << Qt::endl;
    }

    return 0;
}
