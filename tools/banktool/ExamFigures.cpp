/*
 * Computes figures for one exam from its key table and turns them into report lines and warnings.
 * of() walks each key row once, counting questions, exhibits, correct positions and single, multi
 * and choose-two keys. It also gathers answer-length spreads and findings about the "(Choose n.)"
 * endings and about how texts sit in their boxes, then sorts the spreads and trims them to a fixed
 * number. warnings() compares the counts with the limits and appends the choose-count findings.
 * reportLines() prints the counts, the top choose-two pairs, the spreads, those warnings and the
 * text findings. Only of() fills the figures; the other two only read them.
 */
#include "ExamFigures.h"

#include "TextBoxFit.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

bool isCorrect(const QVariant &mark)
{
    // Only a mark that converts to 1 is correct; null, 0 and non-numeric values convert to 0 or
    // another number and count as not correct.
    return mark.toLongLong() == 1;
}

// Whole when exact, else to a tenth, so a share just over a limit never reads as the limit.
QString percent(int part, int whole)
{
    // For example, 29 of 58 gives "50 %", 30 of 58 gives "51.7 %", and a whole of 0 gives "0 %".
    if (whole == 0 || (100 * part) % whole == 0)
        return QStringLiteral("%1 %").arg(whole == 0 ? 0 : 100 * part / whole);
    return QStringLiteral("%1 %").arg(100.0 * part / whole, 0, 'f', 1);
}

QString times(int count)
{
    return count == 1 ? QStringLiteral("once") : QStringLiteral("%1 times").arg(count);
}

QString pairName(const std::pair<int, int> &pair)
{
    return QStringLiteral("answers %1 and %2").arg(pair.first).arg(pair.second);
}

// The few words on either side of a line break, joined by " / " as a reader would quote them.
QString aroundBreak(QStringView text, qsizetype at)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // at is the break character itself, so it is left out of both sides; for "the red fox\njumps
    // over it" this gives "red fox / jumps over".
    const QStringList before = text.first(at).toString().split(blanks, Qt::SkipEmptyParts);
    const QStringList after = text.sliced(at + 1).toString().split(blanks, Qt::SkipEmptyParts);
    return QStringLiteral("%1 / %2").arg(before.mid(std::max<qsizetype>(before.size() - 2, 0)).join(u' '),
                                         after.mid(0, 2).join(u' '));
}

// With no box only breaks inside sentences are checked; the explanation is passed that way.
void findInText(qint64 id, const QString &field, const QString &text, const TextBoxFit *box, QStringList &out)
{
    const QString where = QStringLiteral("ID %1, %2: ").arg(id).arg(field);
    if (box) {
        const QStringView run = TextBoxFit::longestRun(text);
        // A run longer than one line of the box cannot be wrapped at a blank; for example, a
        // 40-character path in a box showing 30 a line.
        if (run.size() > box->charsPerLine) {
            // The run goes in last, so a "%" in it is never taken for a place holder.
            out.append(where + QStringLiteral("\"%4\" is %1 characters without a blank; the %2 shows %3 a line")
                                   .arg(run.size()).arg(QLatin1String(box->name)).arg(box->charsPerLine).arg(run));
        }
        // A box with zero visible lines has no limit on its line count.
        if (box->visibleLines > 0) {
            if (const int lines = box->lineCount(text); lines > box->visibleLines)
                out.append(where + QStringLiteral("takes %1 lines; the %2 shows %3 without scrolling")
                                       .arg(lines).arg(QLatin1String(box->name)).arg(box->visibleLines));
        }
    }
    const QList<qsizetype> breaks = TextBoxFit::breaksInsideSentences(text);
    // Only the first break is quoted and the rest are counted, for example "... and 2 more".
    if (!breaks.isEmpty())
        out.append(where + QStringLiteral("line break inside a sentence: \"%1\"%2")
                               .arg(aroundBreak(text, breaks.first()),
                                    breaks.size() > 1 ? QStringLiteral(" and %1 more").arg(breaks.size() - 1) : QString()));
}

QString answerField(int k)
{
    return QStringLiteral("answer%1").arg(k);
}

// The sources end every question, the single-answer ones too, with "(Choose one.)" up to
// "(Choose four.)", so a candidate never has to guess how many answers to tick.
void findChooseCount(const StoredQuestion &row, int correct, QStringList &out)
{
    static const QStringList words{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                   QStringLiteral("four")};
    static const QRegularExpression choose(QStringLiteral("\\(Choose\\s+(\\w+)\\.\\)\\s*$"));
    // Correct counts of 0 or above 4 have no word to expect, so they get no finding here.
    if (correct < 1 || correct > words.size())
        return; // a key without a correct answer is a problem the checker reports
    const QString where = QStringLiteral("ID %1, question: ").arg(row.id);
    const QRegularExpressionMatch match = choose.match(row.text(QStringLiteral("question")));
    // indexOf gives -1 for a word not in the list, which becomes 0, so "(Choose five.)" or
    // "(Choose 2.)" counts as not saying; the pattern must close the text, and only blanks may
    // follow it.
    const qsizetype said = match.hasMatch() ? words.indexOf(match.captured(1)) + 1 : 0;
    if (said == 0)
        out.append(where + QStringLiteral("does not say how many answers to choose; end it with \"(Choose %1.)\"")
                               .arg(words.at(correct - 1)));
    else if (said != correct)
        out.append(where + QStringLiteral("says \"(Choose %1.)\", but %2 correct")
                               .arg(match.captured(1),
                                    correct == 1 ? QStringLiteral("1 answer is") : QStringLiteral("%1 answers are").arg(correct)));
}

// Ranked by longest / shortest: a 6-character answer beside a 69-character one stands out,
// while 100 beside 80 does not.
bool moreUnequal(const ExamFigures::AnswerSpread &a, const ExamFigures::AnswerSpread &b)
{
    // The ratios are compared by cross-multiplying in 64 bits, without dividing: 69/6 against
    // 100/80 gives 69*80 = 5520 > 100*6 = 600. The filter in of() keeps every shortest above 0.
    const qint64 left = qint64(a.longest) * b.shortest;
    const qint64 right = qint64(b.longest) * a.shortest;
    if (left != right)
        return left > right;
    // Equal ratios put the larger difference in characters first.
    return a.longest - a.shortest > b.longest - b.shortest;
}

QString spreadName(const ExamFigures::AnswerSpread &spread)
{
    // The ratio is shown to a tenth, so 69 / 6 gives 11.5.
    return QStringLiteral("ID %1 %2 / %3 = %4")
        .arg(spread.id).arg(spread.longest).arg(spread.shortest)
        .arg(double(spread.longest) / double(spread.shortest), 0, 'f', 1);
}

// A key that ties with another answer for the longest gives nothing away.
bool isTheOneLongest(const StoredQuestion &row, int answer)
{
    // Any other answer at least as long makes this false; with lengths 10, 10, 5 and 3, answer 1
    // is not the one longest.
    const qsizetype length = row.text(answerField(answer)).size();
    for (int k = 1; k <= 4; ++k) {
        if (k != answer && row.text(answerField(k)).size() >= length)
            return false;
    }
    return true;
}

} // namespace

ExamFigures ExamFigures::of(int exam, const QVector<StoredQuestion> &key)
{
    ExamFigures figures;
    figures.exam = exam;
    for (const StoredQuestion &row : key) {
        ++figures.questions;
        if (!row.text(QStringLiteral("diagram1")).isEmpty())
            ++figures.exhibits;
        QList<int> correct;
        // Mark slots 0 to 3 become answer numbers 1 to 4 and index correctByPosition directly.
        for (int k = 0; k < 4; ++k) {
            if (isCorrect(row.marks[k])) {
                correct.append(k + 1);
                ++figures.correctByPosition[k];
            }
        }
        if (correct.size() == 1) {
            ++figures.singleAnswer;
            figures.longestIsKey += isTheOneLongest(row, correct.first()) ? 1 : 0;
        } else if (correct.size() > 1) {
            ++figures.multiAnswer;
        }
        // A choose-two question is also counted as multi-answer; its pair is in ascending order
        // because k only grows.
        if (correct.size() == 2) {
            ++figures.chooseTwo;
            ++figures.chooseTwoKeys[{correct.at(0), correct.at(1)}];
        }
        findChooseCount(row, int(correct.size()), figures.chooseFindings);

        // shortest starts at the largest value so that the first answer sets it.
        AnswerSpread spread{row.id, 0, std::numeric_limits<qsizetype>::max()};
        for (int k = 1; k <= 4; ++k) {
            const qsizetype length = row.text(answerField(k)).size();
            spread.longest = std::max(spread.longest, length);
            spread.shortest = std::min(spread.shortest, length);
        }
        // An empty answer is the checker's problem, and equal answers are no spread at all.
        if (spread.shortest > 0 && spread.longest > spread.shortest)
            figures.mostUnequalAnswers.append(spread);

        findInText(row.id, QStringLiteral("question"), row.text(QStringLiteral("question")), &QuestionBoxFit,
                   figures.textFindings);
        for (int k = 1; k <= 4; ++k) {
            const QString field = answerField(k);
            findInText(row.id, field, row.text(field), &AnswerBoxFit, figures.textFindings);
        }
        findInText(row.id, QStringLiteral("explanation"), row.text(QStringLiteral("explanation")), nullptr,
                   figures.textFindings);
    }
    // A stable sort keeps rows with equal ranking in key order before the list is cut to
    // UnequalAnswersListed.
    std::stable_sort(figures.mostUnequalAnswers.begin(), figures.mostUnequalAnswers.end(), moreUnequal);
    if (figures.mostUnequalAnswers.size() > UnequalAnswersListed)
        figures.mostUnequalAnswers.resize(UnequalAnswersListed);
    return figures;
}

QStringList ExamFigures::warnings() const
{
    QStringList warnings;
    // Integer arithmetic avoids rounding: it warns exactly when longestIsKey / singleAnswer
    // exceeds LongestKeyPercentLimit percent.
    if (singleAnswer > 0 && longestIsKey * 100 > LongestKeyPercentLimit * singleAnswer)
        warnings.append(QStringLiteral("the key is the longest answer in %1 of %2 single-answer questions (%3; at most %4 %)")
                            .arg(longestIsKey).arg(singleAnswer).arg(percent(longestIsKey, singleAnswer))
                            .arg(LongestKeyPercentLimit));
    for (const auto &[pair, count] : chooseTwoKeys) {
        if (count > ChooseTwoPatternLimit)
            warnings.append(QStringLiteral("%1 are the key of %2 of %3 choose-two questions (at most %4)")
                                .arg(pairName(pair)).arg(count).arg(chooseTwo).arg(ChooseTwoPatternLimit));
    }
    // most points at the first position with the highest count, and its offset gives the answer
    // number in the message.
    const auto most = std::max_element(correctByPosition.cbegin(), correctByPosition.cend());
    for (int k = 0; k < 4; ++k) {
        // A position warns when its count times PositionRatioLimit is still below the highest
        // count; when every count is 0 nothing warns.
        if (correctByPosition[k] * PositionRatioLimit < *most)
            warnings.append(QStringLiteral("answer %1 is correct %2, less than half as often as answer %3 (%4)")
                                .arg(k + 1).arg(times(correctByPosition[k])).arg(most - correctByPosition.cbegin() + 1)
                                .arg(times(*most)));
    }
    // The choose-count findings follow the statistical warnings.
    return warnings + chooseFindings;
}

QStringList ExamFigures::reportLines() const
{
    QStringList lines;
    lines.append(QStringLiteral("exam %1: %2 questions, %3 single-answer, %4 multi-answer, %5 with an exhibit")
                     .arg(exam).arg(questions).arg(singleAnswer).arg(multiAnswer).arg(exhibits));
    QStringList positions;
    for (int k = 0; k < 4; ++k)
        positions.append(QStringLiteral("%1: %2").arg(k + 1).arg(correctByPosition[k]));
    lines.append(QStringLiteral("  correct answers by position: %1").arg(positions.join(QStringLiteral(", "))));
    lines.append(QStringLiteral("  key is the longest answer: %1 of %2 single-answer questions (%3)")
                     .arg(longestIsKey).arg(singleAnswer).arg(percent(longestIsKey, singleAnswer)));

    int most = 0;
    QStringList mostFrequent;
    // Every pair tied for the top count is kept: a higher count clears the list. For example,
    // counts of 3 for (1,2) and (2,4) print "answers 1 and 2 / answers 2 and 4".
    for (const auto &[pair, count] : chooseTwoKeys) {
        if (count > most)
            mostFrequent.clear();
        if (count >= most) {
            most = count;
            mostFrequent.append(pairName(pair));
        }
    }
    // With no choose-two questions the pair list is empty, so a fixed text is printed instead.
    lines.append(chooseTwo == 0 ? QStringLiteral("  most frequent choose-two key: none (no choose-two questions)")
                                : QStringLiteral("  most frequent choose-two key: %1, %2 of %3 choose-two questions")
                                      .arg(mostFrequent.join(QStringLiteral(" / "))).arg(most).arg(chooseTwo));
    QStringList spreads;
    for (const AnswerSpread &spread : mostUnequalAnswers)
        spreads.append(spreadName(spread));
    lines.append(QStringLiteral("  answer lengths most unequal (longest / shortest characters): %1")
                     .arg(spreads.isEmpty() ? QStringLiteral("none (every question's answers are equally long)")
                                            : spreads.join(QStringLiteral(", "))));
    // The warnings are computed again from the stored figures, so report and check give the same
    // lines.
    for (const QString &warning : warnings())
        lines.append(QStringLiteral("  warning: ") + warning);
    for (const QString &finding : textFindings)
        lines.append(QStringLiteral("  ") + finding);
    return lines;
}
