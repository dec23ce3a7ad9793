/*
 * Builds and runs the two modal windows behind the archive and import menu entries. F_Arch33 reads
 * Mode_Dialogue once, at construction, to choose between its archive panel and its import panel.
 * It fills each panel's date list from the archives found in that panel's chosen folder, and hands
 * the archiving, import and deletion to maint. F_ecrase is the overwrite warning: it reads
 * Mode_Dialogue to pick its wording, resets it to 0, and sets it to 1 only when the user
 * continues. showImport chains the two, opening F_Arch33 in import mode only after that
 * confirmation.
 */
#include "inventory/shell/archive_window.h"

#include "common/file_safety/archive_names.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "inventory/shell/maintenance.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <QDate>
#include <QListWidget>
#include <QPushButton>

namespace shell {

namespace {

// Every command button of both windows is made here: named for lookup, set in the label font,
// placed in twips, and never taking keyboard focus.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                        int height)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(ui::palette::labelFont());
    b->setFocusPolicy(Qt::NoFocus);
    ui::placeTwips(b, left, top, width, height);
    return b;
}

// Engine and file errors never escape a handler.
template <typename F>
void guarded(F&& work)
{
    // Only db::Error is caught, and it is reported through the common engine-error box. The caller
    // then carries on, so a failed archive or import still lets the window close normally.
    try {
        work();
    } catch (const db::Error& e) {
        common::showEngineError(e,
                                {.style = {.lowerCaseN = true, .carriageReturn = true},
                                 .title = QStringLiteral("ATTENTION")});
    }
}

}  // namespace

// ---------------------------------------------------------------- F_Arch33

F_Arch33::F_Arch33(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("F_Arch33"));
    // The mode is fixed here, so changing Mode_Dialogue afterwards has no effect on this window.
    // Any value other than Importer gives the archive mode.
    import_ = globals::Mode_Dialogue == globals::Mode_Archive::Importer;
    // setDossier must come after build, because Remplit_Liste_Archives shows or hides
    // delete_[panel], which build creates last.
    build();
    setBlankTitle(1);
    // The format dd/MM/yyyy always yields 10 characters, the length cmdArchiver insists on.
    date_->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Both folder choosers start on the same default place and each fills its own list; only the
    // mode's panel also fills paths_.
    for (int panel = 0; panel < 2; ++panel) setDossier(panel, maint::defaultArchivePlace());
}

void F_Arch33::build()
{
    // Langue_Courante equal to 1 selects the Arabic captions; any other value gives French.
    const bool ar = globals::Langue_Courante == 1;
    const int W = 9000, H = 6600;
    setSizeTwips(W, H);
    ui::setColors(this, QColor(), ui::palette::lightGrey);

    title_ = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    ui::placeTwips(title_, 120, 120, W - 1020, 540);
    title_->setFont(ui::palette::largeFont());
    ui::setColors(title_, Qt::white, ui::palette::navy);
    // In Arabic the title is the same in both modes; only the French caption tells archive from
    // import.
    title_->setCaption(ar ? QStringLiteral("'EL TARVEL' مـعـطـيات")
                          : import_ ? QStringLiteral("  Importer une base de données")
                                    : QStringLiteral("  Archiver la base de données "));
    title_->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    ui::pictureCommand(this, QStringLiteral("Image1"), QStringLiteral("fermer"), W - 780, 90, [this] { unload(0); },
                       {.quits = true});

    // PT is the top of the two panels below the title and PH their height. With H = 6600, PH =
    // 6600 - 780 - 150 = 5670 twips, and PW = 9000 - 240 = 8760.
    const int PT = 780, PH = H - PT - 150, PW = W - 240;

    // Archive panel (mode 0).
    auto* archive = new ui::Panel3D(QStringLiteral("SSPanel3"), this);
    ui::placeTwips(archive, 120, PT, PW, PH);
    // Import panel (mode 1).
    auto* importPanel = new ui::Panel3D(QStringLiteral("SSPanel4"), this);
    ui::placeTwips(importPanel, 120, PT, PW, PH);
    // The two panels share one place, and only the mode's panel is visible.
    archive->setVisible(!import_);
    importPanel->setVisible(import_);

    const QString labels[2][3] = {{QStringLiteral("Label4_0"), QStringLiteral("Label4_4"), QStringLiteral("Label4_5")},
                                  {QStringLiteral("Label4_1"), QStringLiteral("Label4_2"), QStringLiteral("Label4_3")}};
    for (int panel = 0; panel < 2; ++panel) {
        // Index 0 is the import panel's Source frame on the left and index 1 the archive panel's
        // Destination frame on the right. Their widths are 4800 and PW - 4260 = 4500 twips.
        QWidget* host = panel == 0 ? importPanel : archive;
        const int left = panel == 0 ? 180 : 4080;
        const int width = panel == 0 ? 4800 : PW - 4260;
        auto* frame = new ui::Frame3D(labels[panel][0],
                                      panel == 0 ? (ar ? QStringLiteral("الـموقع الأصلي") : QStringLiteral("Source"))
                                                 : (ar ? QStringLiteral("الـموقع المقصود") : QStringLiteral("Destination")),
                                      host);
        frame->setFont(ui::palette::smallFont(true));
        ui::placeTwips(frame, left, 120, width, PH - 240);
        ui::label(frame, labels[panel][2], ar ? QStringLiteral("الـمـلـف") : QStringLiteral("Dossier"), 120, 300,
                  width - 240, 270,
                  {.font = ui::palette::smallFont(true),
                   .align = ar ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
        dirs_[panel] = new ui::FolderBrowser(ui::controlName(QStringLiteral("Dir1"), panel), frame);
        dirs_[panel]->setPattern(QLatin1Char('*') + QString::fromLatin1(common::kInventoryArchiveSuffix), ui::EntryKind::Folders);
        dirs_[panel]->entryList()->hide();  // the archives show as dates in the panel's own list
        ui::placeTwips(dirs_[panel], 120, 600, width - 240, PH - 240 - 720);
        // Each change of folder refills only that panel's list.
        connect(dirs_[panel], &ui::FolderBrowser::folderChanged, this,
                [this, panel](const QString&) { Remplit_Liste_Archives(panel); });
    }

    // Archive panel: date, command, former archives.
    ui::label(archive, QStringLiteral("Label1"),
              ar ? QStringLiteral("تخزين معطيات التاريخ") : QStringLiteral(" Archiver les données du"), 180, 180, 3600,
              300,
              {.font = ui::palette::smallFont(true),
               .align = ar ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
    date_ = new ui::TextBox(QStringLiteral("Text1"), archive);
    date_->setMaxLength(10);
    date_->setReadOnly(true);
    date_->setFont(ui::palette::labelFont());
    ui::placeTwips(date_, 180, 540, 1500, 360);
    auto* go = makeButton(archive, QStringLiteral("SSCommand1_0"), QStringLiteral("Archiver >>>"), 1860, 510, 1900, 420);
    connect(go, &QPushButton::clicked, this, [this] { cmdArchiver(); });
    ui::label(archive, QStringLiteral("Label6"), QStringLiteral(" Archives antérieurs"), 180, 1200, 3000, 300,
              {.font = ui::palette::smallFont(true)});
    lists_[1] = new QListWidget(archive);
    lists_[1]->setObjectName(QStringLiteral("List21"));
    lists_[1]->setFont(ui::palette::labelFont());
    ui::placeTwips(lists_[1], 180, 1530, 2700, PH - 1530 - 240);

    // Import panel: reminder, archives, command.
    const int IL = 5160, IW = PW - IL - 180;
    // The import column starts at IL = 5160 twips and spans IW = 8760 - 5160 - 180 = 3420 twips.
    auto* reminder = ui::label(importPanel, QStringLiteral("Label5_0"), QStringLiteral("R A P P E L"), IL, 180, IW, 300,
                               {.font = ui::palette::smallFont(true), .align = Qt::AlignCenter});
    ui::setColors(reminder, ui::palette::darkRed);
    auto* text = ui::label(importPanel, QStringLiteral("Label5_1"),
                           QStringLiteral("Les données que vous allez importer vont écraser les données actuelles"), IL,
                           480, IW, 720, {.font = ui::palette::smallFont(false), .align = Qt::AlignCenter});
    text->setWordWrap(true);
    ui::setColors(text, ui::palette::darkRed);
    ui::label(importPanel, QStringLiteral("Label2"),
              ar ? QStringLiteral("استرجاع معطيات التاريخ") : QStringLiteral("Archivage du"), IL, 1320, IW, 300,
              {.font = ui::palette::smallFont(true),
               .align = ar ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
    lists_[0] = new QListWidget(importPanel);
    lists_[0]->setObjectName(QStringLiteral("List1"));
    lists_[0]->setFont(ui::palette::labelFont());
    // The list is 720 twips narrower than its column (3420 - 720 = 2700 twips), which leaves room
    // for the delete icon placed at its right edge.
    ui::placeTwips(lists_[0], IL, 1650, IW - 720, PH - 1650 - 900);
    auto* imp = makeButton(importPanel, QStringLiteral("SSCommand1_2"), QStringLiteral("Importer"), IL, PH - 720, IW - 720,
                           450);
    connect(imp, &QPushButton::clicked, this, [this] { cmdImporter(); });

    for (int panel = 0; panel < 2; ++panel) {
        QWidget* list = lists_[panel];
        // Each delete icon sits 90 twips right of its list's top-right corner, with the list's
        // pixel position converted back to twips. Icon numbers 4 and 5 belong to panels 0 and 1.
        // The icon starts hidden until a fill finds archives.
        delete_[panel] = ui::pictureCommand(list->parentWidget(),
                                            ui::controlName(QStringLiteral("SSCommand1"), panel == 0 ? 4 : 5),
                                            QStringLiteral("supprimer"), ui::twips(list->x() + list->width()) + 90,
                                            ui::twips(list->y()), [this, panel] { cmdSupprimer(panel); });
        delete_[panel]->setHintText(QStringLiteral("Supprimer"));
        delete_[panel]->hide();
    }
    ui::installHoverReset(this);
    ui::installHoverReset(archive);
    ui::installHoverReset(importPanel);
}

// The list is refilled here directly, whatever the chooser itself signals.
void F_Arch33::setDossier(int panel, const QString& folder) { dirs_[panel]->setFolder(folder); Remplit_Liste_Archives(panel); }

QString F_Arch33::dossier(int panel) const { return dirs_[panel]->folder(); }

void F_Arch33::Remplit_Liste_Archives(int panel)
{
    // List2 follows the list of the mode's panel.
    const bool mine = (panel == 0) == import_;
    QListWidget* list = lists_[panel];
    list->clear();
    if (mine) paths_.clear();
    // An engine error while listing leaves the entries added so far in the list and is reported.
    guarded([&] {
        for (const maint::ArchiveEntry& e : maint::listArchives(dirs_[panel]->folder())) {
            list->addItem(e.date);
            if (mine) paths_ << e.path;
        }
    });
    // The delete icon shows only when the list has rows, and the last row starts selected.
    delete_[panel]->setVisible(list->count() > 0);
    if (list->count() > 0) list->setCurrentRow(list->count() - 1);
}

void F_Arch33::cmdArchiver()
{
    const QString date = date_->text().trimmed();
    // The read-only box holds today's date from the constructor; the length check rejects anything
    // not shaped like dd/MM/yyyy.
    if (date.length() != 10) {
        ui::message(QStringLiteral("Format de date incorrect"), ui::Buttons::Ok, ui::Icon::Information,
                    QStringLiteral("ATTENTION"));
        return;
    }
    // The archive is written to the Destination chooser's folder (panel 1) under the displayed
    // date. The window closes whether or not that succeeded.
    guarded([&] { maint::archiveData(dirs_[1]->folder(), date); });
    unload(0);
}

void F_Arch33::cmdImporter()
{
    const int row = lists_[0]->currentRow();
    // In import mode paths_ mirrors the import list, so having no selection or a row beyond paths_
    // is refused.
    if (row < 0 || row >= paths_.size()) {
        ui::message(QStringLiteral("Selection omise"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return;
    }
    // The window closes after the import, whether it succeeded or its error was reported.
    guarded([&] { maint::importArchive(paths_.at(row)); });
    unload(0);
}

void F_Arch33::cmdSupprimer(int panel)
{
    QListWidget* list = lists_[panel];
    const int row = list->currentRow();
    const bool mine = (panel == 0) == import_;
    // Only the mode's panel has paths, so a delete from the other panel does nothing. The row's
    // date text goes to maint::deleteArchive along with its path.
    if (!mine || row < 0 || row >= paths_.size()) return;
    guarded([&] { maint::deleteArchive(paths_.at(row), list->item(row)->text()); });
    // This is always the panel just used, since the guard above lets only the mode's panel
    // through. Refilling rebuilds paths_, so rows and paths stay aligned.
    Remplit_Liste_Archives(import_ ? 0 : 1);
}

// ---------------------------------------------------------------- F_ecrase

F_ecrase::F_ecrase(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("F_ecrase"));
    setBlankTitle(1);
    const int W = 6600, H = 3900;
    setSizeTwips(W, H);
    ui::setColors(this, Qt::white, ui::palette::darkRed);

    auto* frame = new ui::Shape(QStringLiteral("Shape1"), this, ui::Shape::Kind::RoundedRectangle);
    frame->setBorder(Qt::white, 2);
    ui::placeTwips(frame, 120, 120, W - 240, H - 1080);

    auto* title = ui::label(this, QStringLiteral("Label5_3"), QStringLiteral("ATTENTION"), 240, 240, W - 480, 420,
                            {.font = ui::palette::smallFont(true), .align = Qt::AlignCenter});
    title->setFont(ui::designedFont(ui::palette::sansSerif, ui::palette::points::larger, true));
    ui::setColors(title, Qt::white, ui::palette::darkRed);
    french_ = ui::label(this, QStringLiteral("Label5_2"),
                        QStringLiteral("Les données que vous allez importer vont écraser et remplacer définitivement  "
                                       "les données actuelles."),
                        360, 720, W - 720, 1020, {.font = ui::palette::smallFont(true), .align = Qt::AlignCenter});
    arabic_ = ui::label(
        this, QStringLiteral("Label5_4"),
        QStringLiteral("الـمـعـطيات الجـديـدة سـوف تـعـوض و تـلـغـي نـهائـيا المعـطـيـات الـمـوجـودة حـالـيـا"), 360,
        1800, W - 720, 900, {.font = ui::palette::smallFont(true), .align = Qt::AlignCenter});
    for (QLabel* l : {french_, arabic_}) {
        l->setWordWrap(true);
        l->setFont(ui::palette::labelFont());
        ui::setColors(l, Qt::white, ui::palette::darkRed);
    }
    arabic_->setLayoutDirection(Qt::RightToLeft);

    // The loss-of-year mode replaces the import wording set above; any other value keeps it.
    if (globals::Mode_Dialogue == globals::Mode_Ecrasement::Perte_Exercice) {
        french_->setText(QStringLiteral("\n  Les  données  de  l'année en cours seront définitivement perdues"));
        arabic_->setText(QStringLiteral("\nطـلـب  إلـغــاء  نـهـائـي  لـمـعـطـيات  الــسـنـة  الـدراسـيـة  الـحـالـيـة"));
    }
    // Mode_Dialogue is cleared as soon as it has been read, so closing the window any way other
    // than Continuer leaves 0 for the caller.
    globals::Mode_Dialogue = 0;

    auto* cancel = makeButton(this, QStringLiteral("SSCommand2_0"), QStringLiteral("Annuler"), W / 2 - 2100, H - 840,
                              1800, 480);
    auto* go = makeButton(this, QStringLiteral("SSCommand2_1"), QStringLiteral("Continuer"), W / 2 + 300, H - 840, 1800,
                          480);
    connect(cancel, &QPushButton::clicked, this, [this] { cmdAnnuler(); });
    connect(go, &QPushButton::clicked, this, [this] { cmdContinuer(); });
    setAnswerRequired();
}

void F_ecrase::cmdAnnuler() { unload(0); }

void F_ecrase::cmdContinuer()
{
    // 1 is the confirmation that showImport tests once the modal window returns.
    globals::Mode_Dialogue = 1;
    unload(1);
}

QString F_ecrase::frenchText() const { return french_->text(); }
QString F_ecrase::arabicText() const { return arabic_->text(); }

// ---------------------------------------------------------------- shows

void showArchiveWindow(QWidget* parent)
{
    // The window is built on the stack for the length of the modal show, so it reads Mode_Dialogue
    // right after the caller has set it.
    F_Arch33 w(parent);
    w.showModal();
}

void showOverwriteWarning(QWidget* parent)
{
    F_ecrase w(parent);
    w.showModal();
}

void showArchive(QWidget* parent)
{
    // Mode_Dialogue must be set before the window is built, because F_Arch33 reads it only in its
    // constructor.
    globals::Mode_Dialogue = globals::Mode_Archive::Archiver;
    showArchiveWindow(parent);
}

void showImport(QWidget* parent)
{
    globals::Mode_Dialogue = globals::Mode_Ecrasement::Import;
    // F_ecrase resets Mode_Dialogue to 0 and sets it to 1 only on Continuer; any other outcome
    // stops here without opening the archive window.
    showOverwriteWarning(parent);
    if (globals::Mode_Dialogue != 1) return;
    // The mode is set again because the warning has overwritten Mode_Dialogue.
    globals::Mode_Dialogue = globals::Mode_Archive::Importer;
    showArchiveWindow(parent);
}

}  // namespace shell
