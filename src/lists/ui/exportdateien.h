#pragma once
// The window "Exportdateien verwalten": the list files of the export or the archive folder, to
// delete them or move them between the two folders. Modal; opened from the main window.
#include "core/folders.h"

#include <QDialog>

class QTableView;
class QToolButton;

namespace kb::ui {

class ExportDateienModel;

class TfrmExportDateien : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExportDateien(Folders folders, QWidget *parent = nullptr);

    // The folder shown: the export folder or the archive folder, ending with "/".
    QString shownFolder() const { return m_folder; }

public Q_SLOTS:
    void FormActivate();
    void btnExportVerzClick();
    void btnArchivVerzClick();
    void btnLoeschenClick();
    void btnArchivVerschiebenClick();
    void btnExportVerschiebenClick();
    void AdvGlowButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildFolderBar(QWidget *top);
    void buildActionBar(QWidget *top);
    void buildGrid();
    void FormResize();
    void listFolder(const QString &folder);
    int selectedRow() const;
    void move(const QString &fromDir, const QString &toDir, const QString &title, const QString &where);

    Folders m_folders;
    QString m_folder;
    bool m_activated = false;
    ExportDateienModel *m_model;
    QTableView *m_grid;
    QWidget *m_actions;
    QToolButton *m_exportVerz, *m_archivVerz, *m_loeschen, *m_archivVerschieben, *m_exportVerschieben;
};

void showExportDateien(QWidget *parent, const Folders &folders);

} // namespace kb::ui
