// Writes the workgroup file (system.mdw) with one user and the engine settings file (QDL.INI)
// that holds the workspace's default password. Without --password a random one is made, so no
// password is built into the programs or this tool.
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString mdw, ini, user = QStringLiteral("ADMIN"), password;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        if (key == QLatin1String("--mdw")) mdw = args[i + 1];
        else if (key == QLatin1String("--ini")) ini = args[i + 1];
        else if (key == QLatin1String("--user")) user = args[i + 1];
        else if (key == QLatin1String("--password")) password = args[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(key));
            return 2;
        }
    }
    if (mdw.isEmpty() || ini.isEmpty()) {
        std::fprintf(stderr, "usage: workgroup --mdw system.mdw --ini QDL.INI [--user ADMIN] [--password P]\n");
        return 2;
    }
    if (password.isEmpty()) {
        static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        for (int i = 0; i < 8; ++i)
            password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    }
    try {
        db::createWorkgroupFile(mdw, user, password);
        db::writeEngineSettings(ini, password);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "Erreur N° %d\n%s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
