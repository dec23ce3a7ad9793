/*
 * Runs cfgtool::run on the arguments after the program name.
 */
#include "cfgtool.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return cfgtool::run(app.arguments().mid(1));
}
