#include "ExamScreens.h"

#include "ExamScreen.h"
#include "ExhibitReturn.h"

#include "app/PlaceholderScreen.h"
#include "app/ScreenRegistry.h"

#include "bank/ExamCatalogue.h"

void registerExamScreens(ScreenRegistry &screens)
{
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        screens.add(exam.examScreen, [&exam](ScreenContext &c) { return std::make_unique<ExamScreen>(exam, c); });
        const QString examScreen = exam.examScreen;
        PlaceholderScreen::add(screens, exam.answerView, QObject::tr("The answer view"), [examScreen](ScreenContext &c) {
            c.screens.show(examScreen);
        });
    }
    const auto viewerReturn = [](const QString &self, bool fromAnswerView) {
        return [=](ScreenContext &c) {
            routeExhibitReturn(c, fromAnswerView);
            c.screens.hide(self);
            c.screens.unload(self);
        };
    };
    PlaceholderScreen::add(screens, QStringLiteral("Form2"), QObject::tr("The exhibit viewer"), viewerReturn(QStringLiteral("Form2"), true));
    PlaceholderScreen::add(screens, QStringLiteral("Form2C"), QObject::tr("The exhibit viewer"), viewerReturn(QStringLiteral("Form2C"), false));
}
