/*
 * Lists a folder's entries that match ';'-separated wildcard patterns, and builds a browser that
 * pairs a folder tree with a list of those entries, plus a modal chooser around it. A new folder,
 * whether from the tree's current row or from setFolder, is stored in folder_, the list is
 * refilled through refresh, and folderChanged is emitted. The model reads folders in the
 * background, so its load, insert and layout signals bring the chosen folder back into sight while
 * following_ is set. setFolder sets it, and the user's scrolling, clicks or keys clear it.
 */
#include "platform/ui/folders.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace ui {

QStringList listEntries(const QString& folder, const QString& pattern, EntryKind kind, Qt::CaseSensitivity cs)
{
    // Each trimmed piece becomes its own wildcard expression: "*.SVR; *.QZV" gives two, while ";;"
    // or an empty pattern gives none.
    QList<QRegularExpression> patterns;
    for (const QString& p : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p.trimmed()));
        if (cs == Qt::CaseInsensitive)
            re.setPatternOptions(re.patternOptions() | QRegularExpression::CaseInsensitiveOption);
        patterns << re;
    }
    // The empty-path test matters because an empty QDir path means the current folder, which would
    // be listed instead of nothing.
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    // Only files or only folders, never "." and "..", and only entries the process can read.
    const QDir::Filters filters = (kind == EntryKind::Files ? QDir::Files : QDir::Dirs)
                                  | QDir::NoDotAndDotDot | QDir::Readable;
    QStringList names;
    for (const QString& name : dir.entryList(filters)) {
        // An entry is kept if any one pattern matches; with no patterns every entry is kept.
        bool match = patterns.isEmpty();
        for (const QRegularExpression& re : patterns)
            match = match || re.match(name).hasMatch();
        if (match)
            names << name;
    }
    // Names are sorted ignoring case, and ties are broken by a case-sensitive compare so the order
    // is total: "README" and "readme" compare equal at first, then "README" comes first because
    // upper-case letters sort lower.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

FolderBrowser::FolderBrowser(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    model_ = new QFileSystemModel(this);
    // Folders and drives only, rooted at the file system root, so any absolute folder can get an
    // index.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());

    tree_ = new QTreeView(this);
    tree_->setObjectName(name + QStringLiteral("_folders"));
    tree_->setModel(model_);
    // Only the name column is kept.
    for (int c = 1; c < model_->columnCount(); ++c)
        tree_->hideColumn(c);
    tree_->header()->hide();

    list_ = new QListWidget(this);
    list_->setObjectName(name + QStringLiteral("_entries"));

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(tree_);
    split->addWidget(list_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // A row that becomes current with a new path changes the folder. showFolderInTree blocks the
    // selection model's signals, so its own setCurrentIndex never comes back here.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                const QString path = model_->filePath(index);
                if (!path.isEmpty() && path != folder_) {
                    folder_ = path;
                    refresh();
                    emit folderChanged(folder_);
                }
            });
    // The tree's folders are read in the background: the chosen folder's row only exists once
    // each folder above it has been read, and rows that arrive above it later push it down.
    // It is brought into sight again each time.
    const auto above = [this](const QString& path) {
        // Checks whether the path is the chosen folder or one of its ancestors. The slash is added
        // so that "/home/a" is not taken as above "/home/ab"; the root "/" already ends with one.
        const QString p = QDir::cleanPath(path);
        return !p.isEmpty() &&
               (folder_ == p || folder_.startsWith(p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/')));
    };
    // A folder that changes on disk (a program folder, /tmp) is read again at any time: once the
    // user has scrolled or clicked, bringing the chosen folder back into sight would move another
    // folder under the pointer between the scroll and the click.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this, above](const QString& loaded) {
        if (following_ && above(loaded))
            showFolderInTree();
    });
    connect(model_, &QFileSystemModel::rowsInserted, this, [this, above](const QModelIndex& parent) {
        if (following_ && above(model_->filePath(parent)))
            showFolderInTree();
    });
    // The model sorts the rows it has read a moment later, which moves them again.
    connect(model_, &QFileSystemModel::layoutChanged, this, [this] {
        if (following_)
            showFolderInTree();
    });
    // Mouse and wheel events reach the viewport and keys reach the tree, so both are watched.
    tree_->viewport()->installEventFilter(this);
    tree_->installEventFilter(this);
    // Moving the scroll bar by hand ends following too.
    connect(tree_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int) { following_ = false; });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) {
        // refresh blocks the list's signals, so clearing and refilling it emits no entryChosen.
        const QString path = selectedEntry();
        if (!path.isEmpty())
            emit entryChosen(path);
    });
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem*) {
        const QString path = selectedEntry();
        if (!path.isEmpty())
            emit entryActivated(path);
    });
}

void FolderBrowser::setPattern(const QString& pattern, EntryKind kind)
{
    pattern_ = pattern;
    kind_ = kind;
    refresh();
}

bool FolderBrowser::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress: following_ = false; break;
    default: break;
    }
    // The event is only noted, never consumed.
    return QWidget::eventFilter(watched, event);
}

void FolderBrowser::setFolder(const QString& path)
{
    // The path is made absolute and cleaned, so "/a/b/../c" and "/a/c" count as the same folder.
    // Asking for the same folder again changes nothing and does not start following again.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (clean == folder_)
        return;
    folder_ = clean;
    following_ = true;
    showFolderInTree();
    refresh();
    emit folderChanged(folder_);
}

void FolderBrowser::showFolderInTree()
{
    const QModelIndex index = model_->index(folder_);
    // The index stays invalid until the model has read the folder's row; the model's signals call
    // this again later.
    if (!index.isValid())
        return;
    QSignalBlocker block(tree_->selectionModel());
    // Each ancestor is unfolded first, so the row can be shown before it is made current and
    // centred.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        tree_->expand(above);
    tree_->setCurrentIndex(index);
    tree_->expand(index);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FolderBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showFolderInTree();
}

void FolderBrowser::refresh()
{
    QSignalBlocker block(list_);
    list_->clear();
    list_->addItems(listEntries(folder_, pattern_, kind_));
}

QStringList FolderBrowser::entries() const
{
    QStringList names;
    for (int i = 0; i < list_->count(); ++i)
        names << list_->item(i)->text();
    return names;
}

QString FolderBrowser::selectedEntry() const
{
    const QListWidgetItem* it = list_->currentItem();
    // Joins the folder and the row's name into a full path.
    return it ? QDir(folder_).filePath(it->text()) : QString();
}

void FolderBrowser::selectEntry(int index) { list_->setCurrentRow(index); }

FolderChooser::FolderChooser(QWidget* parent) : Window(parent, true)
{
    auto* layout = new QVBoxLayout(this);
    browser_ = new FolderBrowser(QStringLiteral("FolderBrowser"), this);
    layout->addWidget(browser_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // Both buttons close the window through unload, and the result they pass is what showModal
    // returns.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { unload(QDialog::Accepted); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { unload(QDialog::Rejected); });
    resize(420, 480);
}

QString chooseFolder(QWidget* parent, const QString& start, const QString& title)
{
    FolderChooser chooser(parent);
    // An empty title becomes a single space.
    chooser.setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
    chooser.browser()->setPattern(QString(), EntryKind::Folders);
    chooser.browser()->setFolder(start);
    // Any result other than Accepted gives an empty string, so a start folder is never returned by
    // mistake.
    if (chooser.showModal() != QDialog::Accepted)
        return QString();
    return chooser.browser()->folder();
}

}  // namespace ui
