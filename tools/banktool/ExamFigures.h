#pragma once

#include "StoredQuestion.h"

#include <QStringList>
#include <QVector>

#include <array>
#include <map>
#include <utility>

// What one exam's key table tells a test-wise candidate, and where its texts sit badly in the
// question screens' boxes.
struct ExamFigures final
{
    // Beyond these the answers give the key away.
    static constexpr int LongestKeyPercentLimit = 30; // of the single-answer questions
    static constexpr int ChooseTwoPatternLimit = 5;   // choose-two questions with the same pair of keys
    // A position correct less than 1 / PositionRatioLimit as often as the most frequent one.
    static constexpr int PositionRatioLimit = 2;
    static constexpr int UnequalAnswersListed = 5;

    // A question's longest and shortest answer, in characters.
    struct AnswerSpread
    {
        qint64 id = 0;
        qsizetype longest = 0;
        qsizetype shortest = 0;
    };

    int exam = 0;
    int questions = 0;
    int singleAnswer = 0;
    int multiAnswer = 0;
    int exhibits = 0;
    std::array<int, 4> correctByPosition{}; // over every question
    int longestIsKey = 0;                   // single-answer questions whose key is the one longest answer
    int chooseTwo = 0;
    std::map<std::pair<int, int>, int> chooseTwoKeys; // the two correct positions (1-4) to questions
    // The questions whose longest answer outgrows the shortest most, by their ratio; those whose
    // answers are all equally long are left out.
    QList<AnswerSpread> mostUnequalAnswers;
    QStringList chooseFindings; // "ID n, question: ...": the "(Choose n.)" disagrees with the key or is missing
    QStringList textFindings; // "ID n, field: ...": a run wider than its box, an answer that
                              // needs scrolling, a line break inside a sentence

    static ExamFigures of(int exam, const QVector<StoredQuestion> &key);

    // The thresholds crossed, one sentence each, then the choose findings.
    QStringList warnings() const;
    // The report's lines for this exam, headed by its counts.
    QStringList reportLines() const;
};
