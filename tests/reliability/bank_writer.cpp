// Ticks and moves through a response table, as an exam screen does, for tests that kill it or
// run two of it at once. Each line on stdout is flushed at once:
//   "try ID BITS NS"  the ticks BITS (answer k is bit k-1) are set on question ID, and the move
//                     that stores them starts;
//   "done NS"         that move has completed.
// NS is the time in nanoseconds on the machine's monotonic clock, the same in every process, so
// that two writers' moves can be put in order.
// Usage:
//   bank_writer BANK TABLE walk                 walks the table over and over until killed
//   bank_writer BANK TABLE parity 0|1 ROUNDS [FIRST]
//                                               ticks only questions whose ID has this parity, in
//                                               the patterns of rounds FIRST (0) onwards; says
//                                               "ready" once its view is open and starts when a
//                                               line arrives on stdin
//   bank_writer BANK TABLE hold                 writes every mark in a transaction, says "holding"
//                                               and waits to be killed
//   bank_writer BANK TABLE peek ROUNDS          opens the bank, reads the table and closes it again,
//                                               ROUNDS times, as a backup tool or indexer might
// Like an exam, a writer also reads the table's key (the table's name with its last digit
// doubled) beside its ticks, and opens and closes a view of it every few moves.
#include "bank/BankConnection.h"
#include "bank/BankSchema.h"
#include "bank/RecordView.h"

#include <QCoreApplication>
#include <QThread>

#include <array>
#include <chrono>
#include <cstdio>

namespace {

long long now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int pattern(int round, qint64 id)
{
    return int((round * 5 + id) % 16);
}

int fail(const QString &message)
{
    std::fprintf(stderr, "error %s\n", qPrintable(message));
    return 1;
}

int hold(const QString &bank, const QString &table)
{
    QString error;
    auto connection = BankConnection::open(BankConnection::Access::ReadWrite, &error, bank);
    // A cache of two pages makes the engine spill the change into the file before it commits,
    // so the journal it leaves behind is one that must be rolled back.
    if (!connection || !connection->execute(QStringLiteral("PRAGMA cache_size = 2"), &error)
        || !connection->execute(QStringLiteral("BEGIN"), &error)
        || !connection->execute(QStringLiteral("UPDATE %1 SET correctanswer1 = 1, correctanswer2 = 1, "
                                               "correctanswer3 = 1, correctanswer4 = 1")
                                    .arg(BankSchema::quoted(table)),
                                &error))
        return fail(error);
    std::printf("holding\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

int peek(const QString &bank, const QString &table, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        QString error;
        auto connection = BankConnection::open(BankConnection::Access::ReadOnly, &error, bank);
        if (!connection)
            return fail(error);
        SqlStatement count = connection->prepare(QStringLiteral("SELECT count(*) FROM %1").arg(BankSchema::quoted(table)), &error);
        if (!count.isValid() || count.step() != SqlStatement::Step::Row)
            return fail(count.isValid() ? count.errorString() : error);
    }
    std::printf("peeked\n");
    return 0;
}

QString keyOf(const QString &table)
{
    return table + table.right(1);
}

bool glanceAtKey(const QString &bank, const QString &table, QString *error)
{
    RecordView key;
    return key.openTable(keyOf(table), RecordView::Access::ReadOnly, error, bank) && key.close(error);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return fail(QStringLiteral("usage: bank_writer BANK TABLE walk|parity|hold ..."));
    const QString bank = args.at(1);
    const QString table = args.at(2);
    const QString mode = args.at(3);
    if (mode == QLatin1String("hold"))
        return hold(bank, table);
    if (mode == QLatin1String("peek"))
        return peek(bank, table, args.value(4).toInt());
    const bool walk = mode == QLatin1String("walk");
    const int parity = walk ? -1 : args.value(4).toInt();
    const int rounds = walk ? -1 : args.value(5).toInt();
    const int firstRound = walk ? 0 : args.value(6).toInt();

    // Plain objects stand in for the check boxes: the view sets and reads their "checked".
    std::array<QObject, 4> boxes;
    RecordView view;
    for (int k = 0; k < 4; ++k)
        view.bindMark(&boxes[k], QStringLiteral("correctanswer%1").arg(k + 1));
    QString error;
    if (!view.openTable(table, RecordView::Access::Editable, &error, bank))
        return fail(error);
    RecordView key;
    if (!key.openTable(keyOf(table), RecordView::Access::ReadOnly, &error, bank))
        return fail(error);
    if (view.recordCount() == 0)
        return fail(QStringLiteral("no questions"));
    if (!walk) {
        std::printf("ready\n");
        std::fflush(stdout);
        char go[8];
        if (!std::fgets(go, sizeof go, stdin))
            return fail(QStringLiteral("no line to start on"));
    }

    for (int round = 0; walk || round < rounds; ++round) {
        for (int place = 0; place < view.recordCount(); ++place) {
            const qint64 id = view.value(QStringLiteral("ID")).toLongLong();
            const bool mine = walk || id % 2 == parity;
            if (mine) {
                const int bits = pattern(firstRound + round, id);
                for (int k = 0; k < 4; ++k)
                    boxes[k].setProperty("checked", bool(bits & (1 << k)));
                std::printf("try %lld %d %lld\n", id, bits, now());
                std::fflush(stdout);
            }
            const bool moved = place + 1 < view.recordCount() ? view.moveNext() : view.moveFirst();
            if (!moved)
                return fail(view.lastError());
            if (place % 5 == 4 && !glanceAtKey(bank, table, &error))
                return fail(error);
            if (mine) {
                std::printf("done %lld\n", now());
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
