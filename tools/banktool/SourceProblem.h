#pragma once

#include <QString>

// One thing wrong with a question source or with writing the bank, printed as FILE:LINE: reason.
struct SourceProblem final
{
    QString file;
    int line = 0; // 1-based; 0 when the problem belongs to the whole file
    QString reason;

    QString toString() const
    {
        return line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(reason)
                        : QStringLiteral("%1: %2").arg(file, reason);
    }
};
