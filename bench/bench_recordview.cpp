// How long a record view takes to open a response table, and to walk it, by table size; and
// what each screen's view costs to open in the order a run opens them, with a connection of
// its own (each pays the key derivation) against the connections the views share.
//   bench_recordview [rows ...]     (default: 58 1000 100000)
#include "app/ScreenNames.h"
#include "bank/BankConnection.h"
#include "bank/BankSchema.h"
#include "bank/ExamCatalogue.h"
#include "bank/RecordView.h"
#include "bank/Statements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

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
    return BankSchema::insertTestInformation(*bank, TestInformation{QStringLiteral("Bench"), {}, {}, {}, {}, 58}, error)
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

void perScreen(QTextStream &out, const QString &path)
{
    out << "screen\town_connection_ms\tshared_view_ms\n";
    double ownTotal = 0, sharedTotal = 0;
    std::list<RecordView> open; // screens stay loaded, so their views stay open
    std::list<std::unique_ptr<BankConnection>> own;
    for (const ScreenView &s : runOrder()) {
        QString error;
        QElapsedTimer timer;
        timer.start();
        // A connection of its own for each view; the first pays the key derivation, later ones
        // are keyed with the key derived once.
        own.push_back(BankConnection::open(s.access == RecordView::Access::Editable ? BankConnection::Access::ReadWrite
                                                                                    : BankConnection::Access::ReadOnly,
                                           &error, path));
        const double ownMs = msSince(timer);
        timer.restart();
        RecordView &view = open.emplace_back();
        const bool opened = s.table.isEmpty() ? view.openQuery(s.statement, &error, path)
                                              : view.openTable(s.table, s.access, &error, path);
        const double sharedMs = msSince(timer);
        if (!own.back() || !opened)
            QTextStream(stderr) << error << Qt::endl;
        ownTotal += ownMs;
        sharedTotal += sharedMs;
        out << s.screen.latin1() << '\t' << QString::number(ownMs, 'f', 1) << '\t' << QString::number(sharedMs, 'f', 1) << '\n';
    }
    out << "total\t" << QString::number(ownTotal, 'f', 1) << '\t' << QString::number(sharedTotal, 'f', 1) << Qt::endl;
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
    out << "rows\topen_ms\tnext_us_per_row\n";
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
        out << rows << '\t' << QString::number(openMs, 'f', 1) << '\t' << QString::number(nextUs, 'f', 1) << Qt::endl;
    }

    return 0;
}
