// Inventory's reference lists with a few rows, in French and in Arabic, at rest and with their
// entry panel open.
#include "shots.h"

#include "common/state/globals.h"
#include "inventory/lists/catalogue_window.h"
#include "inventory/lists/code_list_window.h"
#include "inventory/lists/sections_window.h"
#include "platform/db/db.h"

namespace shots {

namespace {

// Builds one ? placeholder per value, so columns must name as many columns, in the same order:
// three values give values (?,?,?). Returns the largest num afterwards as the new row's key.
qint64 add(db::Database& d, const QString& table, const QString& columns, const QVariantList& values)
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    d.execute(QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns + QStringLiteral(") values (") +
                  marks.join(QLatin1Char(',')) + QLatin1Char(')'),
              values);
    db::Recordset rs = d.openRecordset(QStringLiteral("select max(num) as k from ") + table);
    return rs.field(0).toLongLong();
}

// Rows chain by key: the class Mobilier (s), its two subclasses Tables (a) and Chaises (b)
// pointing at s, then three designations pointing at a or b, two of them under Tables.
void fill(db::Database& main)
{
    add(main, QStringLiteral("origine"), QStringLiteral("Origine, A_Origine"), {QStringLiteral("Achat"), QStringLiteral("شراء")});
    add(main, QStringLiteral("origine"), QStringLiteral("Origine, A_Origine"),
        {QStringLiteral("Don de l'APC"), QStringLiteral("هبة البلدية")});
    add(main, QStringLiteral("origine"), QStringLiteral("Origine, A_Origine"), {QStringLiteral("Transfert"), QStringLiteral("تحويل")});
    const qint64 s = add(main, QStringLiteral("clas_des"), QStringLiteral("code, denom, a_denom"),
                         {QStringLiteral("1"), QStringLiteral("Mobilier"), QStringLiteral("أثاث")});
    const QString sub = QStringLiteral("Code_S_cla, Code_Cla, Denom, A_Denom");
    // 1 and 2 are the subclass codes within class s.
    const qint64 a = add(main, QStringLiteral("s_Cla_Des"), sub, {1, s, QStringLiteral("Tables"), QStringLiteral("طاولات")});
    const qint64 b = add(main, QStringLiteral("s_Cla_Des"), sub, {2, s, QStringLiteral("Chaises"), QStringLiteral("كراسي")});
    const QString des = QStringLiteral("designation, a_designation, Code_S_Cla");
    add(main, QStringLiteral("designat"), des, {QStringLiteral("Table d'élève"), QStringLiteral("طاولة تلميذ"), a});
    add(main, QStringLiteral("designat"), des, {QStringLiteral("Chaise"), QStringLiteral("كرسي"), b});
    add(main, QStringLiteral("designat"), des, {QStringLiteral("Bureau"), QStringLiteral("مكتب"), a});
}

}  // namespace

void listsShots(Output& out)
{
    fill(globals::Base_Principale);
    // -1 gives the fr tag and 1 the ar tag through languageTag, so each window is saved as, for
    // example, origine_fr and then origine_ar.
    for (const int16_t language : {int16_t(-1), int16_t(1)}) {
        globals::Langue_Courante = language;
        const QString tag = QLatin1Char('_') + languageTag();
        {
            lists::CodeListWindow w(lists::codeListMember(lists::ListKind::Origine));
            out.save(w, QStringLiteral("origine") + tag);
            // Each list is saved once at rest, then again after a command opens its entry panel;
            // the sections window gets only the first picture.
            w.cmdModify();
            out.save(w, QStringLiteral("origine_panel") + tag);
        }
        {
            lists::CatalogueWindow w(lists::catalogueMember(lists::ListKind::Designat));
            out.save(w, QStringLiteral("designat") + tag);
            w.cmdNew();
            out.save(w, QStringLiteral("designat_panel") + tag);
        }
        {
            lists::SectionsWindow w(true);
            out.save(w, QStringLiteral("s_cla_des") + tag);
        }
    }
    // Restores French so that the sets run after this one start from it.
    globals::Langue_Courante = -1;
}

}  // namespace shots
