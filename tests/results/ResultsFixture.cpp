/*
 * Edits the test bank and drives the shell through one exam, for the results tests. answerAllBut
 * and marks each open their own connection per call: answerAllBut opens it read-write and marks
 * opens it read-only. A test can therefore take a snapshot with marks, change the bank, and take
 * another snapshot to compare. takeExam writes the shared values before it shows the exam screen,
 * so they are in place when the screen comes up.
 */
#include "ResultsFixture.h"

#include "bank/BankConnection.h"
#include "bank/BankSchema.h"
#include "exam/ExamScreen.h"

namespace ResultsFixture {

bool answerAllBut(FixtureBank &bank, int exam, int missed)
{
    const ExamEntry *entry = ExamCatalogue::find(exam);
    QString error;
    auto connection = BankConnection::open(BankConnection::Access::ReadWrite, &error, bank.path());
    // An exam missing from the catalogue, or a bank that cannot be opened for writing, returns
    // false before anything is changed.
    if (!entry || !connection)
        return false;
    QStringList copies;
    // Builds one assignment per answer column, each copying the key's mark for the same ID, for
    // example correctanswer1 = (SELECT k.correctanswer1 FROM key AS k WHERE k.ID = response.ID).
    for (int k = 1; k <= 4; ++k)
        copies << QStringLiteral("correctanswer%1 = (SELECT k.correctanswer%1 FROM %2 AS k WHERE k.ID = %3.ID)")
                      .arg(k)
                      .arg(BankSchema::quoted(entry->keyTable), BankSchema::quoted(entry->responseTable));
    SqlStatement update = connection->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE ID > ?")
                                                  .arg(BankSchema::quoted(entry->responseTable), copies.join(u", ")),
                                              &error);
    // Question n is row 100 + n. With missed = 5 the bound is 105, so only IDs from 106 on copy
    // the key and questions 1 to 5 keep their marks.
    return update.isValid() && update.run({100 + missed}, &error);
}

QVector<int> marks(const FixtureBank &bank, const QString &table)
{
    QString error;
    auto connection = BankConnection::open(BankConnection::Access::ReadOnly, &error, bank.path());
    if (!connection)
        return {};
    SqlStatement read = connection->prepare(
        QStringLiteral("SELECT correctanswer1, correctanswer2, correctanswer3, correctanswer4 FROM %1 ORDER BY ID")
            .arg(BankSchema::quoted(table)),
        &error);
    QVector<int> all;
    // Four values per row in ID order, so question n's answer k (both counted from 1) sits at (n -
    // 1) * 4 + k - 1, as the review test reads it. A failed prepare gives an empty list.
    while (read.isValid() && read.step() == SqlStatement::Step::Row) {
        for (int k = 0; k < 4; ++k)
            all << read.value(k).toInt();
    }
    return all;
}

void takeExam(ShellFixture &f, int exam, const QString &candidate)
{
    // The selector and the name are set before the screen is shown, as the launch would set them.
    f.values().ExamSelector = exam;
    f.values().CandidateName = candidate;
    const ScreenName screen = ExamScreenNames::of(exam).examScreen;
    f.screens().show(screen);
    f.screens().find<ExamScreen>(screen)->endExam();
}

} // namespace ResultsFixture
