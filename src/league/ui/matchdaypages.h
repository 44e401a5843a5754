#pragma once
// The three matchday pages of the league window: fixtures (GS), results entry (GErg) and
// standings (GTab), filled together for one matchday.
#include <QList>
#include <QObject>
#include <QString>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace kb::league {
enum class TieBreak;
struct LeagueState;
struct ResultConflict;
struct ResultInput;
} // namespace kb::league

namespace kb::ui {

class GridModel;

class MatchdayPages : public QObject {
    Q_OBJECT
public:
    explicit MatchdayPages(QObject *parent = nullptr);
    ~MatchdayPages() override;

    QWidget *resultsPage() const { return m_resultsPage; }
    QWidget *planPage() const { return m_planPage; }
    QWidget *tablesPage() const { return m_tablesPage; }
    // The header row of a page (0 results, 1 fixtures, 2 standings), where the navigator sits.
    QHBoxLayout *headerRow(int page) const { return m_headerRows[page]; }
    // Puts a row of the window's own under the save button of the results page.
    void addResultsFooter(QWidget *row);

    // SpieltagAnzeigen: fixtures, results grid, standings, headers and bye line of the league's
    // current matchday. Returns a German error text, empty on success.
    QString fill(const league::LeagueState &state, const QString &clubNumber);
    // Another program saved results of the loaded plan: the same matchday as stored now, but a game
    // whose result cells hold typed input that is not saved keeps its row, input and all. Returns a
    // German error text, empty on success; on a failure the pages keep what they show.
    QString refill(const league::LeagueState &state, const QString &clubNumber);
    // Clears every grid and header (no plan loaded).
    void clear();

    // The games whose result cells differ from what was filled in; an open edit counts.
    QList<league::ResultInput> changedResults();
    // A game someone else saved meanwhile: the typed cells stay and are saved over the other's
    // result; or the grid shows the stored result and leaves the game out of the save.
    void keepTyped(const league::ResultConflict &conflict);
    void takeStored(const league::ResultConflict &conflict);
    void setSaving(bool saving);
    void setSaveEnabled(bool enabled);
    void hideByeLine();
    // The rule chosen in cbTabellenregel; and the rule it shows, without telling of a choice.
    league::TieBreak tieBreak() const;
    void showTieBreak(league::TieBreak rule);
    // While the standings are computed anew under another rule.
    void setRecomputing(bool recomputing);
    // Enter in a result cell: on to the next result cell.
    void nextEntry(int row, int column);

Q_SIGNALS:
    void resultKeyAccepted();
    void saveClicked();
    void clubGamesClicked();
    // The user chose a tie-break rule in cbTabellenregel.
    void tieBreakChosen();

private:
    struct Content;
    // Reads the pages' rows for the league's current matchday; a German error text on a failure,
    // with what was read before it.
    QString read(const league::LeagueState &state, const QString &clubNumber, Content &content);
    void showByeLine(const QString &spielfrei);
    // The plan's rule and the legend of the marked teams.
    void showNotes(const Content &content);
    // The editor open in a result cell, if any.
    QLineEdit *openEditor() const;
    QWidget *buildResultsPage();
    QWidget *buildPlanPage();
    QWidget *buildTablesPage();
    QWidget *page(const char *name, const char *header, int index);
    void rowLeft(int row);
    int resultRow(const league::ResultConflict &conflict) const;

    QWidget *m_resultsPage = nullptr, *m_planPage = nullptr, *m_tablesPage = nullptr;
    QHBoxLayout *m_headerRows[3] = {};
    QLabel *m_headers[3] = {};
    GridModel *m_fixtures = nullptr, *m_results = nullptr, *m_standings = nullptr;
    QTableView *m_gs = nullptr, *m_gErg = nullptr, *m_gTab = nullptr;
    QLabel *m_lblSf = nullptr, *m_lblSpielfrei = nullptr, *m_lblSaving = nullptr;
    QComboBox *m_tieBreak = nullptr;
    QLabel *m_lblRecomputing = nullptr, *m_lblKorrektur = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace kb::ui
