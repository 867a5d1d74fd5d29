/*
 * Hands the command-line arguments after the program name to BankTool and exits with its result.
 */
#include "BankTool.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    BankTool tool(out, err);
    return tool.run(QCoreApplication::arguments().mid(1));
}
