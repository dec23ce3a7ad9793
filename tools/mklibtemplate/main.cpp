// Writes the library database template: mklibtemplate PATH. The file is built under a
// temporary name and renamed when whole, replacing an earlier template.
#include "library/base/library_db.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mklibtemplate Srvane00.mdb\n");
        return 2;
    }
    const QString path = args[1];
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    try {
        lib::createLibraryDatabase(temporary);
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
