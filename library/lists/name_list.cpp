/*
 * Defines the four name-list kinds and NameList's work over a keyed::List. Every kind uses the
 * layout built by nameMember: a table whose French field has the table's name, an Arabic field,
 * the key Num, and three columns (French, Arabic, number). load lists rows with the kind's query;
 * startModify keeps the reopened names as references that save compares against. save writes the
 * fitted names and selects the written row, and handBack returns the selected key as text.
 */
#include "library/lists/name_list.h"

#include "common/texts/text_format.h"

#include <array>

namespace lib {

namespace {

keyed::Member nameMember(const QString& table, const QString& arabicField)
{
    const Qt::Alignment centre = Qt::AlignCenter;
    return {
        .base = keyed::Base::Principale,
        .table = table,
        .key = QStringLiteral("Num"),
        .fields = {table, arabicField},
        .columns = {{.heading = QStringLiteral("Dénomination"), .twips = 2260, .alignment = centre},
                    {.heading = QStringLiteral("الـتـسـمـية"), .twips = 2260, .alignment = centre},
                    {.heading = QStringLiteral("N°"), .twips = 450, .alignment = centre}},
        .duplicates = {},  // a name given twice is stored twice
        .deletion = listDeletion(),
        .emptyMeansNew = true,
        .newRowSelected = true,
    };
}

const std::array<NameKind, 4>& kinds()
{
    // Built once on first use; the entries live for the whole program.
    static const std::array<NameKind, 4> k = {{
        {.titleFrench = QStringLiteral("Editeurs"),
         .titleArabic = QStringLiteral("الـناشـرون"),
         .sql = QStringLiteral("select * from Editeurs  order by Editeurs"),
         .list = nameMember(QStringLiteral("Editeurs"), QStringLiteral("A_Editeurs"))},
        {.titleFrench = QStringLiteral("Collections"),
         .titleArabic = QStringLiteral("الـمـجـمـوعـات"),
         .sql = QStringLiteral("select * from Collections order by Collections"),
         .list = nameMember(QStringLiteral("Collections"), QStringLiteral("A_Collections"))},
        {.titleFrench = QStringLiteral("Themes"),
         .titleArabic = QStringLiteral("الأنــواع"),
         .sql = QStringLiteral("select * from Themes order by Themes"),
         .list = nameMember(QStringLiteral("Themes"), QStringLiteral("A_themes"))},
        {.titleFrench = QStringLiteral("Auteurs"),
         .titleArabic = QStringLiteral("الـمـؤلفـون"),
         .sql = QStringLiteral("select * from Auteurs order by Auteurs"),
         .list = nameMember(QStringLiteral("Auteurs"), QStringLiteral("A_auteurs"))},
    }};
    return k;
}

}  // namespace

const NameKind& nameKind(int genre)
{
    return kinds()[size_t(genre >= 0 && genre <= 3 ? genre : 0)];
}

// kind_ refers to an entry of the static array, so the reference stays valid as long as the list
// does.
NameList::NameList(int genre) : EntryList(nameKind(genre).list), genre_(genre), kind_(nameKind(genre)) {}

void NameList::load()
{
    list_.load(kind_.sql, {}, [](const keyed::Row& r, int n) {
        // The third column shows the number n passed in for each row.
        return QStringList{r.text(0), r.text(1), textfmt::str(n)};
    });
    // With an empty list nothing is selected, and the window then opens a new entry.
    if (!list_.isEmpty()) list_.select(0);
}

void NameList::startNew()
{
    list_.setNewMode(true);
    french.clear();
    arabic.clear();
}

EntryList::Open NameList::startModify()
{
    QVariantList values;
    const Open open = reopen(values);
    if (open != Open::Opened) return open;
    // value() gives an empty QVariant for a missing field, so an absent name reads as an empty
    // string.
    frenchRef_ = values.value(0).toString();
    arabicRef_ = values.value(1).toString();
    french = frenchRef_;
    arabic = arabicRef_;
    return open;
}

EntryList::Save NameList::save()
{
    if (!namesGiven(french, arabic)) return Save::Incomplete;
    // The raw typed text is compared, so "Ali " against a reference of "Ali" counts as a change
    // and is written.
    if (!list_.newMode() && french == frenchRef_ && arabic == arabicRef_) return Save::Unchanged;
    // The width counts the names, never the blanks typed around them.
    const QString fr = keyed::fitted(french, 30), ar = keyed::fitted(arabic, 30);
    // A new row is numbered at the foot: with 5 rows, target is 5 and the row shows N° 6.
    // Modifying selected row 2 shows N° 3.
    const int target = list_.newMode() ? list_.count() : list_.selectedRow();
    const int row = list_.write({fr, ar}, {fr, ar, textfmt::str(target + 1)});
    if (row < 0) return Save::Unchanged;  // gone meanwhile: nothing to write
    // The written row is selected, so handBack returns its Num after a save.
    list_.select(row);
    return Save::Written;
}

QString NameList::handBack() const
{
    const std::optional<qint64> key = list_.selectedKey();
    // With no selected key the result is an empty string.
    return key ? QString::number(*key) : QString();
}

}  // namespace lib
