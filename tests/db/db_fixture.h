// Shared fixture of the database-layer tests: a temporary folder and a local workspace.
#pragma once

#include "platform/db/db.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

class DbTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    db::Workspace ws = db::Workspace::local();

    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A new database file holding the statements given, run in order.
    db::Database makeDb(const QString& name, const QStringList& statements = {})
    {
        db::Database d = ws.createDatabase(file(name));
        for (const QString& s : statements) d.execute(s);
        return d;
    }
};

inline db::FieldDef fieldDef(const QString& name, db::FieldType type, int size = 0)
{
    db::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

// The engine error number raised by f, or 0.
inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        return e.number();
    }
    return 0;
}
