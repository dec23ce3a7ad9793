// The loading of LignesCase, compiled by the file that includes it.
namespace cases {

int LignesCase::load()
{
    db::Recordset rs = globals::Base_Principale.openRecordset(QStringLiteral("select * from lignes"));
    return rs.recordCount();
}

}  // namespace cases
