// Writes the empty purchasing database template from the layout code: mkbcomm BCOMM_00.mdb.
// The file is built under a temporary name and renamed when whole, replacing an earlier one.
#include "inventory/purchasing/purchasing_db.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mkbcomm BCOMM_00.mdb\n");
        return 2;
    }
    const QString path = args[1];
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    try {
        purchasing::buildTemplate(temporary);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "Erreur N° %d\n%s\n", e.number(), qPrintable(e.description()));
        QFile::remove(temporary);
        return 1;
    }
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        std::fprintf(stderr, "cannot rename %s\n", qPrintable(temporary));
        return 1;
    }
    return 0;
}
