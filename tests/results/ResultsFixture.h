#pragma once

#include "ShellFixture.h"

#include "bank/ExamCatalogue.h"

#include <QVector>

// Steps and bank edits shared by the results tests.
namespace ResultsFixture {

// The candidate answers every question of the exam like the key, except questions 1 to `missed`,
// which keep the fixture's four No marks and so count as missed.
bool answerAllBut(FixtureBank &bank, int exam, int missed);
// Every mark of a table, by ID then answer: a snapshot to compare before and after.
QVector<int> marks(const FixtureBank &bank, const QString &table);
// Starts exam n as the launch would and ends it with End Exam; the score sheet is then shown.
void takeExam(ShellFixture &f, int exam, const QString &candidate = QStringLiteral("Ann Candidate"));

} // namespace ResultsFixture
