// Builds the template database invent00.mdb from the schema code: mktemplate <output file>.
#include "common/base/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// Exits with 2 on a wrong argument count and 1 when the template cannot be built or moved into
// place; 0 only after the rename succeeded.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mktemplate <invent00.mdb>\n");
        return 2;
    }
    const QString out = args.at(1);
    // Creates the output's folder first so that the temporary file beside it can be written.
    QDir().mkpath(QFileInfo(out).absolutePath());
    // The template is built under a .tmp name and renamed onto the output only after the build
    // returned, so a failed build leaves no partial file at the output path.
    const QString tmp = out + QStringLiteral(".tmp");
    QFile::remove(tmp);
    try {
        schema::buildTemplate(tmp);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mktemplate: %s\n", e.what());
        QFile::remove(tmp);
        return 1;
    }
    // QFile::rename does not overwrite an existing file, hence the removal just before it.
    QFile::remove(out);
    if (!QFile::rename(tmp, out)) {
        std::fprintf(stderr, "mktemplate: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
