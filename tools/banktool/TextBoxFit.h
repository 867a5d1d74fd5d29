#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// How a bank text sits in one of the question screens' text boxes (Look::lockedTextBox): a
// fixed-pitch font, lines wrapped at blanks, a run longer than a line broken anywhere.
//
// Courier New 9.75 pt is Liberation Mono at 13 px (96 DPI): 7.8 px a character, 14.7 px a line.
// The answer box (9700 twips, 647 px) keeps 623 px for text once its frame, the Fusion style's
// scroll bar and 4 px document margins are taken off: 79 characters a line. Its 850 twips (57 px)
// leave a 55 px viewport, which shows 3 whole lines below the top margin. The question box (10200
// twips, 680 px) holds 84 characters a line. tst_textboxfit measures these on the real boxes, so
// the tool itself needs no widgets.
struct TextBoxFit final
{
    const char *name;
    int charsPerLine;
    int visibleLines; // lines shown without scrolling; 0 when the box's height varies

    // Lines the text takes once wrapped; an empty text still takes one.
    int lineCount(QStringView text) const;

    // The longest run of characters without a blank or line break; the first of equal length.
    static QStringView longestRun(QStringView text);
    // Where a line break splits a sentence: both lines are prose (neither blank, indented nor a
    // list item) and the first ends without . ! ? or :. Returns the index of each such break.
    static QList<qsizetype> breaksInsideSentences(QStringView text);
};

inline constexpr TextBoxFit AnswerBoxFit{"answer box", 79, 3};
inline constexpr TextBoxFit QuestionBoxFit{"question box", 84, 0};
