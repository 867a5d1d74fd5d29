#pragma once

#include <QString>

// The three fixed statements the program sends to the bank, in the bank's Jet dialect.
// Each takes the exam number (1, 2 or 3); nothing a user types enters them.
namespace Statements {

// The missed questions of an exam, with the response table's columns.
QString ScoreSheetQuery(int exam);
// The missed questions with the key's marks and texts, the exhibit path and the candidate's ticks.
QString MissedReviewQuery(int exam);
// Sets every mark of the exam's response table to No.
QString ResetMarksStatement(int exam);

} // namespace Statements
