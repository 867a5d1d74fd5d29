/*
 * Helpers for the answer-view tests that look at a window and the bank file from outside: a
 * SHA-256 digest of the whole file, one statement run over a read-write BankConnection of its own,
 * the text of a named label, line edit or plain text box, and a burst of clicks and keystrokes on
 * a window's check boxes and text boxes. No state is kept between calls.
 */
#include "ViewsFixture.h"

#include "FixtureBank.h"

#include "bank/BankConnection.h"

#include <QCheckBox>
#include <QLabel>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace ViewsFixture {

QByteArray digest(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty digest, so two failed reads compare equal.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

bool execute(FixtureBank &bank, const QString &statement)
{
    QString error;
    // The connection is local to this call, and any error text it fills in is dropped; only the
    // yes/no result reaches the test.
    auto connection = BankConnection::open(BankConnection::Access::ReadWrite, &error, bank.path());
    return connection && connection->execute(statement, &error);
}

QString shownText(QWidget *window, const QString &control)
{
    // Labels are looked up first, then line edits, then plain text boxes. A name found in none
    // gives a readable placeholder, so a missing control fails a comparison with a visible value.
    if (auto *label = window->findChild<QLabel *>(control))
        return label->text();
    if (auto *line = window->findChild<QLineEdit *>(control))
        return line->text();
    auto *box = window->findChild<QPlainTextEdit *>(control);
    return box ? box->toPlainText() : QStringLiteral("<no %1>").arg(control);
}

void pokeEverything(QWidget *window)
{
    for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
        // Each box is toggled three times: click, mouse click, then space. A box that accepted all
        // three would end up flipped.
        box->click();
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_Space);
    }
    for (QPlainTextEdit *edit : window->findChildren<QPlainTextEdit *>()) {
        // Ctrl+End puts the cursor after the text. Five letters go in and Backspace takes one
        // back, so an editable box would keep "typ" plus "e" added; Delete at the end removes
        // nothing.
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("typed"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        QTest::keyClicks(edit, QStringLiteral("typed"));
}

} // namespace ViewsFixture
