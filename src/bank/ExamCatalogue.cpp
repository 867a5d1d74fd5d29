/*
 * Holds the fixed table of the three exams and looks one up by either of its selectors. For
 * example, find(22) yields a pointer to the second exam's entry in a static table that lives as
 * long as the program.
 */
#include "ExamCatalogue.h"

const std::array<ExamEntry, 3> &ExamCatalogue::all()
{
    static const std::array<ExamEntry, 3> entries = {{
        {1, 11, QStringLiteral("IIS_Exam1"), QStringLiteral("IIS_Exam11")},
        {2, 22, QStringLiteral("IIS_Exam2"), QStringLiteral("IIS_Exam22")},
        {3, 33, QStringLiteral("IIS_Exam3"), QStringLiteral("IIS_Exam33")},
    }};
    return entries;
}

const ExamEntry *ExamCatalogue::find(int selector)
{
    for (const ExamEntry &entry : all()) {
        if (entry.exam == selector || entry.studySelector == selector)
            return &entry;
    }
    return nullptr;
}
