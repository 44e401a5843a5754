#pragma once
// The club page: the club's data, the information panel and saving.
#include "masterdata/clubdata.h"

#include <QWidget>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kb {
class Session;
}

namespace kb::ui {

class ChangeFollower;

// Product, version, maker and support lines; a click on the mail line opens a mail to support.
class InfoPanel : public QWidget {
    Q_OBJECT
public:
    explicit InfoPanel(QWidget *parent = nullptr);
};

class ClubPage : public QWidget {
    Q_OBJECT
public:
    explicit ClubPage(Session &session, QWidget *parent = nullptr);

    // Showing the page: Datentest, then the Lizenz row into the fields and the session's club settings.
    Status load();
    // Shows a row the session has just loaded.
    void showLoaded(const LizenzRow &row);
    // The row as last loaded or saved.
    const LizenzRow &row() const { return m_loaded; }
    // True while a field was changed and not saved.
    bool isEditing() const { return m_editing; }
    // Saves a pending edit without any check (shutdown). Club data changed meanwhile by someone
    // else are saved over or taken as the user answers.
    Status savePending();
    // Leaving the page: saves a pending edit and warns when a yellow field is empty. False when the
    // user went back to an edit that someone else's save stopped, so the page stays.
    bool VereinSpeichern();
    // Adds a box below the program information (the app's own, from layers above this page).
    void addSideBox(QWidget *box);
    // Supplies the style index to store with the club data.
    void setStyleIndexSource(std::function<int()> source) { m_styleIndex = std::move(source); }

    LizenzRow rowFromFields() const;

public Q_SLOTS:
    void btnAenderungenSpeichernClick();

private:
    QLabel *buildTitle();
    QGroupBox *buildDataBox();
    QGroupBox *buildInfoBox();
    QLineEdit *addField(const QString &name, const QString &column, const char *colour);
    void showRow(const LizenzRow &row);
    // Another program saved the club data: the fields and the session's club settings as stored.
    void reread();
    // Saves the fields over the row as loaded; when someone else saved it meanwhile, the user
    // chooses: the input saved over it, the stored row shown instead, or (Cancel) the input kept
    // pending (isEditing() stays true).
    Status saveFields();
    void report(const Status &status);

    Session &m_session;
    struct Field {
        QLineEdit *edit;
        QString column;
    };
    QList<Field> m_fields;
    LizenzRow m_loaded;
    bool m_editing = false;
    std::function<int()> m_styleIndex;
    QPushButton *m_save = nullptr;
    QVBoxLayout *m_side = nullptr;
    ChangeFollower *m_follower = nullptr;
};

// Stores the list defaults chosen on the first wizard page; a group without a checked button
// (nullopt) keeps its stored value. Shows the confirmation.
void btnStandardSpeichernClick(QWidget *parent, ListDefaults &defaults, std::optional<int> geschlecht,
                               std::optional<int> aktiv, std::optional<int> privat);
inline const QString standardSpeichernHint = QStringLiteral(
    "Einstellungen in den Bereichen 'für alle Meldungen' und 'private Dateien exportieren' als "
    "Standard speichern.");

} // namespace kb::ui
