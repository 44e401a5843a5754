#pragma once
// Opening files shipped beside the program (help pages, manual) with the desktop's viewer.
class QString;
class QWidget;

namespace kb {
struct Folders;
}

namespace kb::ui {

// `what` names the file in the messages ("Das Handbuch"); a missing file or one the desktop cannot
// open gives a German error under `caption`.
void openShippedFile(QWidget *parent, const Folders &folders, const QString &relativePath,
                     const QString &caption, const QString &what);

// The help page of a topic number.
void openHelpTopic(QWidget *parent, const Folders &folders, int topic);

} // namespace kb::ui
