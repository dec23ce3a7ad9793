// Writes SVN_1793.INI as the inventory program hands over to the library program, through the
// same writer (common/base/handover_file.h):
//   handover [--out FOLDER] [--region N] [--name T] [--line2 T] [--wilaya T]
//            [--a-name T] [--a-line2 T] [--a-wilaya T] [--year Y] [--language fr|ar|-1|1]
// FOLDER defaults to the system folder; the year to the current school year; the language to
// French; the region to 1. Numbers are written as given, so that tests can hand over odd ones.
#include "common/base/handover_file.h"
#include "common/base/school_year.h"
#include "platform/os/os.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <limits>

namespace {

bool toSmall(const QString& text, int16_t& out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < std::numeric_limits<int16_t>::min() ||
        value > std::numeric_limits<int16_t>::max())
        return false;
    out = static_cast<int16_t>(value);
    return true;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: handover [--out FOLDER] [--region N] [--name T] [--line2 T] "
                 "[--wilaya T] [--a-name T] [--a-line2 T] [--a-wilaya T] [--year Y] "
                 "[--language fr|ar|-1|1]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    common::HandOver h;
    h.anneeScolaire = common::defaultSchoolYear();
    QString folder;
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usage();
        const QString& key = args[i];
        const QString& value = args[i + 1];
        bool ok = true;
        if (key == QLatin1String("--out")) folder = value;
        else if (key == QLatin1String("--region")) ok = toSmall(value, h.region);
        else if (key == QLatin1String("--name")) h.nomEtabF = value;
        else if (key == QLatin1String("--line2")) h.ligne2EtabF = value;
        else if (key == QLatin1String("--wilaya")) h.wilayaF = value;
        else if (key == QLatin1String("--a-name")) h.nomEtabA = value;
        else if (key == QLatin1String("--a-line2")) h.ligne2EtabA = value;
        else if (key == QLatin1String("--a-wilaya")) h.wilayaA = value;
        else if (key == QLatin1String("--year")) ok = toSmall(value, h.anneeScolaire);
        else if (key == QLatin1String("--language")) {
            if (value == QLatin1String("fr")) h.langue = -1;
            else if (value == QLatin1String("ar")) h.langue = 1;
            else ok = toSmall(value, h.langue);
        } else
            return usage();
        if (!ok) {
            std::fprintf(stderr, "handover: bad value for %s: %s\n", qPrintable(key),
                         qPrintable(value));
            return 2;
        }
    }
    if (folder.isEmpty())
        folder = os::systemFolder();
    if (!os::folderExists(folder) && !os::makeFolder(folder)) {
        std::fprintf(stderr, "handover: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    if (!common::writeHandOverFile(folder, h)) {
        std::fprintf(stderr, "handover: cannot write %s in %s\n", common::kHandOverFile,
                     qPrintable(folder));
        return 1;
    }
    return 0;
}
