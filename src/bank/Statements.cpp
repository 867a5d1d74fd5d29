/*
 * Builds the SQL text for an exam's score sheet, missed-question review and mark reset by joining
 * fixed fragments and then renaming the tables for the exam asked for. The score and review
 * queries share one join fragment list and differ only in their column lists. For any exam other
 * than 1, the table names are substituted after the text is assembled.
 */
#include "Statements.h"

namespace {

// The join and its condition, shared by the score and the review query.
constexpr const char16_t *JoinPieces[] = {
    u" FROM IIS_Exam1 INNER JOIN IIS_Exam11 ",
    u" ON IIS_Exam1.ID = IIS_Exam11.ID ",
    u" WHERE (([IIS_Exam1].[id]=[IIS_Exam11].[id]) AND ",
    u" ([IIS_Exam1].[correctanswer1]<>[IIS_Exam11].[correctanswer1]) ",
    u" OR ([IIS_Exam1].[correctanswer2]<>[IIS_Exam11].[correctanswer2]) ",
    u" OR ([IIS_Exam1].[correctanswer3]<>[IIS_Exam11].[correctanswer3]) ",
    u" OR ([IIS_Exam1].[correctanswer4]<>[IIS_Exam11].[correctanswer4]));",
};

constexpr const char16_t *ScoreSelectPieces[] = {
    u"SELECT IIS_Exam1.ID, IIS_Exam1.correctanswer1, ",
    u" IIS_Exam1.correctanswer2, IIS_Exam1.correctanswer3, ",
    u" IIS_Exam1.correctanswer4, IIS_Exam1.question, ",
    u" IIS_Exam1.answer1, IIS_Exam1.answer2, IIS_Exam1.answer3, ",
    u" IIS_Exam1.answer4, IIS_Exam1.explanation ",
};

constexpr const char16_t *ReviewSelectPieces[] = {
    u"SELECT IIS_Exam1.ID, IIS_Exam11.correctanswer1, ",
    u" IIS_Exam11.correctanswer2, IIS_Exam11.correctanswer3, ",
    u" IIS_Exam11.correctanswer4, IIS_Exam11.question, ",
    u" IIS_Exam11.answer1, IIS_Exam11.answer2, IIS_Exam11.answer3, ",
    u" IIS_Exam11.answer4, IIS_Exam11.explanation, IIS_Exam11.diagram1, ",
    u" IIS_Exam1.correctanswer1, IIS_Exam1.correctanswer2, ",
    u" IIS_Exam1.correctanswer3, IIS_Exam1.correctanswer4 ",
};

constexpr const char16_t *ResetPieces[] = {
    u"UPDATE IIS_Exam1 SET IIS_Exam1.correctanswer1 = No, ",
    u" IIS_Exam1.correctanswer2 = No, ",
    u" IIS_Exam1.correctanswer3 = No, ",
    u" IIS_Exam1.correctanswer4 = No;",
};

// N is deduced from the array, so each fragment list is appended whole and in order; each fragment
// carries its own surrounding spaces, which keeps tokens apart once joined.
template<std::size_t N>
void append(QString &text, const char16_t *const (&pieces)[N])
{
    for (const char16_t *piece : pieces)
        text += QString::fromUtf16(piece);
}

// The queries of exams 2 and 3 spell both tables with a lower-case "exam".
QString forQueryExam(QString exam1Text, int exam)
{
    if (exam == 1)
        return exam1Text;
    const QString n = QString::number(exam);
    // The two-table name must be replaced before the one-table name, because "IIS_Exam1" is a
    // prefix of "IIS_Exam11". For exam 2 this order gives IIS_exam22 and IIS_exam2, while the
    // reverse order would turn IIS_Exam11 into IIS_exam21.
    exam1Text.replace(QStringLiteral("IIS_Exam11"), QStringLiteral("IIS_exam") + n + n);
    exam1Text.replace(QStringLiteral("IIS_Exam1"), QStringLiteral("IIS_exam") + n);
    return exam1Text;
}

} // namespace

namespace Statements {

QString ScoreSheetQuery(int exam)
{
    QString text;
    append(text, ScoreSelectPieces);
    append(text, JoinPieces);
    return forQueryExam(text, exam);
}

QString MissedReviewQuery(int exam)
{
    QString text;
    append(text, ReviewSelectPieces);
    append(text, JoinPieces);
    return forQueryExam(text, exam);
}

QString ResetMarksStatement(int exam)
{
    QString text;
    append(text, ResetPieces);
    // Only the one table is renamed here, keeping the capital E, so exam 3 yields IIS_Exam3; exam
    // 1 keeps the text as built.
    if (exam != 1)
        text.replace(QStringLiteral("IIS_Exam1"), QStringLiteral("IIS_Exam") + QString::number(exam));
    return text;
}

} // namespace Statements
