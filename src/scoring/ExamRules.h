#pragma once

// The fixed numbers of a practice exam, in one place.
namespace ExamRules {

inline constexpr int ExamMinutes = 90;
// The questions an exam is written with; a bank may hold another number, and the score is
// counted from what it holds.
inline constexpr int QuestionsPerExam = 58;
inline constexpr int PassMark = 700;
inline constexpr int MaximumScore = 1000;

} // namespace ExamRules
