/*
 * Builds the three letterhead lines, in French or Arabic, from the identity globals stripped of
 * their padding blanks and writes them into the first row of the `textes` table. The full form
 * chooses the directorate line by Mode_Alger: Algiers with its region, otherwise the wilaya. Also
 * gives the system folder without its final separators and tests for a default printer, leaving
 * the answer in Mode_Dialogue.
 */
#include "common/window_designs/letterhead.h"

#include "common/state/globals.h"
#include "platform/os/os.h"

namespace common {

namespace {

// Blanks only, as the fixed-width identity fields are padded with them.
QString trimBlanks(const QString& text) {
    // Only the space character is stripped, so "  Lycée  " gives "Lycée" while tabs stay.
    int begin = 0;
    int end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' ')) ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

// A region outside 1 to 3 gives nothing, and the directorate line then ends after "Alger ".
QString regionFr(int region) {
    switch (region) {
    case 1: return QStringLiteral("  Est ");
    case 2: return QStringLiteral("  Ouest");
    case 3: return QStringLiteral("  Centre");
    default: return QString();
    }
}

QString regionAr(int region) {
    switch (region) {
    case 1: return QStringLiteral("لـشـرق ولايــة الـجـزائـر");
    case 2: return QStringLiteral("لـغـرب ولايــة الـجـزائـر");
    case 3: return QStringLiteral("لـوسـط ولايــة الـجـزائـر");
    default: return QString();
    }
}

}  // namespace

std::optional<Entete> Lignes_Entete(std::int16_t langue) {
    using namespace globals;
    const bool alger = Mode_Alger == 1;
    if (langue == -1) {
        return Entete{trimBlanks(Nom_Etab_F), trimBlanks(Ligne2_Etab_F),
                      alger ? QStringLiteral(" Direction de l'Education d'Alger ") + regionFr(Region_Alger)
                            : QStringLiteral(" Direction de l'Education de : ") + trimBlanks(Wilaya_F)};
    }
    if (langue == 1) {
        return Entete{trimBlanks(Nom_Etab_A), trimBlanks(Ligne2_Etab_A),
                      alger ? QStringLiteral(" مـديـريـة  الـتـربـية  ") + regionAr(Region_Alger)
                            : QStringLiteral(" مـديـريـة  الـتـربـية  لـولايــة ") + trimBlanks(Wilaya_A)};
    }
    return std::nullopt;
}

std::optional<Entete> Lignes_Entete_Wilaya(std::int16_t langue) {
    using namespace globals;
    if (langue == -1) return Entete{trimBlanks(Nom_Etab_F), trimBlanks(Ligne2_Etab_F), trimBlanks(Wilaya_F)};
    if (langue == 1) return Entete{trimBlanks(Nom_Etab_A), trimBlanks(Ligne2_Etab_A), trimBlanks(Wilaya_A)};
    return std::nullopt;
}

void Ecrit_Entete_Textes() {
    using namespace globals;
    if (!Rs_Textes.isOpen() && Base_Principale.isOpen())
        Rs_Textes = Base_Principale.openRecordset(QStringLiteral("textes"), db::RecordsetType::Table);
    // Both eof and bof mean an empty table, so a row is added; otherwise the first row is edited.
    if (Rs_Textes.eof() && Rs_Textes.bof()) {
        Rs_Textes.addNew();
    } else {
        Rs_Textes.moveFirst();
        Rs_Textes.edit();
    }
    // A language other than -1 or 1 writes no line, yet update() still saves the row, which may be
    // a newly added empty one.
    if (const auto lines = Lignes_Entete(Langue_Courante)) {
        Rs_Textes.setField(QStringLiteral("ch1"), lines->ch1);
        Rs_Textes.setField(QStringLiteral("ch2"), lines->ch2);
        Rs_Textes.setField(QStringLiteral("ch3"), lines->ch3);
    }
    Rs_Textes.update();
}

QString Lit_Repertoire_Windows() {
    QString folder = os::systemFolder();
    // A length above one keeps a bare root separator; "C:\Windows\\" gives "C:\Windows".
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

std::int16_t Imprimante_Presente() {
    // Reset first, so every path that finds no printer, including any exception, leaves -1.
    globals::Mode_Dialogue = 0;
    try {
        if (!os::defaultPrinter().isEmpty()) return 0;
    } catch (...) {
    }
    globals::Mode_Dialogue = -1;
    return -1;
}

}  // namespace common
