// The print helper: the template first with the caller's own message, the letterhead forms in
// the print's language, the caller's scratch rows and request options, and Langue_Courante put
// back on every road out.
#include "test_db_fixture.h"

#include "common/window_designs/letterhead.h"
#include "common/window_designs/print.h"

#include <QApplication>
#include <QFile>

using namespace globals;

namespace {

// A template of the engine's format listing the scratch rows under the lines of its title.
QByteArray listTemplate(const char* title)
{
    return QByteArray("[page]\nfont = Noto Sans\n[query]\nletterhead = textes\nselect = Tempon1.design as design\n"
                      "from = Tempon1\n[title]\n") +
           title + "[columns]\ncolumn = Désignation | design | 10 | start |\n";
}

const char* kTitle = "line = start | 10 | bold | {textes.ch1}\nline = center | 12 | bold | {textes.ch4}\n";

}  // namespace

// Each test gets a writable invent.mdb opened as the main base, the list template liste_F.RPT,
// French language, no Algiers region and a letterhead in both languages; `path()`, `dir` and
// `messages` come from InventoryFolder.
class PrintHelper : public InventoryFolder {
protected:
    void SetUp() override
    {
        InventoryFolder::SetUp();
        // The database is copied before it is opened, so every test starts from the contents of
        // invent00.mdb.
        ASSERT_TRUE(QFile::copy(path("invent00.mdb"), path("invent.mdb")));
        // Owner read and write are set on the copy so prints can write to it, whatever the source
        // file's permissions were.
        QFile::setPermissions(path("invent.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(common::Ouvre_Base_Invent());
        // The test in which adjust runs compares `r.templatePath` with
        // `common::templatePath("liste_F.RPT")` and builds from `path("liste_F.RPT")`, so
        // templates are looked up in this folder.
        writeFile("liste_F.RPT", listTemplate(kTitle));
        // Here -1 is French and 1 is Arabic, as the cases below pair them; each test that needs
        // Arabic in force sets it itself.
        Langue_Courante = -1;
        Mode_Alger = 0;
        // The identity fields are padded to widths of 40, 20 and 20 characters, but the textes
        // values expected below are the trimmed texts, so the helper trims them.
        Nom_Etab_F = QString("Lycée Emir Abdelkader").leftJustified(40, ' ');
        Ligne2_Etab_F = QString("Médéa").leftJustified(20, ' ');
        Wilaya_F = QString("ORAN").leftJustified(20, ' ');
        Nom_Etab_A = QString::fromUtf8("ثانوية الأمير عبد القادر").leftJustified(40, ' ');
        Ligne2_Etab_A = QString::fromUtf8("المدية").leftJustified(20, ' ');
        Wilaya_A = QString::fromUtf8("وهران").leftJustified(20, ' ');
    }
    void TearDown() override
    {
        // The language is put back even when a test stops early, so a value of 1 cannot leak into
        // the next test.
        Langue_Courante = -1;
        InventoryFolder::TearDown();
    }
    void writeFile(const QString& name, const QByteArray& text)
    {
        // The file is opened WriteOnly, so any earlier file of that name is truncated and
        // replaced.
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString textes(const char* field)
    {
        // Only the first row of textes is read, and an empty QString comes back when the table has
        // no row.
        db::Recordset rs = Base_Principale.openRecordset("textes");
        return rs.eof() ? QString() : rs.text(field);
    }
    // A job to PDF; the test names what differs.
    common::PrintJob job(std::int16_t language, const QString& pdf)
    {
        return {.templateName = QStringLiteral("liste_F.RPT"),
                .missing = {QStringLiteral("Fichier liste_F.RPT absent"), QStringLiteral("ATTENTION")},
                .language = language,
                .textes = {{QStringLiteral("ch4"), QStringLiteral("Titre")}},
                .destination = report::Destination::Pdf,
                .outputPath = dir.filePath(pdf)};
    }
};

// A missing template is refused before anything else runs: the caller's text, title and icon are
// shown as given, beforeWrite is never called, textes gets no ch4, and the language in force
// before the call stays.
TEST_F(PrintHelper, MissingTemplateShowsTheCallersMessageAndWritesNothing)
{
    // Set to Arabic while the job asks for French, so a language left switched by the helper would
    // show here.
    Langue_Courante = 1;
    bool asked = false;
    common::PrintJob j = job(-1, "x.pdf");
    j.templateName = "Catalg_F.rpt";
    j.missing = {"Fichier Catalg_F.rpt absent", "ATTENTION", ui::Icon::Critical};
    // The assignment also yields true, so the lambda both records the call and lets the print go
    // on.
    j.beforeWrite = [&] { return asked = true; };
    EXPECT_EQ(common::printReport(j), common::PrintOutcome::Refused);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Fichier Catalg_F.rpt absent");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    EXPECT_FALSE(asked);
    EXPECT_EQ(textes("ch4"), "");
    EXPECT_EQ(Langue_Courante, 1);
}

// Each print writes its letterhead form into textes ch1/ch3. The None case comes after the Arabic
// wilaya case and expects its Arabic values, so None leaves textes as the previous print left it,
// and the order of the cases matters.
TEST_F(PrintHelper, LetterheadFormsInThePrintsLanguage)
{
    struct Case {
        const char* name;
        std::int16_t language;
        common::Letterhead form;
        const char* ch1;
        const char* ch3;
    };
    const Case cases[] = {
        {"French full", -1, common::Letterhead::Full, "Lycée Emir Abdelkader", " Direction de l'Education de : ORAN"},
        {"Arabic full", 1, common::Letterhead::Full, "ثانوية الأمير عبد القادر",
         " مـديـريـة  الـتـربـية  لـولايــة وهران"},
        {"French wilaya alone", -1, common::Letterhead::WilayaOnly, "Lycée Emir Abdelkader", "ORAN"},
        {"Arabic wilaya alone", 1, common::Letterhead::WilayaOnly, "ثانوية الأمير عبد القادر", "وهران"},
        {"none keeps the last one", -1, common::Letterhead::None, "ثانوية الأمير عبد القادر", "وهران"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The PDF is named after the form, so the two cases with the same form write the same
        // file; each case only checks that its file exists.
        common::PrintJob j = job(c.language, QString("%1.pdf").arg(int(c.form)));
        j.letterhead = c.form;
        std::int16_t whileWriting = 0;
        // This records the language in force while the scratch rows are written: it must be the
        // job's language, and the global must be -1 again once printReport returns.
        j.writeRows = [&](db::Database&) { whileWriting = Langue_Courante; };
        EXPECT_EQ(common::printReport(j), common::PrintOutcome::Printed);
        EXPECT_TRUE(QFile::exists(j.outputPath));
        EXPECT_EQ(whileWriting, c.language);
        EXPECT_EQ(Langue_Courante, -1);
        EXPECT_EQ(textes("ch1"), QString::fromUtf8(c.ch1));
        EXPECT_EQ(textes("ch3"), QString::fromUtf8(c.ch3));
        EXPECT_EQ(textes("ch4"), "Titre");
    }
    EXPECT_EQ(messages->count(), 0);
}

// There are four ways out after the template is found: refused by beforeWrite, an engine error
// thrown from writeRows, stopped by afterWrite, and a failed render. Each starts with Arabic in
// force and must end with Arabic again, although the job runs in French.
TEST_F(PrintHelper, LanguageComesBackOnEveryRoadOut)
{
    // The template is well formed but queries a table that does not exist, so the steps before
    // rendering succeed and the render fails.
    writeFile("broken.RPT", "[query]\nselect = x.y as y\nfrom = table_absente\n[columns]\ncolumn = Y | y | 1 | start |\n");
    struct Case {
        const char* name;
        std::function<void(common::PrintJob&)> change;
        common::PrintOutcome outcome;
        const char* message;  // start of the message shown; null when none
    };
    const Case cases[] = {
        {"refused before writing", [](common::PrintJob& j) { j.beforeWrite = [] { return false; }; },
         common::PrintOutcome::Refused, nullptr},
        {"engine error while writing",
         [](common::PrintJob& j) {
             // A db::Error thrown from the caller's rows ends as Failed and is shown as an engine
             // error whose text starts with the number shown, 3078.
             j.writeRows = [](db::Database&) { throw db::Error(db::err::TableNotFound, "Table absente"); };
         },
         common::PrintOutcome::Failed, "Erreur N° 3078"},
        {"stopped after the scratch rows", [](common::PrintJob& j) { j.afterWrite = [] { return false; }; },
         common::PrintOutcome::Refused, nullptr},
        {"failed render", [](common::PrintJob& j) { j.templateName = "broken.RPT"; }, common::PrintOutcome::Failed,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Langue_Courante = 1;
        messages->clear();
        common::PrintJob j = job(-1, "road.pdf");
        c.change(j);
        EXPECT_EQ(common::printReport(j), c.outcome);
        EXPECT_EQ(Langue_Courante, 1);
        // An empty prefix matches any text, so for the failed render the check only asks for one
        // message whose text is not empty.
        if (c.message) {
            ASSERT_EQ(messages->count(), 1);
            EXPECT_TRUE(messages->last().text.startsWith(QString::fromUtf8(c.message))) << messages->last().text.toStdString();
            EXPECT_FALSE(messages->last().text.isEmpty());
        } else {
            EXPECT_EQ(messages->count(), 0);
        }
    }
    // The failed render is the last case, so the last message shown is its own.
    EXPECT_EQ(messages->last().title, "ATTENTION");  // the failed render
}

TEST_F(PrintHelper, ScratchRowsComeBeforeTheRequestWhichTheCallerMayAdjust)
{
    common::PrintJob j = job(-1, "unused.pdf");
    // The selection keeps only the rows whose design is Chaise.
    j.selection = report::Selection(report::Term{"Tempon1.design", report::Compare::Equal, "Chaise"});
    // The scratch rows are written first: the table is emptied, then two rows are added, so
    // adjust, which runs afterwards, counts 2.
    j.writeRows = [](db::Database& d) {
        d.execute("Delete * from tempon1");
        for (const char* design : {"Chaise", "Table"})
            d.execute("insert into Tempon1 (design) values (?)", {QString(design)});
    };
    int rowsSeen = -1;
    const QString other = dir.filePath("other.pdf");
    // adjust receives the request as built from the job (template path, the main base's file, the
    // job's selection) and may change it; the new output path sends the PDF to other.pdf.
    j.adjust = [&](report::Request& r) {
        db::Recordset rs = Base_Principale.openRecordset("select count(*) as n from Tempon1");
        rowsSeen = rs.field("n").toInt();
        EXPECT_EQ(r.templatePath, common::templatePath("liste_F.RPT"));
        EXPECT_EQ(r.dataFile, Base_Principale.path());
        EXPECT_FALSE(r.selection.isEmpty());
        r.outputPath = other;
    };
    EXPECT_EQ(common::printReport(j), common::PrintOutcome::Printed);
    EXPECT_EQ(rowsSeen, 2);
    EXPECT_TRUE(QFile::exists(other));
    // Because adjust replaced the output path, the job's own path is never written.
    EXPECT_FALSE(QFile::exists(j.outputPath));
    // Building the same template, data file and selection again gives 1 row: of Chaise and Table,
    // only Chaise passes the selection.
    const report::Document doc = report::build(path("liste_F.RPT"), path("invent.mdb"), j.selection);
    EXPECT_EQ(doc.rowCount, 1);
}

TEST_F(PrintHelper, StoppedAfterTheScratchRowsKeepsWhatWasWrittenAndPrintsNothing)
{
    common::PrintJob j = job(1, "stopped.pdf");
    j.writeRows = [](db::Database& d) { d.execute("Delete * from tempon1"); };
    // This starts true, so it becomes false only if afterWrite actually ran and found no override
    // cursor at that moment.
    bool hourglassAtTheQuestion = true;
    j.afterWrite = [&] {
        hourglassAtTheQuestion = QApplication::overrideCursor() != nullptr;
        return false;
    };
    // The row inserted here is deleted by writeRows; a count of 0 after the refusal shows that the
    // scratch rows written before the stop are kept.
    Base_Principale.execute("insert into Tempon1 (design) values ('Chaise')");
    EXPECT_EQ(common::printReport(j), common::PrintOutcome::Refused);
    EXPECT_FALSE(hourglassAtTheQuestion);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(QFile::exists(j.outputPath));
    // The job runs in Arabic, so the Arabic letterhead and ch4 are already in textes when
    // afterWrite refuses.
    EXPECT_EQ(textes("ch1"), QString::fromUtf8("ثانوية الأمير عبد القادر"));
    EXPECT_EQ(textes("ch4"), "Titre");
    db::Recordset rs = Base_Principale.openRecordset("select count(*) as n from Tempon1");
    EXPECT_EQ(rs.field("n").toInt(), 0);
    EXPECT_EQ(Langue_Courante, -1);
}

// Every print is handed the one third letterhead line of its language, whatever its `textes`
// row holds: a template that prints it shows the same line for a print that writes the wilaya
// alone as for one that writes the whole letterhead, and the Algiers region when there is one.
TEST_F(PrintHelper, EveryPrintIsHandedTheOneDirectorateLine)
{
    writeFile("entete.RPT", listTemplate("line = start | 9 | | {param:direction}\nline = start | 9 | | ch3 = {textes.ch3}\n"));
    struct Case {
        const char* name;
        std::int16_t language;
        common::Letterhead form;
        int alger;  // region, 0 outside Algiers
        const char* line;
        const char* ch3;
    };
    const Case cases[] = {
        {"French, wilaya alone written", -1, common::Letterhead::WilayaOnly, 0, "Direction de l'Education de : ORAN",
         "ch3 = ORAN"},
        {"French, whole letterhead written", -1, common::Letterhead::Full, 0, "Direction de l'Education de : ORAN",
         "ch3 =  Direction de l'Education de : ORAN"},
        {"Arabic, wilaya alone written", 1, common::Letterhead::WilayaOnly, 0, "مـديـريـة  الـتـربـية  لـولايــة وهران",
         "ch3 = وهران"},
        {"French, Algiers centre", -1, common::Letterhead::WilayaOnly, 3, "Direction de l'Education d'Alger   Centre",
         "ch3 = ORAN"},
        {"Arabic, Algiers east", 1, common::Letterhead::WilayaOnly, 1, "مـديـريـة  الـتـربـية  لـشـرق ولايــة الـجـزائـر",
         "ch3 = وهران"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both Algiers globals follow the case. Mode_Alger is reset after the loop; Region_Alger
        // is left as the last case set it.
        Mode_Alger = c.alger ? 1 : 0;
        Region_Alger = std::int16_t(c.alger);
        common::PrintJob j = job(c.language, "entete.pdf");
        j.templateName = "entete.RPT";
        j.letterhead = c.form;
        report::Request sent;
        // A copy of the request is kept so it can be built again outside the helper.
        j.adjust = [&](report::Request& r) { sent = r; };
        ASSERT_EQ(common::printReport(j), common::PrintOutcome::Printed);
        // The direction value is the ch3 that `Lignes_Entete(language)` gives, whatever form the
        // case writes into textes.
        const report::Value* line = sent.options.values.find(common::kDirectionValue);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->variant().toString(), common::Lignes_Entete(c.language)->ch3);
        const report::Document doc = report::build(sent.templatePath, sent.dataFile, sent.selection, sent.options);
        const QStringList lines = doc.pages.at(0).lines(doc.direction);
        EXPECT_EQ(lines.value(0).trimmed(), QString::fromUtf8(c.line));
        EXPECT_EQ(lines.value(1), QString::fromUtf8(c.ch3));
    }
    Mode_Alger = 0;
    EXPECT_EQ(messages->count(), 0);
}
