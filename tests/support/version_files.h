// Small database files whose one row tells which version of a file they are, for the tests that
// replace, back up and put back database files.
#pragma once

#include "platform/db/db.h"

#include <QFile>
#include <QString>

namespace testsupport {

// A new file at `path` (any file there before is removed) holding `version`.
inline void makeVersion(const QString& path, const QString& version)
{
    QFile::remove(path);
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.createDatabase(path);
    d.execute("CREATE TABLE lignes (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, v TEXT(10))");
    d.execute("INSERT INTO lignes (v) VALUES (?)", {version});
    d.close();
    ws.close();
}

// The version the file at `path` holds, or "missing".
inline QString versionOf(const QString& path)
{
    if (!QFile::exists(path))
        return QStringLiteral("missing");
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.openDatabase(path, true);
    QString v;
    {
        db::Recordset rs = d.openRecordset("lignes");
        v = rs.text("v");
    }
    d.close();
    ws.close();
    return v;
}

}  // namespace testsupport
