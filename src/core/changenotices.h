#pragma once
// What other programs working on the same data have saved. A server tells at once: every save that
// records a change also notifies the channel "kaderblatt" when it commits, and a program whose
// windows follow changes listens there. A file cannot tell; a window asks it when it comes back.
#include "result.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace kb {

class ChangeNotices : public QObject {
    Q_OBJECT
public:
    // The channel of the server's notifications.
    static inline const QString channel = QStringLiteral("kaderblatt");

    // What one notification says: the kind of record ("Spieler", "Adresse", "Vereinsdaten",
    // "Ergebnis") and, for results, the plan whose results and standings changed.
    struct Notice {
        QString art;
        int planId = 0;
        bool operator==(const Notice &) const = default;
    };
    // The notice of a payload "<Art>" or "<Art>|<PlanID>"; none for a payload this version does not
    // know (a later version may send more kinds).
    static std::optional<Notice> parse(const QString &payload);

    static ChangeNotices &instance();

    // This program's windows follow changes of other programs: the open server connection listens
    // from now on, and so does every one opened later. Nothing on a file.
    void follow();
    bool following() const { return m_following; }
    // Starts listening on the open server connection when the program follows changes; a failure
    // leaves the windows as they are and is only logged.
    void connectionOpened();

Q_SIGNALS:
    // Another program saved a change of this kind (planId 0 but for results).
    void changed(const QString &art, int planId);

private:
    ChangeNotices() = default;
    Status listen();
    void received(const QString &name, bool fromThisProgram, const QString &payload);

    bool m_following = false;
    QPointer<QObject> m_driver; // the driver whose notifications are received
};

// What a window last saw of the commits of other programs to the file: asked again when it comes
// back, it tells whether to read again. One statement, no reading of the data. On a server it never
// tells (the notifications do).
class FileChanges {
public:
    // Takes the mark of the file as it is now.
    void take();
    // True when another program committed to the file since the mark was taken; takes the new mark.
    bool sinceTaken();

private:
    std::optional<qint64> m_mark;
};

} // namespace kb
