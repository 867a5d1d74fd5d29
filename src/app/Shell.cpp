#include "Shell.h"

#include "MainScreen.h"
#include "PlaceholderScreen.h"
#include "SplashScreen.h"
#include "InstructionsDialog.h"

#include "exam/ExamScreen.h"
#include "exam/ExhibitReturn.h"

#include "bank/ExamCatalogue.h"

Shell::Shell(UserPrompts &prompts)
    : m_context{m_values, m_screens, prompts}
{
    m_screens.setContext(&m_context);
    registerScreens();
}

void Shell::start()
{
    m_screens.show(QStringLiteral("Form1"));
}

void Shell::registerScreens()
{
    using Return = PlaceholderScreen::Return;
    const auto placeholder = [this](const QString &name, const QString &caption, Return onReturn = {}) {
        m_screens.add(name, [=](ScreenContext &c) {
            return std::make_unique<PlaceholderScreen>(name, caption, c, onReturn);
        });
    };
    const auto backToMain = [](const QString &self) {
        return [self](ScreenContext &c) {
            c.screens.show(QStringLiteral("Form1"));
            c.screens.hide(self);
        };
    };
    const auto viewerReturn = [](const QString &self, bool fromAnswerView) {
        return [=](ScreenContext &c) {
            routeExhibitReturn(c, fromAnswerView);
            c.screens.hide(self);
            c.screens.unload(self);
        };
    };

    m_screens.add(QStringLiteral("Form1"), [](ScreenContext &c) { return std::make_unique<MainScreen>(c); });
    m_screens.add(QStringLiteral("frmSplash"), [](ScreenContext &c) { return std::make_unique<SplashScreen>(c); });
    m_screens.add(QStringLiteral("Dialog"), [](ScreenContext &c) { return std::make_unique<InstructionsDialog>(c); });

    for (const ExamEntry &exam : ExamCatalogue::all()) {
        m_screens.add(exam.examScreen, [&exam](ScreenContext &c) { return std::make_unique<ExamScreen>(exam, c); });
        const QString examScreen = exam.examScreen;
        placeholder(exam.answerView, QObject::tr("The answer view"), [examScreen](ScreenContext &c) {
            c.screens.show(examScreen);
        });
        placeholder(exam.missedReview, QObject::tr("The review of missed questions"));
        placeholder(exam.studyReview, QObject::tr("The study review of exam %1").arg(exam.exam), backToMain(exam.studyReview));
    }
    placeholder(QStringLiteral("Form2"), QObject::tr("The exhibit viewer"), viewerReturn(QStringLiteral("Form2"), true));
    placeholder(QStringLiteral("Form2C"), QObject::tr("The exhibit viewer"), viewerReturn(QStringLiteral("Form2C"), false));
    placeholder(QStringLiteral("Form3"), QObject::tr("The score sheet"));
    placeholder(QStringLiteral("Form31"), QObject::tr("Navigation"), backToMain(QStringLiteral("Form31")));
    placeholder(QStringLiteral("Form32"), QObject::tr("Certification.."), backToMain(QStringLiteral("Form32")));
    placeholder(QStringLiteral("Form33"), QObject::tr("Read Me"), backToMain(QStringLiteral("Form33")));
    placeholder(QStringLiteral("Form34"), QObject::tr("Ordering"), backToMain(QStringLiteral("Form34")));
    placeholder(QStringLiteral("frmAbout"), QObject::tr("About Quorvane"), [](ScreenContext &c) {
        c.screens.unload(QStringLiteral("frmAbout"));
    });
}
