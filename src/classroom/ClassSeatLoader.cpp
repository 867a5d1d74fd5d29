#include "ClassSeatLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

std::unique_ptr<ClassSeat> loadClassSeat(AttemptOutbox &outbox, const QString &server,
                                         std::function<void(const QString &)> tell, QString *error)
{
    // Never unloaded: the seat's code must stay as long as the program runs.
    // In a folder of its own beside the program, which the system's library cache never lists.
    QLibrary module(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("modules/quorvane-classroom")));
    const auto make = reinterpret_cast<MakeClassSeat>(module.resolve(MakeClassSeatSymbol));
    if (!make) {
        if (error)
            *error = QCoreApplication::translate("ClassSeat",
                                                 "Results cannot be sent to the class server: the program's classroom "
                                                 "part could not be loaded (%1).")
                         .arg(module.errorString());
        return nullptr;
    }
    return std::unique_ptr<ClassSeat>(make(outbox, server, std::move(tell)));
}
