#pragma once

#include <QString>

#include <array>

// What differs between the three exams in the bank: their selectors and tables.
struct ExamEntry final
{
    int exam;               // 1, 2, 3: the exam selector while the exam runs
    int studySelector;      // 11, 22, 33: the selector while its study review is open
    QString responseTable;  // the candidate's ticks
    QString keyTable;       // the correct answers; never written
};

class ExamCatalogue final
{
public:
    static const std::array<ExamEntry, 3> &all();
    // The entry for an exam (1, 2, 3) or a study selector (11, 22, 33); null for anything else.
    static const ExamEntry *find(int selector);
};
