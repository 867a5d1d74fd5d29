// Sets or reads the first question's tick of exam 1 in a bank, for the install test:
//   quorvane-test-ticks set|get BANK_FOLDER
// The password comes from QUORVANE_BANK_PASSWORD or the settings file beside this program.
#include "bank/BankConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 3 || (args.at(1) != QLatin1String("set") && args.at(1) != QLatin1String("get"))) {
        err << "usage: quorvane-test-ticks set|get BANK_FOLDER" << Qt::endl;
        return 2;
    }
    QString error;
    const QString path = QDir(args.at(2)).filePath(QString::fromLatin1(BankConnection::FileName));
    const bool set = args.at(1) == QLatin1String("set");
    auto bank = BankConnection::open(set ? BankConnection::Access::ReadWrite : BankConnection::Access::ReadOnly,
                                     &error, path);
    if (!bank) {
        err << error << Qt::endl;
        return 1;
    }
    if (set) {
        if (!bank->execute(QStringLiteral("UPDATE IIS_Exam1 SET correctanswer1 = 1 WHERE ID = (SELECT MIN(ID) FROM IIS_Exam1)"), &error)) {
            err << error << Qt::endl;
            return 1;
        }
        return 0;
    }
    SqlStatement read = bank->prepare(QStringLiteral("SELECT correctanswer1 FROM IIS_Exam1 ORDER BY ID LIMIT 1"), &error);
    if (!read.isValid() || read.step() != SqlStatement::Step::Row) {
        err << (read.isValid() ? read.errorString() : error) << Qt::endl;
        return 1;
    }
    out << read.value(0).toInt() << Qt::endl;
    return 0;
}
