// How long a record view takes to open a response table, and to walk it, by table size.
// A table view reads only row keys when it opens, so opening should not grow with the texts.
//   bench_recordview [rows ...]     (default: 58 1000 100000)
#include "bank/BankConnection.h"
#include "bank/BankSchema.h"
#include "bank/RecordView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

bool makeBank(const QString &path, int rows, QString *error)
{
    auto bank = BankConnection::create(path, error);
    if (!bank || !BankSchema::createQuestionTable(*bank, QStringLiteral("IIS_Exam1"), error)
        || !bank->execute(QStringLiteral("BEGIN"), error))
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
    }
    return bank->execute(QStringLiteral("COMMIT"), error);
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
    out << "rows\topen_ms\tnext_us_per_row\n";
    for (int rows : sizes) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orvex09.mdb"));
        QString error;
        if (!makeBank(path, rows, &error)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        // The open includes the key derivation that every open pays, whatever the size.
        RecordView view;
        QElapsedTimer timer;
        timer.start();
        if (!view.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::Editable, &error, path)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        const double openMs = timer.nsecsElapsed() / 1e6;
        const int walk = qMin(rows, 5000);
        timer.restart();
        for (int i = 1; i < walk; ++i)
            view.moveNext();
        const double nextUs = walk > 1 ? timer.nsecsElapsed() / 1e3 / (walk - 1) : 0;
        out << rows << '\t' << QString::number(openMs, 'f', 1) << '\t' << QString::number(nextUs, 'f', 1) << Qt::endl;
    }
    return 0;
}
