/*
 * Registers factories with the screen registry: an exam screen and an answer view for each
 * catalogue entry, and one viewer for each of the two exhibit kinds.
 */
#include "ExamScreens.h"

#include "AnswerView.h"
#include "ExamScreen.h"
#include "ExhibitViewer.h"

#include "app/screenkit/ScreenRegistry.h"

#include "bank/ExamCatalogue.h"

void registerExamScreens(ScreenRegistry &screens)
{
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        const ExamScreenNames &names = ExamScreenNames::of(exam.exam);
        // The factories keep a reference to the catalogue entry, so that entry must stay alive for
        // as long as the registry may call them.
        screens.add(names.examScreen, [&exam](ScreenContext &c) { return std::make_unique<ExamScreen>(exam, c); });
        screens.add(names.answerView, [&exam](ScreenContext &c) { return std::make_unique<AnswerView>(exam, c); });
    }
    for (const auto kind : {ExhibitViewer::Kind::FromAnswerView, ExhibitViewer::Kind::FromOthers}) {
        screens.add(ExhibitViewer::nameOf(kind), [kind](ScreenContext &c) { return std::make_unique<ExhibitViewer>(kind, c); });
    }
}
