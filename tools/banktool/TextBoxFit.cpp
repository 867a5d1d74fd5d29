/*
 * Estimates how a text wraps in a fixed-pitch box by counting characters instead of measuring
 * pixels. lineCount splits the text at line breaks and sums each paragraph's wrapped lines.
 * longestRun finds the widest unbreakable word. breaksInsideSentences uses isProse and
 * endsSentence to flag breaks that cut a sentence in two.
 */
#include "TextBoxFit.h"

#include <algorithm>

namespace {

// Lines one paragraph (no line break in it) takes: blanks that end a line hang past its edge,
// as they do on screen.
int paragraphLines(QStringView paragraph, qsizetype charsPerLine)
{
    // Starts at one, so an empty paragraph still takes a line.
    int lines = 1;
    qsizetype column = 0;
    qsizetype i = 0;
    const qsizetype size = paragraph.size();
    while (i < size) {
        qsizetype gap = 0;
        for (; i < size && paragraph[i].isSpace(); ++i)
            ++gap;
        const qsizetype start = i;
        for (; i < size && !paragraph[i].isSpace(); ++i) {
        }
        qsizetype word = i - start;
        // Only blanks were left: they hang past the edge and add no line.
        if (word == 0)
            break;
        // With 10 characters a line, column 6, gap 1 and a word of 4: 6 + 1 + 4 = 11 > 10, so the
        // word starts a new line and the gap is dropped.
        if (column > 0 && column + gap + word > charsPerLine) {
            ++lines;
            column = 0;
        } else {
            column += gap;
        }
        // A word wider than the line is broken anywhere.
        while (column + word > charsPerLine) {
            // With column 0, a 25-character word and 10 a line, this cuts 10, then 10, and leaves
            // 5: two more lines, ending at column 5. The max keeps the word from growing when
            // leading blanks alone already pass the line's end.
            word -= std::max<qsizetype>(charsPerLine - column, 0);
            ++lines;
            column = 0;
        }
        column += word;
    }
    return lines;
}

// Blank or indented lines and list items such as "- x", "* x", "3. x" or "3) x" are not prose, so
// breaks next to them are left alone.
bool isProse(QStringView line)
{
    if (line.trimmed().isEmpty() || line.front().isSpace())
        return false;
    // A list item stands on its own line on purpose.
    if (line.startsWith(u"- ") || line.startsWith(u"* "))
        return false;
    qsizetype digits = 0;
    while (digits < line.size() && line[digits].isDigit())
        ++digits;
    // "10 volts" is prose because no ". " or ") " follows the digits.
    return !(digits > 0 && line.mid(digits).startsWith(u". ")) && !(digits > 0 && line.mid(digits).startsWith(u") "));
}

bool endsSentence(QStringView line)
{
    // Closing quotes and brackets are stripped first, so a line ending in .") still ends a
    // sentence.
    line = line.trimmed();
    while (!line.isEmpty() && QStringView(u"\"')]").contains(line.back()))
        line.chop(1);
    return !line.isEmpty() && QStringView(u".!?:").contains(line.back());
}

} // namespace

int TextBoxFit::lineCount(QStringView text) const
{
    int lines = 0;
    // Empty parts are kept, so each blank line between paragraphs counts one line.
    for (const QStringView paragraph : text.tokenize(u'\n'))
        lines += paragraphLines(paragraph, charsPerLine);
    return lines;
}

QStringView TextBoxFit::longestRun(QStringView text)
{
    QStringView longest;
    qsizetype i = 0;
    while (i < text.size()) {
        for (; i < text.size() && text[i].isSpace(); ++i) {
        }
        const qsizetype start = i;
        for (; i < text.size() && !text[i].isSpace(); ++i) {
        }
        // Only a strictly longer run replaces the current one, which keeps the first of equal
        // length. The view points into `text` and is valid only while that text lives.
        if (i - start > longest.size())
            longest = text.mid(start, i - start);
    }
    return longest;
}

QList<qsizetype> TextBoxFit::breaksInsideSentences(QStringView text)
{
    QList<qsizetype> breaks;
    qsizetype lineStart = 0;
    // The last line has no break after it, so it is only ever tested as `next`.
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', lineStart)) {
        const QStringView line = text.sliced(lineStart, at - lineStart);
        const qsizetype nextEnd = text.indexOf(u'\n', at + 1);
        const QStringView next = text.sliced(at + 1, (nextEnd < 0 ? text.size() : nextEnd) - at - 1);
        // In "The pump\nstarts." the break at index 8 is recorded, because "The pump" ends without
        // a sentence mark.
        if (isProse(line) && isProse(next) && !endsSentence(line))
            breaks.append(at);
        lineStart = at + 1;
    }
    return breaks;
}
