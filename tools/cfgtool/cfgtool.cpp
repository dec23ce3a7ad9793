/*
 * Implements the cfgtool command line. run parses the arguments into an Establishment and hands it
 * to writeSettings or writeAlternative; the clear-password subcommand goes to its own parser
 * instead. Both writers call check first, so a text with a quote, past its width, or not surviving
 * the ANSI round trip never reaches a file. clearPassword rewrites one password record, and only
 * after the file passes settingsFileProblem. The library functions return an error text, empty on
 * success; the command-line layer prints it and exits with 1, keeping 2 for usage errors.
 */
#include "cfgtool.h"

#include "common/base/password.h"
#include "common/base/settings.h"
#include "platform/os/os.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <cstdio>

namespace cfgtool {

namespace {

void err(const QString& text) { std::fprintf(stderr, "cfgtool: %s\n", text.toLocal8Bit().constData()); }

// Returns the first problem of one field, prefixed by its label, or an empty string. Converting to
// ANSI and back alters any character the one-byte code page cannot hold, so the comparison catches
// it. The width counts QString units before conversion.
QString checkText(const QString& what, const QString& text, int width)
{
    if (text.contains(u'"'))
        return what + QStringLiteral(": le caractère \" n'est pas admis");
    if (text.size() > width)
        return what + QStringLiteral(": plus de ") + QString::number(width) + QStringLiteral(" caractères");
    if (os::fromAnsi(os::toAnsi(text)) != text)
        return what + QStringLiteral(": caractère non représentable (Windows-1256)");
    return {};
}

// Printed after usage errors by both run and runClearPassword, which then return exit code 2.
const char* const kUsage =
    "usage: cfgtool trvl|prm --out DIR [--file KEYVALUE] --name N --line2 L --wilaya W\n"
    "               --a-name N --a-line2 L --a-wilaya W [--language fr|ar]\n"
    "               [--password X] [--password2 Y]   (trvl only)\n"
    "       cfgtool clear-password --out DIR --level 1|2\n"
    "A key=value file takes the same keys without the dashes (name=..., a-name=...).\n"
    "clear-password empties one access password of DIR/trvl_crp.CFG and keeps the rest of the file.";

}  // namespace

QString check(const Establishment& e)
{
    // Fields are checked in this order, French then Arabic, and the first failure wins. For
    // example, a 41-character name is reported even if a-wilaya is also too long.
    const struct {
        const char* what;
        const QString& text;
        int width;
    } fields[] = {{"name", e.name, 40},   {"line2", e.line2, 20},   {"wilaya", e.wilaya, 20},
                  {"a-name", e.aName, 40}, {"a-line2", e.aLine2, 20}, {"a-wilaya", e.aWilaya, 20}};
    for (const auto& f : fields)
        if (QString p = checkText(QString::fromLatin1(f.what), f.text, f.width); !p.isEmpty())
            return p;
    // Passwords are measured after trimming, so eight characters with surrounding spaces still
    // pass. They get no quote or code-page check here.
    for (const QString& p : {e.password, e.password2})
        if (p.trimmed().size() > 8)
            return QStringLiteral("password: plus de 8 caractères");
    // run maps any language word other than fr or ar to 0, which is refused here.
    if (e.language != 1 && e.language != -1)
        return QStringLiteral("language: fr ou ar");
    return {};
}

QString writeSettings(const QString& folder, const Establishment& e)
{
    if (QString p = check(e); !p.isEmpty())
        return p;
    const QString path = os::join(folder, QStringLiteral("\\trvl_crp.CFG"));
    // Identity texts go into fixed slots: French at 1, 3 and 4, Arabic at 9, 11 and 12. Every
    // other slot stays an empty QString.
    std::array<QString, 17> fields;
    fields[1] = e.name;
    fields[3] = e.line2;
    fields[4] = e.wilaya;
    fields[9] = e.aName;
    fields[11] = e.aLine2;
    fields[12] = e.aWilaya;
    // The || chain stops at the first failed write. Records written before the failure stay
    // written: the passwords (records 1 and 2, encoded), then the language, then the identity.
    if (!common::writeCfgRecord(path, 1, common::Encode_Mot_Passe(e.password)) ||
        !common::writeCfgRecord(path, 2, common::Encode_Mot_Passe(e.password2)) ||
        !common::writeLanguageRecord(path, static_cast<int16_t>(e.language)) ||
        !common::writeIdentity(path, fields))
        return QStringLiteral("écriture impossible: ") + path;
    return {};
}

QString writeAlternative(const QString& folder, const Establishment& e)
{
    if (QString p = check(e); !p.isEmpty())
        return p;
    // Passwords are refused rather than dropped silently.
    if (!e.password.isEmpty() || !e.password2.isEmpty())
        return QStringLiteral("PRM_klvn.CFG ne garde pas de mot de passe");
    const QString path = os::join(folder, QStringLiteral("\\PRM_klvn.CFG"));
    const QString texts[] = {e.name, e.line2, e.wilaya, e.aName, e.aLine2, e.aWilaya};
    // Record 1 is written empty. Records 2 to 7 take texts[r - 2], so record 2 holds name and
    // record 7 holds a-wilaya. Once ok is false, the && skips every later write.
    bool ok = common::writePrmRecord(path, 1, common::encodePrm(QString()));
    for (int r = 2; r <= 7; ++r)
        ok = ok && common::writePrmRecord(path, r, common::encodePrm(texts[r - 2]));
    // Records 8 and 9 unused; 10 and 11 (passwords) empty: nothing asks for one in this mode.
    for (int r = 8; r <= 11; ++r)
        ok = ok && common::writePrmRecord(path, r, common::encodePrm(QString()));
    return ok ? QString() : QStringLiteral("écriture impossible: ") + path;
}

QString clearPassword(const QString& folder, int level)
{
    // clearPassword is public, so it checks the level itself as well as through runClearPassword.
    if (level != 1 && level != 2)
        return QStringLiteral("level: 1 ou 2");
    const QString path = os::join(folder, QStringLiteral("\\trvl_crp.CFG"));
    // Unlike the writers, this needs an existing file, since it edits one record and leaves the
    // others.
    if (!os::fileExists(path))
        return QStringLiteral("fichier absent: ") + path;
    // A file the programs would refuse is not written to: it would stay refused.
    if (const QString problem = common::settingsFileProblem(path); !problem.isEmpty())
        return problem;
    // Writing an empty QString is what clears that level's password.
    if (!common::Ecrit_Mot_Passe(path, level, QString()))
        return QStringLiteral("écriture impossible: ") + path;
    return {};
}

namespace {

// Accepts only --out and --level, each followed by a value, in either order; a repeated option
// keeps its last value. Index 0 holds the subcommand.
int runClearPassword(const QStringList& arguments)
{
    QString out, level;
    for (int i = 1; i < arguments.size(); i += 2) {
        const QString& a = arguments[i];
        if (i + 1 >= arguments.size() || (a != QLatin1String("--out") && a != QLatin1String("--level"))) {
            err(QStringLiteral("argument inattendu: ") + a);
            std::fprintf(stderr, "%s\n", kUsage);
            return 2;
        }
        (a == QLatin1String("--out") ? out : level) = arguments[i + 1];
    }
    // level is compared as text, so a value such as "01" is refused before toInt runs.
    if (out.isEmpty() || (level != QLatin1String("1") && level != QLatin1String("2"))) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    if (const QString problem = clearPassword(out, level.toInt()); !problem.isEmpty()) {
        err(problem);
        return 1;
    }
    return 0;
}

}  // namespace

int run(const QStringList& arguments)
{
    // clear-password has its own parser because it takes none of the establishment keys.
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("clear-password"))
        return runClearPassword(arguments);
    if (arguments.isEmpty() || (arguments[0] != QLatin1String("trvl") && arguments[0] != QLatin1String("prm"))) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    QMap<QString, QString> values;
    QString out;
    // ++i consumes each option's value, so the loop moves two arguments at a time.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!a.startsWith(QLatin1String("--")) || i + 1 >= arguments.size()) {
            err(QStringLiteral("argument inattendu: ") + a);
            std::fprintf(stderr, "%s\n", kUsage);
            return 2;
        }
        const QString key = a.mid(2), value = arguments[++i];
        if (key == QLatin1String("out")) {
            out = value;
        } else if (key == QLatin1String("file")) {
            // Entries from the file and from the command line share one map, so the later one
            // wins. With --name A --file f, where f sets name=B, the name is B; with --file f
            // --name A, it is A.
            QFile f(value);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                err(QStringLiteral("fichier illisible: ") + value);
                return 1;
            }
            for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
                const QString l = line.trimmed();
                if (l.isEmpty() || l.startsWith(u'#'))
                    continue;
                const int eq = l.indexOf(u'=');
                if (eq < 0) {
                    err(QStringLiteral("ligne sans '=': ") + l);
                    return 1;
                }
                // Only the first '=' splits, so a value may contain '='. Key and value are trimmed
                // separately, so "name = X" sets name to X.
                values[l.left(eq).trimmed()] = l.mid(eq + 1).trimmed();
            }
        } else {
            values[key] = value;
        }
    }
    // The key check runs after all parsing, so a misspelt key in a file is refused as well. out
    // and file never enter the map.
    static const QStringList known = {"name", "line2", "wilaya", "a-name", "a-line2", "a-wilaya",
                                      "language", "password", "password2"};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!known.contains(it.key())) {
            err(QStringLiteral("clé inconnue: ") + it.key());
            return 2;
        }
    if (out.isEmpty()) {
        err(QStringLiteral("--out manquant"));
        return 2;
    }
    Establishment e;
    e.name = values.value("name");
    e.line2 = values.value("line2");
    e.wilaya = values.value("wilaya");
    e.aName = values.value("a-name");
    e.aLine2 = values.value("a-line2");
    e.aWilaya = values.value("a-wilaya");
    e.password = values.value("password");
    e.password2 = values.value("password2");
    // Language defaults to Arabic when absent and is case-insensitive. Any other word becomes 0,
    // which check rejects.
    const QString lang = values.value("language", "ar").toLower();
    e.language = lang == QLatin1String("fr") ? -1 : lang == QLatin1String("ar") ? 1 : 0;
    // The output folder is created, with any missing parents, before either writer runs.
    QDir().mkpath(out);
    // Anything other than trvl here is prm, because only those two modes passed the earlier test.
    const QString problem = arguments[0] == QLatin1String("trvl") ? writeSettings(out, e) : writeAlternative(out, e);
    if (!problem.isEmpty()) {
        err(problem);
        return 1;
    }
    return 0;
}

}  // namespace cfgtool
