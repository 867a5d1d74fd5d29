#pragma once

#include "ReportTable.h"
#include "classroom/ClassServerError.h"

#include <QList>

#include <optional>

class PgSession;

// What the instructor reads of a class: per candidate and exam the attempts, the last and the best
// score; per topic the share answered right across the class, weakest first; the questions the
// class misses most.
class ClassReport final
{
public:
    struct Options
    {
        std::optional<int> exam;   // every exam when empty
        int topQuestions = 10;
    };

    // Reads the three tables; the error, if any, is of the first one that failed.
    static ClassServerError read(PgSession &session, const Options &options, QList<ReportTable> *tables);
};
