/*
 * Lists the files of the export or the archive folder in a modal window, and deletes the selected
 * one or moves it to the other folder. The checked folder button tells which folder is shown, and
 * only the move button leading out of that folder is enabled. Each delete or move ends in
 * listFolder(), which reads the folder again, whether the step succeeded or not. The constructor
 * builds the widgets, and the first listing waits for the first show event.
 */
#include "exportdateien.h"

#include "core/folders.h"
#include "exportdateienmodel.h"
#include "lists/listfiles.h"
#include "lists/scrambler.h"
#include "widgets/dialogs.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb::ui {
namespace {

// The action tool bar's left edge keeps this distance from the window's right edge.
constexpr int kActionsFromRight = 389;
// Buttons are at least 78 high in a bar of 86; the panel around it is 94, which leaves 4 pixels
// above and below.
constexpr int kBarHeight = 86;

// A tool button takes the focus by Tab only unless told otherwise; strong focus lets a click take
// it too.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, QStyle::StandardPixmap icon) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setMinimumHeight(kBarHeight - 8);
    return b;
}

// The row layout starts empty and belongs to the bar; callers add their buttons through layout().
QFrame *toolBar(QWidget *parent, const char *name) {
    auto *bar = new QFrame(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    return bar;
}

} // namespace

TfrmExportDateien::TfrmExportDateien(Folders folders, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_folders(std::move(folders)) {
    setObjectName(QStringLiteral("TfrmExportDateien"));
    setWindowTitle(QStringLiteral("Exportdateien verwalten"));
    setMinimumSize(800, 579);
    resize(800, 579);

    // This panel has no layout: its two bars are placed by hand, so its height must be fixed here.
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlOben"));
    top->setFixedHeight(kBarHeight + 8);

    buildFolderBar(top);
    buildActionBar(top);
    buildGrid();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(m_grid, 1);

    // The build functions must have run, since they create these buttons. The folder buttons use
    // clicked, not toggled, because setChecked() emits only toggled and the handlers call it
    // themselves.
    connect(m_exportVerz, &QToolButton::clicked, this, &TfrmExportDateien::btnExportVerzClick);
    connect(m_archivVerz, &QToolButton::clicked, this, &TfrmExportDateien::btnArchivVerzClick);
    connect(m_loeschen, &QToolButton::clicked, this, &TfrmExportDateien::btnLoeschenClick);
    connect(m_archivVerschieben, &QToolButton::clicked, this, &TfrmExportDateien::btnArchivVerschiebenClick);
    connect(m_exportVerschieben, &QToolButton::clicked, this, &TfrmExportDateien::btnExportVerschiebenClick);
    // The Delete key in the list deletes like the button.
    auto *del = new QShortcut(QKeySequence::Delete, m_grid);
    // Delete acts only while the grid itself has the focus, not from the buttons.
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &TfrmExportDateien::btnLoeschenClick);

    m_folder = m_folders.exportDir;
    m_grid->setFocus();
    // A hidden window gets no resize event until it is shown, so the action bar is placed here
    // once.
    FormResize();
}

// Export and archive folder: one of them is shown.
void TfrmExportDateien::buildFolderBar(QWidget *top) {
    QFrame *folderBar = toolBar(top, "pnlVerzeichnisse");
    m_exportVerz =
        toolButton(folderBar, "btnExportVerz", QStringLiteral("Exportverzeichnis"), QStyle::SP_DirOpenIcon);
    m_archivVerz =
        toolButton(folderBar, "btnArchivVerz", QStringLiteral("Archivverzeichnis"), QStyle::SP_DirClosedIcon);
    for (QToolButton *b : {m_exportVerz, m_archivVerz}) {
        b->setCheckable(true);
        folderBar->layout()->addWidget(b);
    }
    // Matches the first listing, which is of the export folder, and the disabled move button in
    // buildActionBar().
    m_exportVerz->setChecked(true);
    auto *group = new QButtonGroup(this);
    // Exclusive: one button is always checked, and a click on it does not uncheck it.
    // btnLoeschenClick() can therefore tell the folder from m_exportVerz alone.
    group->setExclusive(true);
    group->addButton(m_exportVerz);
    group->addButton(m_archivVerz);
    folderBar->move(4, 4);
    folderBar->adjustSize();
}

// What is done with the selected file, and closing.
void TfrmExportDateien::buildActionBar(QWidget *top) {
    auto *actions = toolBar(top, "pnlAktionen");
    m_actions = actions;
    m_loeschen = toolButton(actions, "btnLoeschen", QStringLiteral("Datei löschen"), QStyle::SP_TrashIcon);
    m_archivVerschieben =
        toolButton(actions, "btnArchivVerschieben",
                   QStringLiteral("Datei in \nArchivverzeichnis \nverschieben"), QStyle::SP_ArrowDown);
    m_exportVerschieben =
        toolButton(actions, "btnExportVerschieben",
                   QStringLiteral("Datei in \nExportverzeichnis \nverschieben"), QStyle::SP_ArrowUp);
    // The export folder is shown first, and its files have no move into itself.
    m_exportVerschieben->setEnabled(false);
    auto *close = toolButton(actions, "AdvGlowButton1", QString(), QStyle::SP_DialogCloseButton);
    // Replaces the text-under-icon style of toolButton(). The button has no text, so the tool tip
    // and the accessible name carry its meaning.
    close->setToolButtonStyle(Qt::ToolButtonIconOnly);
    close->setToolTip(QStringLiteral("Schließen"));
    close->setAccessibleName(QStringLiteral("Schließen"));
    for (QToolButton *b : {m_loeschen, m_archivVerschieben, m_exportVerschieben, close})
        actions->layout()->addWidget(b);
    // The bar is 385 wide and starts 389 from the right edge of the window, which leaves 4 pixels
    // free there.
    actions->setFixedSize(kActionsFromRight - 4, kBarHeight);
    connect(close, &QToolButton::clicked, this, &TfrmExportDateien::AdvGlowButton1Click);
}

// The files of the folder shown.
void TfrmExportDateien::buildGrid() {
    m_model = new ExportDateienModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("G2"));
    // Set before the header calls below: sections 0 and 1 exist only once the model supplies
    // columns.
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most is selected; selectedRow() and the actions on a single file rest on this.
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 260);
    m_grid->setColumnWidth(1, 90);
}

void TfrmExportDateien::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Show events come again, for instance after the window was minimized. A second FormActivate()
    // would list the export folder even with the archive button checked.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TfrmExportDateien::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TfrmExportDateien::FormActivate() {
    // The appearance style is the application's, already in place; the window lists its folder.
    listFolder(m_folders.exportDir);
}

// At a width of 800 the bar goes to x = 411 and ends at 796. The folder bar stays at the left and
// needs no move.
void TfrmExportDateien::FormResize() {
    m_actions->move(width() - kActionsFromRight, 4);
}

// The key setting is read at each listing. The first row is selected so that the buttons have a
// file to act on; after a delete or move the selection thus returns to the top. An empty folder
// leaves no selection, and the actions then do nothing.
void TfrmExportDateien::listFolder(const QString &folder) {
    m_folder = folder;
    m_model->setFiles(listExportDateien(folder, listFileKey()));
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

// The row number in the model, or -1 without a selection; callers must test for that before they
// ask the model for a file.
int TfrmExportDateien::selectedRow() const {
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Checks the button itself as well, so that button, move actions and list agree even when the call
// does not come from a click.
void TfrmExportDateien::btnExportVerzClick() {
    m_exportVerz->setChecked(true);
    m_exportVerschieben->setEnabled(false);
    m_archivVerschieben->setEnabled(true);
    listFolder(m_folders.exportDir);
}

void TfrmExportDateien::btnArchivVerzClick() {
    m_archivVerz->setChecked(true);
    m_exportVerschieben->setEnabled(true);
    m_archivVerschieben->setEnabled(false);
    listFolder(m_folders.archiveDir);
}

void TfrmExportDateien::btnLoeschenClick() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // A copy taken before the question, so the file deleted is the one the user was asked about.
    // The question shows its date and description, not its file name.
    const ExportDatei file = m_model->file(row);
    const QString title = QStringLiteral("Datei löschen");
    const QString text = QStringLiteral("Datei\n\n") +
                         file.datum.date().toString(QStringLiteral("dd.MM.yyyy")) + u'\n' +
                         file.beschreibung + QStringLiteral("\n\nlöschen ?");
    if (!question(this, title, text, false))
        return;
    const QString folder = m_exportVerz->isChecked() ? m_folders.exportDir : m_folders.archiveDir;
    // A failure is reported and the folder still listed again, so the grid shows what is really
    // there.
    if (Status s = deleteListFile(folder, file.datei); !s.ok())
        error(this, title, s);
    listFolder(folder);
}

// Shared by both directions. `fromDir` must be the folder shown, because the name comes from the
// grid's row; the enabled state of the move buttons ensures that.
void TfrmExportDateien::move(const QString &fromDir, const QString &toDir, const QString &title,
                             const QString &where) {
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString name = m_model->file(row).datei;
    // The result is the name in the target folder. When it differs from the old one, the message
    // tells the user the new name. There arg() applies to the last literal only, so a "%1" in a
    // file name stays as it is.
    const Result<QString> moved = moveListFile(fromDir, toDir, name);
    if (!moved.ok())
        error(this, title, moved);
    else if (moved.value() == name)
        information(this, title, QStringLiteral("Die Datei wurde in das %1 verschoben.").arg(where));
    else
        information(this, title,
                    QStringLiteral("Die Datei wurde unter dem Namen\n\n") + moved.value() +
                        QStringLiteral("\n\nin das %1 verschoben.").arg(where));
    // The source folder stays in view, so the checked button and the enabled move button still
    // fit.
    listFolder(fromDir);
}

void TfrmExportDateien::btnArchivVerschiebenClick() {
    move(m_folders.exportDir, m_folders.archiveDir, QStringLiteral("Datei in Archivverzeichnis verschieben"),
         QStringLiteral("Archivverzeichnis"));
}

void TfrmExportDateien::btnExportVerschiebenClick() {
    move(m_folders.archiveDir, m_folders.exportDir, QStringLiteral("Datei in Exportverzeichnis verschieben"),
         QStringLiteral("Exportverzeichnis"));
}

// Closing ends the exec() in showExportDateien().
void TfrmExportDateien::AdvGlowButton1Click() {
    close();
}

// Blocks until the window is closed. The window lives on the stack and is destroyed on return,
// before its parent could delete it; it keeps its own copy of the folders.
void showExportDateien(QWidget *parent, const Folders &folders) {
    TfrmExportDateien window(folders, parent);
    window.exec();
}

} // namespace kb::ui
