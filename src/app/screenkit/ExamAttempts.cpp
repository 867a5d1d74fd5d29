/*
 * Owns every exam attempt in insertion order and answers lookups by scanning backwards for the
 * newest attempt of an exam.
 */
#include "app/screenkit/ExamAttempts.h"

ExamAttempt *ExamAttempts::begin(int exam, const QString &candidate)
{
    const ExamAttempt *before = latest(exam);
    auto attempt = std::make_unique<ExamAttempt>();
    // Serials follow insertion order, since attempts are never removed: the third attempt begun
    // gets 3.
    attempt->serial = int(m_attempts.size()) + 1;
    attempt->exam = exam;
    attempt->candidate = candidate;
    // Clearing is inherited. The first attempt of an exam never clears; the attempt after an ended
    // one does; and an attempt begun after one still running that was itself due to clear also
    // clears.
    attempt->clearTicksFirst = before && (before->hasEnded() || before->clearTicksFirst);
    attempt->startedAt = QDateTime::currentDateTimeUtc();
    m_attempts.push_back(std::move(attempt));
    return m_attempts.back().get();
}

ExamAttempt *ExamAttempts::latest(int exam) const
{
    for (auto it = m_attempts.rbegin(); it != m_attempts.rend(); ++it) {
        if ((*it)->exam == exam)
            return it->get();
    }
    return nullptr;
}

ExamAttempt *ExamAttempts::running(int exam) const
{
    ExamAttempt *attempt = latest(exam);
    return attempt && !attempt->hasEnded() ? attempt : nullptr;
}

void ExamAttempts::end(ExamAttempt &attempt, AttemptEnding ending, int questions)
{
    attempt.state = ExamAttempt::State::Ended;
    attempt.ending = ending;
    attempt.questions = questions;
    attempt.endedAt = QDateTime::currentDateTimeUtc();
    // Records the most recently ended attempt, whichever exam it belongs to, for lastEnded().
    m_lastEnded = &attempt;
}

QList<int> ExamAttempts::endedExams() const
{
    QList<int> exams;
    for (const auto &attempt : m_attempts) {
        const ExamAttempt *newest = latest(attempt->exam);
        // newest is never null here, because the attempt being visited belongs to the same exam;
        // exams are listed in the order of their first attempt.
        if (newest->hasEnded() && !exams.contains(attempt->exam))
            exams.append(attempt->exam);
    }
    return exams;
}

bool ExamAttempts::takeMenuChoice(int exam)
{
    const bool chosen = m_chosenFromMenu == exam;
    // The choice is reset on every call, whether it matched or not, so at most one call returns
    // true per chooseFromMenu().
    m_chosenFromMenu = 0;
    return chosen;
}
