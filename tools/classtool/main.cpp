/*
 * Runs quorvane-class on the arguments after the program name and exits with its code.
 */
#include "ClassTool.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return ClassTool::run(QCoreApplication::arguments().mid(1), out, err);
}
