#pragma once

#include "bank/RecordView.h"

#include <QPlainTextEdit>
#include <QString>

#include <array>

// Binds a question record to a screen's controls: the ID, the question text, and for each of the
// four answers its text box and its mark. The screens differ in whose marks they show.
template<typename Mark>
void bindQuestion(RecordView &view, QObject *id, QPlainTextEdit *question,
                  const std::array<QPlainTextEdit *, 4> &answers, const std::array<Mark *, 4> &marks)
{
    view.bindText(id, "text", QStringLiteral("ID"));
    view.bindText(question, "plainText", QStringLiteral("question"));
    for (int k = 0; k < 4; ++k) {
        view.bindText(answers[k], "plainText", QStringLiteral("answer%1").arg(k + 1));
        view.bindMark(marks[k], QStringLiteral("correctanswer%1").arg(k + 1));
    }
}
