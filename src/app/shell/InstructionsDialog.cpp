#include "app/shell/InstructionsDialog.h"

#include "app/screenkit/ExamAttempts.h"

#include "app/widgets/Look.h"
#include "app/screenkit/ProgramValues.h"
#include "app/screenkit/Screen.h"
#include "app/screenkit/ScreenRegistry.h"

#include "bank/ExamCatalogue.h"

#include <QLabel>
#include <QPushButton>

InstructionsDialog::InstructionsDialog(ScreenContext &context)
    : Screen(ScreenNames::Instructions, context)
{
}

QWidget *InstructionsDialog::buildWindow()
{
    // A plain window, not a QDialog: a QDialog would close itself on Escape.
    auto *window = new QWidget(nullptr, Look::FixedDialogFlags);
    window->setWindowTitle(tr("Please Note..."));
    window->setFixedSize(Look::pixels(6030), Look::pixels(2415));
    window->move(Look::pixels(3600), Look::pixels(3000));
    Look::fixedDialogFrame(window);

    auto *note = new QLabel(tr("You will have 58 questions and have to answer in 90 minutes or less. "), window);
    note->setTextFormat(Qt::PlainText);
    note->setFont(Look::sansSerif(9.75, true));
    note->setWordWrap(true);
    note->setGeometry(Look::twips(360, 240, 5310, 855));

    const auto button = [window](const char *name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, window);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setGeometry(Look::twips(left, 1440, 1215, 375));
        return b;
    };
    connect(button("OKButton", tr("OK"), 1560), &QPushButton::clicked, this, &InstructionsDialog::ok);
    connect(button("CancelButton", tr("Cancel"), 3240), &QPushButton::clicked, this, &InstructionsDialog::cancel);
    return window;
}

void InstructionsDialog::ok()
{
    const ExamEntry *exam = ExamCatalogue::find(values().ExamSelector);
    if (!exam || exam->exam != values().ExamSelector)
        return;
    const ScreenName examScreen = ExamScreenNames::of(exam->exam).examScreen;
    // An ended exam chosen again from the menu starts again: a new attempt with the name just
    // typed and a full countdown. A running one comes to the front as it was; without the menu,
    // an ended one leads to its score sheet.
    const bool chosen = attempts().takeMenuChoice(exam->exam);
    if (const ExamAttempt *latest = attempts().latest(exam->exam); chosen && latest && latest->hasEnded()) {
        attempts().begin(exam->exam, values().CandidateName);
        screens().unload(examScreen);
    }
    screens().show(examScreen);
    if (Screen *started = screens().find(examScreen); !started || !started->isVisible())
        return; // the exam could not start and has said why; the candidate stays where they were
    screens().hide(ScreenNames::Splash);
    screens().hide(ScreenNames::MainWindow);
}

void InstructionsDialog::cancel()
{
    screens().show(ScreenNames::MainWindow);
}
