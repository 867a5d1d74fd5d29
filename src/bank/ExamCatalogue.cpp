#include "ExamCatalogue.h"

const std::array<ExamEntry, 3> &ExamCatalogue::all()
{
    static const std::array<ExamEntry, 3> entries = {{
        {1, 11, QStringLiteral("IIS_Exam1"), QStringLiteral("IIS_Exam11"), QStringLiteral("Form211"),
         QStringLiteral("Form5"), QStringLiteral("Form41"), QStringLiteral("Form11")},
        {2, 22, QStringLiteral("IIS_Exam2"), QStringLiteral("IIS_Exam22"), QStringLiteral("Form212"),
         QStringLiteral("Form6"), QStringLiteral("Form42"), QStringLiteral("Form12")},
        {3, 33, QStringLiteral("IIS_Exam3"), QStringLiteral("IIS_Exam33"), QStringLiteral("Form213"),
         QStringLiteral("Form7"), QStringLiteral("Form43"), QStringLiteral("Form13")},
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
