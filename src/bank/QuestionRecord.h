#pragma once

#include <QString>

#include <array>

// One row of a response or key table. Mark k belongs to answer k.
struct QuestionRecord final
{
    qint64 id = 0;
    QString question;
    std::array<QString, 4> answers;
    std::array<bool, 4> marks = {false, false, false, false};
    QString explanation;
    QString diagram1; // empty: the question has no exhibit
};
